/*
 * Drives the settings screens through the whole engine: each test writes the store or sets static
 * flags, builds the scene with `Izgradi`, opens a screen with `Otvori`, taps or presses back, then
 * checks the active objects, stored keys, clips started, log lines and opened addresses. State is
 * prepared before the screen opens, because opening is when the switches, the consent button and
 * the language row are brought up to date. Clicks are compared with a count taken just before the
 * tap, since the audio record keeps growing. Tables of cases cover the switches, consent flags,
 * screen changes and empty taps, while the last two tests walk the built objects themselves to
 * check button placement and text slots.
 */
#include <optional>
#include <ostream>

#include "PodesavanjaFixture.hpp"
#include "consent/GDPRController.hpp"
#include "screens/ExternalLinksHalper.hpp"
#include "screens/Rate1Ekran.hpp"
#include "screens/Rate2Ekran.hpp"
#include "services/Komunikacija.hpp"

namespace podesavanja::test {
namespace {

constexpr int kMapa = 2, kPodesavanja = 4, kJezici = 5, kTutorijal = 6, kKrediti = 8;

// One opening of the settings screen: what the store holds beforehand and whether each switch must
// then be on. Absent and "ne" are separate cases because they give opposite results.
struct Prekidaci {
  std::optional<std::string> music, sound;  // stored before the screen opens; nullopt: absent
  bool muzikaUpaljena, zvukUpaljen;
  // GoogleTest prints the parameter through this operator, so a failing case names its stored
  // values.
  friend std::ostream& operator<<(std::ostream& o, const Prekidaci& p) {
    return o << "Music " << p.music.value_or("(absent)") << ", Sound " << p.sound.value_or("(absent)");
  }
};

class SettingsOpening : public PodesavanjaTest, public ::testing::WithParamInterface<Prekidaci> {};

TEST_P(SettingsOpening, ShowsTheStoredSwitchesAndStoresThemAgain) {
  const Prekidaci& p = GetParam();
  // The fixture's constructor has already stored "da" for both keys; without erasing them the
  // absent case would really test "da".
  kljucevi::Obrisi(Skladiste(), kljucevi::Music);
  kljucevi::Obrisi(Skladiste(), kljucevi::Sound);
  if (p.music) kljucevi::Upisi(Skladiste(), kljucevi::Music, *p.music);
  if (p.sound) kljucevi::Upisi(Skladiste(), kljucevi::Sound, *p.sound);
  Izgradi();
  // Source 0 is the music. Silencing it first means that music playing at the end was started by
  // opening the screen, not left over from building the scene.
  banka->Zvuci[0]->Stop();
  Otvori(kPodesavanja);

  SettingsEkran* s = Settings();
  EXPECT_EQ(s->music, p.muzikaUpaljena);
  EXPECT_EQ(s->sound, p.zvukUpaljen);
  EXPECT_EQ(s->MusicOn->ActiveSelf(), p.muzikaUpaljena);
  EXPECT_EQ(s->MusicOff->ActiveSelf(), !p.muzikaUpaljena);
  EXPECT_EQ(s->SoundOn->ActiveSelf(), p.zvukUpaljen);
  EXPECT_EQ(s->SoundOff->ActiveSelf(), !p.zvukUpaljen);
  // `Sacuvano` gives "(nema)" for a missing key, so the absent case passes only if opening wrote
  // "da" back. A stored "DA" must likewise come back as "ne".
  EXPECT_EQ(Sacuvano(kljucevi::Music), p.muzikaUpaljena ? "da" : "ne");
  EXPECT_EQ(Sacuvano(kljucevi::Sound), p.zvukUpaljen ? "da" : "ne");
  EXPECT_EQ(MuzikaSvira(), p.muzikaUpaljena);
}

// The two mixed rows, "ne"/"da" and "da"/"ne", would fail if the music and sound keys or their
// objects were swapped.
INSTANTIATE_TEST_SUITE_P(Kljucevi, SettingsOpening,
                         ::testing::Values(Prekidaci{std::nullopt, std::nullopt, true, true},
                                           Prekidaci{"da", "da", true, true},
                                           Prekidaci{"ne", "da", false, true},
                                           Prekidaci{"da", "ne", true, false},
                                           Prekidaci{"ne", "ne", false, false},
                                           // Anything but "da" is off.
                                           Prekidaci{"DA", "x", false, false}));

// Follows one running click count through three taps: off gives pre + 1, on leaves it at pre + 1,
// and the contact button brings it to pre + 2, which shows that clicks are heard again.
TEST_F(PodesavanjaTest, TurningSoundOffIsHeardTurningItOnIsNot) {
  kljucevi::Upisi(Skladiste(), kljucevi::Sound, "da");
  Izgradi();
  Otvori(kPodesavanja);
  const int pre = Klikovi();
  Tapni("SoundDugme");
  EXPECT_EQ(Klikovi(), pre + 1) << "the click of the tap that turns sound off still plays";
  EXPECT_EQ(Sacuvano(kljucevi::Sound), "ne");
  EXPECT_TRUE(Settings()->SoundOff->ActiveSelf());
  EXPECT_FALSE(Settings()->SoundOn->ActiveSelf());

  Tapni("SoundDugme");
  EXPECT_EQ(Klikovi(), pre + 1) << "the click of the tap that turns sound on is silent";
  EXPECT_EQ(Sacuvano(kljucevi::Sound), "da");
  EXPECT_TRUE(Settings()->SoundOn->ActiveSelf());
  Tapni("ContactUSDugme");
  EXPECT_EQ(Klikovi(), pre + 2);
}

TEST_F(PodesavanjaTest, MusicOffStopsTheMusicAndOnStartsItFromTheBeginning) {
  kljucevi::Upisi(Skladiste(), kljucevi::Music, "da");
  Izgradi();
  Otvori(kPodesavanja);
  ASSERT_TRUE(MuzikaSvira());
  // Counts starts of clip "zvuk0". `IsPlaying` alone can't tell a resumed source from a restarted
  // one, but a restart adds one entry to the audio record.
  const int pustanja = PustanjaMuzike();
  Tapni("MusicDugme");
  EXPECT_FALSE(MuzikaSvira());
  EXPECT_EQ(Sacuvano(kljucevi::Music), "ne");
  EXPECT_TRUE(Settings()->MusicOff->ActiveSelf());
  Tapni("MusicDugme");
  EXPECT_TRUE(MuzikaSvira());
  EXPECT_EQ(PustanjaMuzike(), pustanja + 1) << "started again, not resumed";
  EXPECT_EQ(Sacuvano(kljucevi::Music), "da");
  EXPECT_TRUE(Settings()->MusicOn->ActiveSelf());

  // Reopening with music on does not restart music that plays.
  Otvori(kMapa);
  // The count must stay at pustanja + 1: opening the screen starts the music when it is silent, as
  // the opening cases show, but must leave a playing source alone.
  Otvori(kPodesavanja);
  EXPECT_EQ(PustanjaMuzike(), pustanja + 1);
}

// The two flags the consent button depends on, the visibility they must give, and the exact log
// line expected on opening, which also serves as the case's printed name.
struct Saglasnost {
  bool formular, udaljeno, vidljivo;
  const char* linija;
  friend std::ostream& operator<<(std::ostream& o, const Saglasnost& s) { return o << s.linija; }
};

class ConsentButton : public PodesavanjaTest, public ::testing::WithParamInterface<Saglasnost> {};

TEST_P(ConsentButton, IsShownOnlyWhenTheFormExistsAndRemoteConfigurationAllowsIt) {
  Izgradi();
  // Both flags are static and the fixture resets statics for each test, so they start afresh here.
  // They have to be set before `Otvori`, which decides whether the button shows.
  GDPRController::isFormAvailable = GetParam().formular;
  Komunikacija::revoke_consent_settings_required = GetParam().udaljeno;
  Otvori(kPodesavanja);
  EXPECT_EQ(Settings()->ConsentDugme->ActiveSelf(), GetParam().vidljivo);
  EXPECT_TRUE(platform::Log::Contains(GetParam().linija)) << GetParam().linija;
}

// All four combinations, because the rows with just one flag true are what separate "both" from
// "either".
INSTANTIATE_TEST_SUITE_P(
    Zastavice, ConsentButton,
    ::testing::Values(
        Saglasnost{false, false, false,
                   "SettingsEkran isFormAvailable false revoke_consent_settings_required false"},
        Saglasnost{true, false, false,
                   "SettingsEkran isFormAvailable true revoke_consent_settings_required false"},
        Saglasnost{false, true, false,
                   "SettingsEkran isFormAvailable false revoke_consent_settings_required true"},
        Saglasnost{true, true, true,
                   "SettingsEkran isFormAvailable true revoke_consent_settings_required true"}));

TEST_F(PodesavanjaTest, ConsentButtonReopensTheFormOnlyThroughALiveController) {
  Izgradi();
  GDPRController::isFormAvailable = true;
  Komunikacija::revoke_consent_settings_required = true;
  Otvori(kPodesavanja);
  // No controller exists yet, so this tap must neither reach the form nor leave the settings
  // screen.
  Tapni("ConsentDugme");
  EXPECT_EQ(platform::Log::Count("gdpr ShowFormFromSettings"), 0u);
  EXPECT_EQ(OtvorenEkran(), kPodesavanja);

  platform::GameObject::Create("GDPRController")->AddComponent<GDPRController>();
  // Gives the new controller a frame to start before `instance` is checked and the button is
  // tapped again.
  Step();
  ASSERT_NE(GDPRController::instance, nullptr);
  const int pre = Klikovi();
  Tapni("ConsentDugme");
  EXPECT_EQ(platform::Log::Count("gdpr ShowFormFromSettings"), 1u);
  EXPECT_EQ(Klikovi(), pre + 1);
}

// A move from one screen to another, shared by the button and back key tests. The back key cases
// leave `dugme` empty because they tap nothing.
struct Prelaz {
  int ekran;
  const char* dugme;
  int cilj;
  friend std::ostream& operator<<(std::ostream& o, const Prelaz& p) {
    return o << "screen " << p.ekran << " " << p.dugme << " -> " << p.cilj;
  }
};

class ScreenButtons : public PodesavanjaTest, public ::testing::WithParamInterface<Prelaz> {};

TEST_P(ScreenButtons, SwitchWithAClick) {
  Izgradi();
  Otvori(GetParam().ekran);
  const int pre = Klikovi();
  Tapni(GetParam().dugme);
  // `OtvorenEkran` returns -1 when several screens are on, so this also proves that the screen
  // left behind was switched off.
  EXPECT_EQ(OtvorenEkran(), GetParam().cilj);
  EXPECT_EQ(Klikovi(), pre + 1);
}

INSTANTIATE_TEST_SUITE_P(Dugmad, ScreenButtons,
                         ::testing::Values(Prelaz{kPodesavanja, "xDugmeSettings", kMapa},
                                           Prelaz{kPodesavanja, "TutorialDugme", kTutorijal},
                                           Prelaz{kPodesavanja, "ChangeLanguageDugme", kJezici},
                                           Prelaz{kPodesavanja, "CreditsDugme", kKrediti},
                                           Prelaz{kJezici, "xDugmeChangeLang", kPodesavanja},
                                           Prelaz{kTutorijal, "xDugmeTutEkran", kPodesavanja},
                                           Prelaz{kKrediti, "xDugmeCreditsEkran", kPodesavanja}));

class BackKey : public PodesavanjaTest, public ::testing::WithParamInterface<Prelaz> {};

TEST_P(BackKey, GoesBackOneStepUnlessAnAdvertisementTakesIt) {
  Izgradi();
  Otvori(GetParam().ekran);
  // While this flag is set the screen must ignore a full press and release of the back key. The
  // same key is then sent with the flag cleared, so the flag alone explains the difference.
  Komunikacija::Chartboost = true;
  Nazad();
  EXPECT_EQ(OtvorenEkran(), GetParam().ekran) << "the advertisement takes the key";
  Komunikacija::Chartboost = false;
  const int pre = Klikovi();
  Nazad();
  EXPECT_EQ(OtvorenEkran(), GetParam().cilj);
  EXPECT_EQ(Klikovi(), pre) << "the back key does not click";
}

INSTANTIATE_TEST_SUITE_P(Ekrani, BackKey,
                         ::testing::Values(Prelaz{kPodesavanja, "", kMapa}, Prelaz{kJezici, "", kPodesavanja},
                                           Prelaz{kTutorijal, "", kPodesavanja},
                                           Prelaz{kKrediti, "", kPodesavanja}));

class EmptySpace : public PodesavanjaTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmptySpace, ClicksAndChangesNothing) {
  Izgradi();
  Otvori(GetParam());
  // An absent key reads as "(nema)", so a tap that wrote the key for the first time would show up
  // as a change too.
  const std::string jezik = Sacuvano(kljucevi::jezik);
  const std::string music = Sacuvano(kljucevi::Music);
  const int pre = Klikovi();
  Dodirni(kPrazno);
  EXPECT_EQ(Klikovi(), pre + 1);
  EXPECT_EQ(OtvorenEkran(), GetParam());
  EXPECT_EQ(Sacuvano(kljucevi::jezik), jezik);
  EXPECT_EQ(Sacuvano(kljucevi::Music), music);
  EXPECT_TRUE(otvoreno.empty());
}

INSTANTIATE_TEST_SUITE_P(Ekrani, EmptySpace, ::testing::Values(kPodesavanja, kJezici, kTutorijal, kKrediti));

TEST_F(PodesavanjaTest, TheLanguageRowShowsTheStoredLanguagesFlagAndName) {
  // Stored before `Izgradi`, so both the text loader and the settings screen find this language.
  kljucevi::Upisi(Skladiste(), kljucevi::jezik, "Ruski");
  Izgradi();
  Otvori(kPodesavanja);
  SettingsEkran* s = Settings();
  ASSERT_EQ(s->zastaveDrzava.size(), static_cast<std::size_t>(lokalizacija::kBrojJezika));
  for (int i = 0; i < lokalizacija::kBrojJezika; ++i)
    EXPECT_EQ(s->zastaveDrzava[i]->ActiveSelf(), i == 3) << i;
  // The literal starts with a plain Latin P and goes on in Cyrillic letters. The comparison is
  // exact, so retyping it wholly in Cyrillic would make it fail although it looks the same.
  EXPECT_EQ(tekstovi.imeJezika->Text(), "P\u0423\u0421\u0421\u041a\u0418\u0419");
  EXPECT_EQ(tekstovi.imeJezikaSenka->Text(), tekstovi.imeJezika->Text());

  // A key outside the table hides every flag and leaves the name as it was.
  Otvori(kMapa);
  // Written while the map is open, since the settings screen picks up the language again when it
  // is reopened.
  kljucevi::Upisi(Skladiste(), kljucevi::jezik, "Klingonski");
  Otvori(kPodesavanja);
  for (int i = 0; i < lokalizacija::kBrojJezika; ++i) EXPECT_FALSE(s->zastaveDrzava[i]->ActiveSelf()) << i;
  EXPECT_EQ(tekstovi.imeJezika->Text(), "P\u0423\u0421\u0421\u041a\u0418\u0419");
}

TEST_F(PodesavanjaTest, PrivacyAndMoreGamesOpenTheConfiguredPages) {
  Izgradi();
  Otvori(kPodesavanja);
  Tapni("PrivacyDugme");
  Tapni("MoreGamesDugme");
  ASSERT_EQ(otvoreno.size(), 2u);
  // A missing address turns the expected value into "?", so the check fails with a readable
  // message instead of reading an empty optional.
  EXPECT_EQ(otvoreno[0], ExternalLinksHalper::Adresa(ExternalLinksHalper::kPrivatnost).value_or("?"));
  // No app store application on the desktop: the developer page goes to the browser.
  EXPECT_EQ(otvoreno[1],
            ExternalLinksHalper::Adresa(ExternalLinksHalper::kStranicaProizvodjaca).value_or("?"));
  // Equality with the configured value would accept any text; this also pins the kind of page that
  // is opened.
  EXPECT_THAT(otvoreno[1], ::testing::StartsWith("https://play.google.com/store/apps/"));
  EXPECT_EQ(OtvorenEkran(), kPodesavanja);
}

// Every button of every screen lies on the 540x960 view and is the first thing a tap at its
// centre meets.
TEST_F(PodesavanjaTest, EveryButtonIsOnScreenAndUncovered) {
  // With both flags on the consent button is visible, and it is one of the 11 buttons expected on
  // the settings screen below.
  GDPRController::isFormAvailable = true;
  Komunikacija::revoke_consent_settings_required = true;
  Izgradi();
  // Screen index and the number of visible buttons it must have. The picker has one for each
  // language plus its close button.
  const std::vector<std::pair<int, int>> screens = {
      {kPodesavanja, 11}, {kJezici, lokalizacija::kBrojJezika + 1}, {kTutorijal, 1}, {kKrediti, 3}};
  // Walks everything under `ekran` with an explicit stack. An object counts as a button when its
  // name contains "Dugme", it has a box collider and it is active in the hierarchy.
  auto proveri = [&](platform::GameObject* ekran, const TapDugmad& tap, int ocekivano) {
    int dugmadi = 0;
    std::vector<platform::GameObject*> red = {ekran};
    while (!red.empty()) {
      platform::GameObject* o = red.back();
      red.pop_back();
      // Children are queued before the object itself is filtered, so buttons nested under plain
      // containers are still found.
      for (platform::GameObject* c : o->Children()) red.push_back(c);
      if (o->Name().find("Dugme") == std::string::npos || o->GetComponent<platform::BoxCollider>() == nullptr)
        continue;
      if (!o->ActiveInHierarchy()) continue;
      ++dugmadi;
      const platform::Vec2 m = Mesto(*o);
      EXPECT_GT(m.x, 0);
      EXPECT_LT(m.x, 540);
      EXPECT_GT(m.y, 0);
      EXPECT_LT(m.y, 960);
      // `Mesto` measures y from the top while `RaycastFunct` takes it from the bottom, hence the
      // flip: a centre at y = 200 is passed as 760. A different name coming back means that
      // something else lies in front of the button.
      EXPECT_EQ(tap.RaycastFunct({m.x, 960 - m.y, 0}), o->Name());
    }
    // Without the count, a screen whose buttons were missing, hidden or renamed would pass with
    // nothing checked.
    EXPECT_EQ(dugmadi, ocekivano) << ekran->Name();
  };
  for (const auto& [indeks, broj] : screens) {
    Otvori(indeks);
    platform::GameObject* ekran = ekrani->ekraniSvi[indeks];
    const TapDugmad* tap = nullptr;
    // Each screen has its own component class, so the one that handles taps is found through the
    // shared base `TapDugmad`.
    for (const auto& c : ekran->Components()) {
      if (auto* t = dynamic_cast<const TapDugmad*>(c.get())) tap = t;
    }
    ASSERT_NE(tap, nullptr) << ekran->Name();
    proveri(ekran, *tap, broj);
  }
  // The rating prompts are not entries of `ekraniSvi`, so they are switched on by hand, one at a
  // time, with the map open so that no settings screen lies over them.
  Otvori(kMapa);
  ocena.rate1->SetActive(true);
  Step();
  proveri(ocena.rate1, *ocena.rate1->GetComponent<Rate1Ekran>(), 4);
  ocena.rate1->SetActive(false);
  ocena.rate2->SetActive(true);
  Step();
  proveri(ocena.rate2, *ocena.rate2->GetComponent<Rate2Ekran>(), 3);
}

}  // namespace
}  // namespace podesavanja::test

namespace podesavanja::test {
namespace {

TEST_F(PodesavanjaTest, TheScreensFillTheirTextSlotsEachWithItsOwnMesh) {
  Izgradi();
  using namespace scenes::slot;
  // The slots these screens must fill. The check below works both ways, so a builder that starts
  // or stops filling a slot needs this list changed with it.
  const std::vector<int> nasi = {kJezikPodesavanja,
                                 kJezikBiracNaslov,
                                 kMuzika,
                                 kMuzikaSenka,
                                 kZvuk,
                                 kZvukSenka,
                                 kPodesavanjaNaslov,
                                 kPodesavanjaNaslovSenka,
                                 kTutorijalDugme,
                                 kTutorijalNaslov,
                                 scenes::slot::kKrediti,  // not the credits' screen index
                                 kPrivatnost,
                                 kSaglasnost,
                                 kIgruNapravio,
                                 kMuzikuNapravio,
                                 kOcenaPitanje,
                                 kOcenaDa,
                                 kOcenaNe,
                                 kOcenaMolba,
                                 kOcenaOceni,
                                 kOcenaKasnije,
                                 kJezikDugme,
                                 kTutorijalEkranStani,
                                 kTutorijalEkranNaizmenicno,
                                 kTutorijalEkranSve,
                                 kTutorijalEkranBeskonacno,
                                 kTutorijalEkranSvet1,
                                 kTutorijalEkranSvet2,
                                 kTutorijalEkranSvet3,
                                 kTutorijalEkranSvet4,
                                 kTutorijalEkranSvet6,
                                 kFontovi,
                                 kManjePokreta,
                                 kManjePokretaSenka};
  // (kNajboljiMapa is the world map's, like kPehariMapa.)
  std::vector<platform::TextMesh*> meshevi;
  for (int s = 0; s < kBrojSlotova; ++s) {
    const bool nas = std::find(nasi.begin(), nasi.end(), s) != nasi.end();
    EXPECT_EQ(tekstovi.slotovi[s] != nullptr, nas) << "slot " << s;
    if (tekstovi.slotovi[s] != nullptr) meshevi.push_back(tekstovi.slotovi[s]);
  }
  ASSERT_NE(tekstovi.imeJezika, nullptr);
  ASSERT_NE(tekstovi.imeJezikaSenka, nullptr);
  meshevi.push_back(tekstovi.imeJezika);
  meshevi.push_back(tekstovi.imeJezikaSenka);
  // Sorting the pointers puts equal ones side by side, which is what `adjacent_find` needs to
  // catch a mesh used twice. The two language name meshes are included because they lie outside
  // the slot array.
  std::sort(meshevi.begin(), meshevi.end());
  EXPECT_EQ(std::adjacent_find(meshevi.begin(), meshevi.end()), meshevi.end()) << "a mesh in two slots";
  // The loader has put the English file's texts on them.
  EXPECT_EQ(tekstovi.slotovi[kMuzika]->Text(), "Music");
  EXPECT_EQ(tekstovi.slotovi[kOcenaKasnije]->Text(), "Later");
  EXPECT_EQ(tekstovi.slotovi[kTutorijalEkranBeskonacno]->Text(), "An endless world. How long can you last?");
}

}  // namespace
}  // namespace podesavanja::test
