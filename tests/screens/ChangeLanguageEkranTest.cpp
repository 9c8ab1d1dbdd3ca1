/*
 * Drives the language picker by tapping its flags and checks what a choice changes: the stored
 * key, the opaque flag and the marker on it, the reloaded texts, and the name and flag shown
 * afterwards in settings. The picker tests first build the scene with Izgradi, then open the
 * picker with Otvori, which is when the stored key is looked at; a key or field that must differ
 * is set before that opening. OcekujIzbor checks the visible selection, while Ucitavanja counts
 * log lines to tell whether the texts were loaded again. The last table checks how a flag's number
 * is read from its name and needs no scene.
 */
#include <optional>
#include <ostream>

#include "PodesavanjaFixture.hpp"
#include "localization/Jezici.hpp"
#include "platform/render/TextMesh.hpp"

namespace podesavanja::test {
namespace {

// Screen numbers as Otvori takes them and OtvorenEkran returns them; going back from the picker
// leads to the settings screen.
constexpr int kPodesavanja = 4, kJezici = 5;

// The accessors ask Birac() anew at each call, so they follow the built scene; call them after
// Izgradi.
class ChangeLanguageTest : public PodesavanjaTest {
 protected:
  // at() checks the bounds, so a flag missing from the list ends the test with an exception
  // instead of reading past the end.
  platform::GameObject* Zastava(int i) { return Birac()->zastaveDrzava.at(i); }
  platform::Color Boja(int i) { return Zastava(i)->GetComponent<platform::SpriteRenderer>()->GetColor(); }
  platform::Transform& Marker() { return *Birac()->Obelezivac; }

  // The selected flag is `i`: it alone is opaque and the marker sits on it, at scale 1, beside it.
  void OcekujIzbor(int i) {
    // All flags are compared, not just the chosen one, so a flag left opaque from an earlier
    // choice fails too.
    for (int j = 0; j < lokalizacija::kBrojJezika; ++j) {
      EXPECT_EQ(Boja(j), j == i ? Birac()->Neprovidna : Birac()->Providna) << "flag " << j;
    }
    // The marker must be a sibling of the flag, not its child.
    EXPECT_EQ(Marker().GetGameObject().Parent(), Zastava(i)->Parent());
    const platform::Vec3 m = Marker().Position(), z = Zastava(i)->GetTransform().Position();
    EXPECT_FLOAT_EQ(m.x, z.x);
    EXPECT_FLOAT_EQ(m.y, z.y);
    EXPECT_FLOAT_EQ(m.z, z.z);
    EXPECT_EQ(Marker().LocalScale().x, 1.0f);
    EXPECT_EQ(Marker().LocalScale().y, 1.0f);
  }
  // The text must match the logged line letter for letter, odd spelling included. Loads also
  // happen outside the tap under test, so callers take the count beforehand and compare the
  // difference.
  std::size_t Ucitavanja() { return platform::Log::Count("Podesava se jeizk na"); }
};

TEST_F(ChangeLanguageTest, WithNoStoredKeyEnglishIsHighlightedAndStored) {
  Izgradi();
  // Building the scene must leave the key absent; otherwise the stored value below would not prove
  // that opening the picker wrote it.
  ASSERT_FALSE(kljucevi::Postoji(Skladiste(), kljucevi::jezik));
  Otvori(kJezici);
  OcekujIzbor(0);
  EXPECT_EQ(Sacuvano(kljucevi::jezik), "Engleski");
}

TEST_F(ChangeLanguageTest, FlagsAreNamedByTheirPositionInTheLanguageTable) {
  Izgradi();
  Otvori(kJezici);
  // A fatal check, because the loop below indexes the flags by table position.
  ASSERT_EQ(Birac()->zastaveDrzava.size(), static_cast<std::size_t>(lokalizacija::kBrojJezika));
  for (const lokalizacija::Jezik& j : lokalizacija::SviJezici()) {
    EXPECT_EQ(Zastava(j.pozicija)->Name(), "JezikDugme" + std::to_string(j.pozicija));
    EXPECT_EQ(Birac()->ImenaLok[j.pozicija], j.kljuc);
  }
}

// Under each flag its language's name in its own words and script (flags alone leave
// Indonesian and Polish to guesswork), inside the flag's column and clear of the next row.
TEST_F(ChangeLanguageTest, EveryFlagCarriesItsLanguagesOwnName) {
  Izgradi();
  Otvori(kJezici);
  for (const lokalizacija::Jezik& j : lokalizacija::SviJezici()) {
    SCOPED_TRACE(std::string(j.kljuc));
    platform::GameObject* ime = nullptr;
    for (platform::GameObject* c : Zastava(j.pozicija)->Children()) {
      if (c->Name() == "JezikIme" + std::to_string(j.pozicija)) ime = c;
    }
    ASSERT_NE(ime, nullptr);
    EXPECT_TRUE(ime->ActiveInHierarchy());
    const auto* t = ime->GetComponent<platform::TextMesh>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text(), j.prikaz);
    EXPECT_EQ(t->Font(), lokalizacija::FontZaPismo(j.pismo));
    const platform::Vec3 zastava = Zastava(j.pozicija)->GetTransform().Position();
    const platform::Vec3 natpis = ime->GetTransform().Position();
    EXPECT_LT(natpis.y, zastava.y) << "under its flag";
    // Flags stand three to a row, so the one below position 0 is position 3. The last three
    // positions have no flag beneath them and are skipped.
    if (j.pozicija + 3 < lokalizacija::kBrojJezika) {
      // The label's lower edge, taken as its centre less half the character size, must stay more
      // than 0.4 above the centre of the flag below.
      EXPECT_GT(natpis.y - t->CharacterSize() / 2,
                Zastava(j.pozicija + 3)->GetTransform().Position().y + 0.4f)
          << "above the next row's flag";
    }
  }
}

// One tap and its results: the flag's position, the key stored, the font of its script and the
// name shown in settings. The stream operator makes a failure print the key instead of raw bytes.
struct Izbor {
  int pozicija;
  const char* kljuc;
  const char* font;
  const char* prikaz;
  friend std::ostream& operator<<(std::ostream& o, const Izbor& i) { return o << i.kljuc; }
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TappingAFlag : public ChangeLanguageTest, public ::testing::WithParamInterface<Izbor> {};

TEST_P(TappingAFlag, StoresItsKeyMovesTheMarkerReloadsTheTextsAndShowsInSettings) {
  const Izbor& izbor = GetParam();
  Izgradi();
  Otvori(kJezici);
  // The marker comes from anywhere and at any scale.
  Marker().GetGameObject().SetParent(jezici);
  // Parent and scale are both made wrong here, so OcekujIzbor passes only if the tap puts both
  // right.
  Marker().SetLocalScale({2, 2, 1});
  const int klikovi = Klikovi();
  const std::size_t ucitavanja = Ucitavanja();
  Tapni("JezikDugme" + std::to_string(izbor.pozicija));
  EXPECT_EQ(Klikovi(), klikovi + 1);
  EXPECT_EQ(Sacuvano(kljucevi::jezik), izbor.kljuc);
  OcekujIzbor(izbor.pozicija);
  EXPECT_EQ(Ucitavanja(), ucitavanja + 1) << "the game scene's texts are reloaded at once";
  EXPECT_TRUE(platform::Log::Contains(std::string("Podesava se jeizk na  ") + izbor.kljuc));
  EXPECT_EQ(tekstovi.slotovi[scenes::slot::kMuzika]->Font(), izbor.font);
  EXPECT_EQ(OtvorenEkran(), kJezici) << "the choice needs no confirmation and the picker stays";

  Nazad();
  ASSERT_EQ(OtvorenEkran(), kPodesavanja);
  for (int i = 0; i < lokalizacija::kBrojJezika; ++i)
    EXPECT_EQ(Settings()->zastaveDrzava[i]->ActiveSelf(), i == izbor.pozicija) << i;
  EXPECT_EQ(tekstovi.imeJezika->Text(), izbor.prikaz);
  EXPECT_EQ(tekstovi.imeJezikaSenka->Text(), izbor.prikaz);
  EXPECT_EQ(tekstovi.imeJezika->Font(), izbor.font) << "the name is drawn in a font of its script";
}

// Position 0 is also what an empty store selects, so that row taps the flag already highlighted
// and still expects a reload.
INSTANTIATE_TEST_SUITE_P(
    Jezici, TappingAFlag,
    ::testing::Values(Izbor{15, "Srpski", "Noto Sans", "SRPSKI"},
                      Izbor{14, "Tajlandski", "Noto Sans Thai", "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22"},
                      Izbor{17, "Poljski", "Noto Sans", "POLSKI"},
                      Izbor{6, "Arapski", "Noto Sans Arabic", "العربية"},
                      Izbor{0, "Engleski", "Noto Sans", "English"},
                      Izbor{18, "Japanski", "Droid Sans Fallback", "\u65E5\u672C\u8A9E"},
                      Izbor{20, "Korejski", "Droid Sans Fallback", "\uD55C\uAD6D\uC5B4"}));

TEST_F(ChangeLanguageTest, LeavingThaiRestoresTheRegularFontOnEveryText) {
  Izgradi();
  Otvori(kJezici);
  Tapni("JezikDugme14");
  for (platform::TextMesh* t : tekstovi.slotovi) {
    if (t != nullptr) {
      EXPECT_EQ(t->Font(), "Noto Sans Thai") << t->GetGameObject().Name();
    }
  }
  // Going from Thai to a Latin-script language shows that a reload sets the font back as well, not
  // just the words.
  Tapni("JezikDugme2");
  EXPECT_EQ(Sacuvano(kljucevi::jezik), "Spanski");
  for (platform::TextMesh* t : tekstovi.slotovi) {
    if (t != nullptr) {
      EXPECT_EQ(t->Font(), "Noto Sans") << t->GetGameObject().Name();
    }
  }
  OcekujIzbor(2);
}

TEST_F(ChangeLanguageTest, TappingTheSelectedFlagOnlyReloadsTheTexts) {
  kljucevi::Upisi(Skladiste(), kljucevi::jezik, "Nemacki");
  Izgradi();
  Otvori(kJezici);
  OcekujIzbor(5);
  const std::size_t ucitavanja = Ucitavanja();
  Tapni("JezikDugme5");
  EXPECT_EQ(Ucitavanja(), ucitavanja + 1);
  EXPECT_EQ(Sacuvano(kljucevi::jezik), "Nemacki");
  OcekujIzbor(5);
}

TEST_F(ChangeLanguageTest, AStoredKeyOutsideTheTableLeavesEveryFlagFaintAndTheKeyAlone) {
  kljucevi::Upisi(Skladiste(), kljucevi::jezik, "engleski");  // keys are case-sensitive
  Izgradi();
  // Taken before opening, to show that an unknown key leaves the marker where the scene put it. A
  // missing key is different: it gets English stored and highlighted.
  const platform::Vec3 pre = Marker().Position();
  Otvori(kJezici);
  for (int j = 0; j < lokalizacija::kBrojJezika; ++j) EXPECT_EQ(Boja(j), Birac()->Providna) << j;
  EXPECT_FLOAT_EQ(Marker().Position().x, pre.x);
  EXPECT_FLOAT_EQ(Marker().Position().y, pre.y);
  EXPECT_EQ(Sacuvano(kljucevi::jezik), "engleski");
}

TEST_F(ChangeLanguageTest, WorksWithoutATextLoader) {
  Izgradi();
  // Cleared between building and opening, so neither the opening nor the tap has a loader; the
  // choice must still be stored and highlighted.
  Birac()->JezikSkripta = nullptr;
  Otvori(kJezici);
  const std::size_t ucitavanja = Ucitavanja();
  Tapni("JezikDugme8");
  EXPECT_EQ(Sacuvano(kljucevi::jezik), "Turski");
  EXPECT_EQ(Ucitavanja(), ucitavanja);
  OcekujIzbor(8);
}

TEST_F(ChangeLanguageTest, AButtonWhoseNameHoldsNoLanguageNumberOnlyClicks) {
  Izgradi();
  platform::GameObject* losa = Dugme("JezikDugmeX", 0, -4.3f, jezici);
  losa->SetLayer(scenes::kSlojHud);
  losa->GetTransform().SetLocalPosition({0, -4.3f, -0.3f});
  Otvori(kJezici);
  const int klikovi = Klikovi();
  const std::size_t ucitavanja = Ucitavanja();
  Tapni("JezikDugmeX");
  // The extra click proves that the tap reached the button, so the unchanged key and load count
  // come from its name and not from a miss.
  EXPECT_EQ(Klikovi(), klikovi + 1);
  EXPECT_EQ(Ucitavanja(), ucitavanja);
  EXPECT_EQ(Sacuvano(kljucevi::jezik), "Engleski");
  OcekujIzbor(0);
  EXPECT_TRUE(platform::Log::Contains("\"JezikDugmeX\" names no language"));
}

struct Ime {
  const char* ime;
  std::optional<int> broj;
  friend std::ostream& operator<<(std::ostream& o, const Ime& i) { return o << i.ime; }
};

class NumberInTheName : public ::testing::TestWithParam<Ime> {};

// "JezikDugme" is ten characters long, so "JezikDugme17" gives 17. The rest must be digits alone:
// leading zeros pass, but an empty rest, a sign, a space, a trailing letter or a number too large
// for int gives nothing. In "xJezikDugme3" the shifted text leaves "e3" to read, which is refused.
TEST_P(NumberInTheName, IsReadFromTheEleventhCharacter) {
  EXPECT_EQ(ChangeLanguageEkran::BrojIzImena(GetParam().ime), GetParam().broj) << GetParam().ime;
}

INSTANTIATE_TEST_SUITE_P(
    Imena, NumberInTheName,
    ::testing::Values(Ime{"JezikDugme0", 0}, Ime{"JezikDugme17", 17}, Ime{"JezikDugme007", 7},
                      Ime{"JezikDugme", std::nullopt}, Ime{"JezikDugme1x", std::nullopt},
                      Ime{"JezikDugme-1", std::nullopt}, Ime{"JezikDugme+1", std::nullopt},
                      Ime{"JezikDugme 1", std::nullopt}, Ime{"JezikDugme99999999999", std::nullopt},
                      Ime{"xJezikDugme3", std::nullopt}));

}  // namespace
}  // namespace podesavanja::test
