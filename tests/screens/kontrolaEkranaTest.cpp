/*
 * Tests the switcher that decides which screen is on, from the start of the game scene through the
 * end of an attempt. Static state in kontrola and stored keys are set first, Ucitaj then builds
 * the scene and Step lets the switcher start, after which the active objects, keys, sounds and
 * messages are read. UpaliEkran switches at once, while UpaliNoviEkran marks the end of an attempt
 * and opens the end screen two game seconds later. Because the static state and the keys survive a
 * load, several tests load the scene repeatedly to play through successive visits.
 */
#include <algorithm>
#include <optional>

#include "ScreensFixture.hpp"
#include "play/kontrola.hpp"
#include "screens/kontrolaEkrana.hpp"

namespace screens::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the messages the switcher sends to the coordinator, the achievement counter and the
// game services, as those will answer them.
class Prijemnik : public platform::BehaviourOf<Prijemnik> {
 public:
  // The log belongs to the test, and several receivers write to the same one, so it also records
  // the order of messages across objects.
  explicit Prijemnik(std::vector<std::string>* dnevnik) : dnevnik_(dnevnik) {}
  void Awake() override {
    for (const char* poruka : {"LogujDogadjaj", "OtkljucajAch", "LogujSenaLeaderBord"}) {
      RegisterMessage(poruka, [this, poruka](std::string_view arg) {
        // An entry reads object, message, argument, for example "AchCounter:OtkljucajAch:0". Each
        // receiver listens to all three messages, so one sent to the wrong object shows up under
        // the wrong name.
        dnevnik_->push_back(GetGameObject().Name() + ":" + poruka + ":" + std::string(arg));
      });
    }
  }

 private:
  std::vector<std::string>* dnevnik_;
};

class kontrolaEkranaTest : public ScreensTest {
 protected:
  // The switcher on "Ekrani" with the pause, end and play screens (slot 2, the world map, only
  // when asked), nine tutorial overlays, a rating prompt and two plus one world-passed objects
  // and one lost object. All screens start switched off, as the game scene builds them.
  void Izgradi(bool saMapom = false) {
    // The function runs again on each Ucitaj and refills all the lists with new objects. Pointers
    // kept from before a load must not be used after it.
    Scena([this, saMapom](platform::Engine&) {
      ekrani.assign(9, nullptr);
      for (int i : {0, 1, 3}) ekrani[i] = platform::GameObject::Create("Ekran" + std::to_string(i));
      if (saMapom) ekrani[2] = platform::GameObject::Create("Ekran2");
      tutorijali.clear();
      for (int i = 1; i <= 9; ++i)
        tutorijali.push_back(platform::GameObject::Create("Tut" + std::to_string(i)));
      ocena = platform::GameObject::Create("Rate1");
      // The first two are alternatives, of which a passed world shows one; the third is shown with
      // either of them.
      pobedio = {platform::GameObject::Create("Pobeda0"), platform::GameObject::Create("Pobeda1"),
                 platform::GameObject::Create("Pobeda2")};
      izgubio = {platform::GameObject::Create("Poraz0")};
      // Everything is switched off before the switcher is added, so whatever is on after the first
      // step was switched on by the switcher.
      for (auto* o : ekrani)
        if (o) o->SetActive(false);
      for (auto* o : tutorijali) o->SetActive(false);
      ocena->SetActive(false);
      for (auto* o : pobedio) o->SetActive(false);
      for (auto* o : izgubio) o->SetActive(false);
      ekran = platform::GameObject::Create("Ekrani")->AddComponent<kontrolaEkrana>();
      ekran->ekraniSvi = ekrani;
      ekran->tutorijaliEkrani = tutorijali;
      ekran->Rate1Ekran = ocena;
      ekran->objektiPobedio = pobedio;
      ekran->objektiIzgubio = izgubio;
    });
  }

  // Call this once: the objects survive later loads, so a second call would leave two receivers of
  // each name and might double the log.
  void Servisi() {
    for (const char* ime : {"Komunikacija", "AchCounter", "Google"}) {
      platform::GameObject* o = platform::GameObject::Create(ime);
      o->AddComponent<Prijemnik>(&poruke);
      platform::GameObject::DontDestroyOnLoad(o);
    }
  }

  void Ukljuci(bool muzika, bool zvuk) {
    kljucevi::Upisi(Skladiste(), kljucevi::Music, muzika ? kljucevi::kDa : kljucevi::kNe);
    kljucevi::Upisi(Skladiste(), kljucevi::Sound, zvuk ? kljucevi::kDa : kljucevi::kNe);
  }

  // Empty slots are skipped. Without the map the result has three entries for slots 0, 1 and 3,
  // with it four, so position 2 means the play screen in one case and the map in the other.
  std::vector<bool> Upaljeni() const {
    std::vector<bool> out;
    for (auto* o : ekrani)
      if (o) out.push_back(o->ActiveSelf());
    return out;
  }
  // Gives 0 when no overlay is on, the world's number when exactly one is, and -1 when there are
  // several, so two overlays at once can't pass for a valid world.
  int UpaljenTutorijal() const {
    int koji = 0;
    for (int i = 0; i < 9; ++i)
      if (tutorijali[i]->ActiveSelf()) koji = koji == 0 ? i + 1 : -1;
    return koji;
  }
  const platform::NullAudio::Source* Izvor(int i) { return Audio().Find(banka->Zvuci[i]->DeviceSource()); }

  std::vector<platform::GameObject*> ekrani, tutorijali, pobedio, izgubio;
  platform::GameObject* ocena = nullptr;
  kontrolaEkrana* ekran = nullptr;
  kontrolaZvuka* banka = nullptr;
  std::vector<std::string> poruke;
};

// ---- Switching ----

struct Prelaz {
  std::vector<bool> pre;  // slots 0, 1, 3
  int arg;
  std::vector<bool> posle;
};

TEST_F(kontrolaEkranaTest, SlotTable) {
  Izgradi();
  Ucitaj();
  // The start itself switches screens, so it has to be over before the table sets its own states.
  Step();
  const std::vector<Prelaz> prelazi = {
      {{false, false, true}, 0, {true, false, true}},  // the pause overlay leaves play on
      {{false, true, false}, 0, {true, true, false}},  // ... and anything else as it was
      {{true, false, true}, 3, {false, false, true}},  // other indices leave exactly one on
      {{true, true, true}, 1, {false, true, false}},
      {{true, true, true}, 3, {false, false, true}},
      {{true, false, true}, 2, {false, false, false}},  // an empty slot: nothing matches
      {{true, true, true}, 7, {false, false, false}},
      {{true, true, true}, -1, {false, false, false}},  // out of range switches all off
      {{true, true, true}, 9, {false, false, false}},
      {{true, true, true}, 42, {false, false, false}},
  };
  for (const Prelaz& p : prelazi) {
    // All three screens are set for each row, so no row depends on the result of the one before.
    ekrani[0]->SetActive(p.pre[0]);
    ekrani[1]->SetActive(p.pre[1]);
    ekrani[3]->SetActive(p.pre[2]);
    ekran->UpaliEkran(p.arg);
    EXPECT_EQ(Upaljeni(), p.posle) << "UpaliEkran(" << p.arg << ")";
  }
}

// ---- Start of the game scene ----

TEST_F(kontrolaEkranaTest, StartResetsTheAttemptStateAndKeepsWhatCarriesOver) {
  // Leftovers of an earlier attempt are planted before the load. The flags and the score have to
  // be cleared by the start, while the chosen world and the two movement flags have to survive it.
  kontrola::pauza = kontrola::krajIgre = kontrola::aktivnaBomba = kontrola::blokirajPucanje = true;
  kontrola::scoreBroj = 17;
  kontrola::KojiSvet = 4;
  kontrola::KretanjeMajmuna = kontrola::StartStopNivo = true;
  platform::Time::SetTimeScale(0);
  Izgradi(/*saMapom=*/true);
  Ucitaj();
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);  // at creation already
  Step();
  EXPECT_FALSE(kontrola::pauza);
  EXPECT_FALSE(kontrola::krajIgre);
  EXPECT_FALSE(kontrola::aktivnaBomba);
  EXPECT_FALSE(kontrola::blokirajPucanje);
  EXPECT_TRUE(kontrola::pocetniEkran);
  EXPECT_EQ(kontrola::scoreBroj, 0);
  EXPECT_EQ(kontrola::KojiSvet, 4);
  EXPECT_TRUE(kontrola::KretanjeMajmuna);
  EXPECT_TRUE(kontrola::StartStopNivo);
  EXPECT_FALSE(ekran->podesiEkran);
  // No restart pending and a map: the map is the one screen on.
  EXPECT_TRUE(ekrani[2]->ActiveSelf());
  EXPECT_EQ(Upaljeni(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(UpaljenTutorijal(), 0);
}

TEST_F(kontrolaEkranaTest, RestartOpensThePlayScreenAndEachWorldsTutorialOnlyOnce) {
  Izgradi(/*saMapom=*/true);
  // A restart is requested through static state, because the switcher that will act on it does not
  // exist until the load.
  kontrola::restart = true;
  kontrola::KojiSvet = 5;
  Ucitaj();
  Step();
  EXPECT_FALSE(kontrola::restart);
  EXPECT_TRUE(kontrola::gamePlay);
  EXPECT_FALSE(kontrola::pocetniEkran);
  EXPECT_EQ(Upaljeni(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(UpaljenTutorijal(), 5);
  // This key is what keeps the overlay from coming back: the second restart below finds it, opens
  // play as before and shows no tutorial.
  EXPECT_TRUE(kljucevi::Postoji(Skladiste(), kljucevi::tutSvet(5)));
  EXPECT_FALSE(ocena->ActiveSelf());  // no prompt on this path
  // Neither the rating prompt nor the sign-in request belongs to a restart; both are tied to
  // entering the map.
  EXPECT_FALSE(kljucevi::Postoji(Skladiste(), kljucevi::GoogleSignIn));

  kontrola::restart = true;
  Ucitaj();
  Step();
  EXPECT_EQ(UpaljenTutorijal(), 0);
  EXPECT_TRUE(ekrani[3]->ActiveSelf());
}

TEST_F(kontrolaEkranaTest, WithoutARestartTheStartAsksForTheMapEvenWhenItsSlotIsEmpty) {
  // Only a restart request starts an attempt: a scene without a map shows no screen at all
  // rather than an attempt nobody chose.
  Izgradi(/*saMapom=*/false);
  kontrola::KojiSvet = 2;
  Ucitaj();
  Step();
  EXPECT_EQ(Upaljeni(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(kontrola::gamePlay);
  EXPECT_TRUE(kontrola::pocetniEkran);
  EXPECT_EQ(UpaljenTutorijal(), 0);
  EXPECT_FALSE(kljucevi::Postoji(Skladiste(), kljucevi::tutSvet(2)));
}

TEST_F(kontrolaEkranaTest, MapEntryOfTheFourthLaunchOpensTheRatingPromptAndLaterOnesAskForSignInOnce) {
  Servisi();
  Izgradi(/*saMapom=*/true);
  // Three loads in a row: the count 4 opens the prompt and is stored as 5. The second load finds 5
  // and asks for sign-in, leaving its key behind, and the third finds that key and sends nothing.
  kljucevi::Upisi(Skladiste(), kljucevi::BrojSesija, std::int32_t{4});
  Ucitaj();
  Step();
  EXPECT_TRUE(ocena->ActiveSelf());
  EXPECT_EQ(kljucevi::Procitaj(Skladiste(), kljucevi::BrojSesija), 5);
  EXPECT_THAT(poruke, IsEmpty());

  Ucitaj();
  Step();
  EXPECT_FALSE(ocena->ActiveSelf());
  EXPECT_THAT(poruke, ElementsAre("Google:LogujSenaLeaderBord:"));
  EXPECT_TRUE(kljucevi::Postoji(Skladiste(), kljucevi::GoogleSignIn));

  Ucitaj();
  Step();
  EXPECT_EQ(poruke.size(), 1u);
}

TEST_F(kontrolaEkranaTest, StartStopsTheEndSoundsAndPlaysTheMusicAtNormalPitchAndVolume) {
  Ukljuci(true, true);
  banka = Banka();
  Izgradi();
  Ucitaj();
  // The sounds are started between the load and the first step, so that the switcher's start finds
  // them playing. The music also gets volume 0 and pitch 1.3, the kind of state an ended attempt
  // leaves behind.
  banka->Zvuci[5]->Play();
  banka->Zvuci[4]->Play();
  banka->Zvuci[0]->Play();
  banka->Zvuci[0]->SetVolume(0);
  banka->Zvuci[0]->SetPitch(1.3f);
  // Counted after the three manual starts, so an unchanged number means that the start of the
  // scene played nothing anew.
  const std::size_t pre = Audio().Plays().size();
  Step();
  EXPECT_FALSE(banka->Zvuci[5]->IsPlaying());
  EXPECT_FALSE(banka->Zvuci[4]->IsPlaying());
  EXPECT_TRUE(banka->Zvuci[0]->IsPlaying());
  EXPECT_EQ(Audio().Plays().size(), pre);  // music already playing goes on, not restarted
  EXPECT_FLOAT_EQ(banka->Zvuci[0]->Volume(), 1);
  EXPECT_FLOAT_EQ(banka->Zvuci[0]->Pitch(), 1);
}

// ---- End of an attempt ----

TEST_F(kontrolaEkranaTest, OnlyTheFirstEndCountsAndTheEndScreenOpensTwoGameSecondsLater) {
  Ukljuci(true, true);
  banka = Banka();
  Izgradi();
  kontrola::KojiSvet = 1;
  kontrola::restart = true;
  Ucitaj();
  Step();
  ASSERT_TRUE(ekrani[3]->ActiveSelf());

  ekran->UpaliNoviEkran(7);  // no end at all
  EXPECT_FALSE(ekran->podesiEkran);
  EXPECT_FALSE(kontrola::krajIgre);

  // In this method 1 is a lost attempt and 4 a passed world. The 4 comes after the loss and must
  // not turn it into a win, and the repeated 1 must not log or sound again.
  ekran->UpaliNoviEkran(1);
  ekran->UpaliNoviEkran(4);
  ekran->UpaliNoviEkran(1);
  EXPECT_TRUE(kontrola::krajIgre);
  EXPECT_TRUE(izgubio[0]->ActiveSelf());
  for (auto* o : pobedio) EXPECT_FALSE(o->ActiveSelf());
  EXPECT_EQ(platform::Log::Count("******** Kraj Igre ******** "), 1u);
  EXPECT_EQ(platform::Log::Count("Prosao Svet"), 0u);
  const std::vector<std::string> pusteno = Pusteno();
  EXPECT_EQ(std::count(pusteno.begin(), pusteno.end(), "zvuk5"), 1);
  EXPECT_EQ(std::count(pusteno.begin(), pusteno.end(), "zvuk6"), 0);

  // A pause freezes the delay; it goes on when time runs again.
  StepSeconds(1.0);
  platform::Time::SetTimeScale(0);
  StepSeconds(5.0);
  EXPECT_FALSE(ekrani[1]->ActiveSelf());
  platform::Time::SetTimeScale(1);
  StepSeconds(0.9);
  EXPECT_FALSE(ekrani[1]->ActiveSelf());
  StepSeconds(0.15);
  EXPECT_TRUE(ekrani[1]->ActiveSelf());
  EXPECT_FALSE(ekrani[3]->ActiveSelf());
  // A lost attempt unlocks nothing.
  EXPECT_FALSE(kljucevi::Postoji(Skladiste(), kljucevi::Svet(2)));
}

TEST_F(kontrolaEkranaTest, EndSoundsComeInOrderAndTheMusicFallsSilentWithoutStopping) {
  Ukljuci(true, true);
  banka = Banka();
  Izgradi();
  // The scene is loaded anew for each kind of end, since one switcher accepts only a single end.
  for (int kraj : {kontrolaEkrana::kIzgubio, kontrolaEkrana::kProsao}) {
    SCOPED_TRACE(kraj);
    Ucitaj();
    Step();
    banka->Zvuci[4]->Play();  // the countdown was ticking
    banka->Zvuci[0]->SetPitch(1.2f);
    Step();
    ekran->UpaliNoviEkran(kraj);
    // No step lies between the call and these checks: the sounds have to change within
    // UpaliNoviEkran itself and not with the delayed screen.
    EXPECT_FALSE(banka->Zvuci[4]->IsPlaying());
    EXPECT_TRUE(banka->Zvuci[0]->IsPlaying());
    // The music is muted and keeps running, so the start of the next scene only has to restore its
    // volume.
    EXPECT_FLOAT_EQ(banka->Zvuci[0]->Volume(), 0);
    EXPECT_FLOAT_EQ(banka->Zvuci[0]->Pitch(), 1);
    // The end sound has to be the last clip played.
    EXPECT_EQ(Pusteno().back(), kraj == kontrolaEkrana::kIzgubio ? "zvuk5" : "zvuk6");
  }
}

TEST_F(kontrolaEkranaTest, AWorldPassedShowsExactlyOneOfTheTwoAlternatives) {
  Izgradi();
  bool prviSkriven = false, drugiSkriven = false;
  // Which alternative appears is random. Fixed seeds make each run repeatable, and 24 of them give
  // both outcomes a chance to occur; the two flags collect whether each object was hidden at least
  // once.
  for (std::uint64_t seme = 1; seme <= 24; ++seme) {
    platform::Random::Seed(seme);
    Ucitaj();
    Step();
    // The lost object is switched on beforehand, since otherwise its being off after a win would
    // prove nothing.
    izgubio[0]->SetActive(true);
    ekran->UpaliNoviEkran(4);
    EXPECT_FALSE(izgubio[0]->ActiveSelf());
    EXPECT_TRUE(pobedio[2]->ActiveSelf());
    EXPECT_NE(pobedio[0]->ActiveSelf(), pobedio[1]->ActiveSelf()) << "seed " << seme;
    prviSkriven |= !pobedio[0]->ActiveSelf();
    drugiSkriven |= !pobedio[1]->ActiveSelf();
  }
  EXPECT_TRUE(prviSkriven);
  EXPECT_TRUE(drugiSkriven);
}

// What passing one world must leave behind. The event and the achievement are optional because the
// ninth world has neither, although it still writes a key.
struct Prolaz {
  int svet;
  const char* kljuc;
  std::optional<std::string> dogadjaj;
  std::optional<int> ach;
};

TEST_F(kontrolaEkranaTest, PassingAWorldWritesItsKeyEventAndAchievementAfterTheDelay) {
  // The key names the next world and the achievement counts from zero: passing world 3 writes
  // "Svet4" and sends achievement 2.
  const std::vector<Prolaz> tabela = {
      {1, "Svet2", "Prosao Prvi Svet", 0},       {2, "Svet3", "Prosao Drugi Svet", 1},
      {3, "Svet4", "Prosao Treci Svet", 2},      {4, "Svet5", "Prosao Cetvrti Svet", 3},
      {5, "Svet6", "Prosao Peti Svet", 4},       {6, "Svet7", "Prosao Sesti Svet", 5},
      {7, "Svet8", "Prosao Sedmi Svet", 6},      {8, "Svet9", "Prosao Osmi Svet", 7},
      {9, "Svet10", std::nullopt, std::nullopt},
  };
  Servisi();
  Izgradi();
  for (const Prolaz& p : tabela) {
    SCOPED_TRACE(p.svet);
    kontrola::KojiSvet = p.svet;
    Ucitaj();
    Step();
    // Drops whatever the start of the scene sent, so that only messages caused by the end are
    // compared.
    poruke.clear();
    ekran->UpaliNoviEkran(4);
    StepSeconds(1.9);
    // At 1.9 seconds nothing is unlocked yet. The key, the messages and the end screen all belong
    // to the delayed step, which has run by 2.05 seconds.
    EXPECT_FALSE(Skladiste().HasKey(p.kljuc));
    EXPECT_FALSE(ekrani[1]->ActiveSelf());
    StepSeconds(0.15);
    EXPECT_TRUE(Skladiste().HasKey(p.kljuc));
    EXPECT_EQ(Skladiste().GetString(p.kljuc), "sss");
    EXPECT_TRUE(ekrani[1]->ActiveSelf());
    // The whole log is compared, so the event has to come before the achievement and any extra
    // message fails. For world 9 the expected list is empty.
    std::vector<std::string> ocekivano;
    if (p.dogadjaj) ocekivano.push_back("Komunikacija:LogujDogadjaj:" + *p.dogadjaj);
    if (p.ach) ocekivano.push_back("AchCounter:OtkljucajAch:" + std::to_string(*p.ach));
    EXPECT_EQ(poruke, ocekivano);
  }
}

// With no receivers in the scene the messages have nowhere to go, and that must not stop the rest
// of the delayed step: world 4 is unlocked and the end screen opens.
TEST_F(kontrolaEkranaTest, WithoutServicesTheWorldIsStillUnlockedAndTheScreenStillOpens) {
  Izgradi();
  kontrola::KojiSvet = 3;
  Ucitaj();
  Step();
  ekran->UpaliNoviEkran(4);
  StepSeconds(2.05);
  EXPECT_TRUE(kljucevi::Postoji(Skladiste(), kljucevi::Svet(4)));
  EXPECT_TRUE(ekrani[1]->ActiveSelf());
}

}  // namespace
}  // namespace screens::test
