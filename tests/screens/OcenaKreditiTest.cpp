/*
 * Drives the two rating prompts and the credits screen with taps and back-key presses, then checks
 * which objects are active, the shared kontrola flags and the addresses recorded in otvoreno. The
 * rating tests start from a fixture that stores the launch count and builds the scene in its
 * constructor, so the prompt is already open when a test body begins. The credits tests use the
 * plain settings fixture and call Izgradi themselves. Both groups watch kontrola::rateEkran2,
 * because the second prompt and the credits screen raise the same flag.
 */
#include "PodesavanjaFixture.hpp"
#include "play/kontrola.hpp"
#include "screens/ExternalLinksHalper.hpp"
#include "services/Komunikacija.hpp"

namespace podesavanja::test {
namespace {

constexpr int kMapa = 2, kPodesavanja = 4, kKrediti = 8;

// The fourth launch: the switcher opens the world map with the first rating prompt over it.
class OcenaTest : public PodesavanjaTest {
 protected:
  OcenaTest() {
    // The count has to be in the store before Izgradi; this launch is then counted on top of it,
    // so the first test reads back 5.
    kljucevi::Upisi(Skladiste(), kljucevi::BrojSesija, std::int32_t{4});
    Izgradi();
  }
  bool Prva() const { return ocena.rate1->ActiveSelf(); }
  bool Druga() const { return ocena.rate2->ActiveSelf(); }
};

TEST_F(OcenaTest, OpensOnceOverTheWorldMapAndSetsItsFlag) {
  EXPECT_EQ(OtvorenEkran(), kMapa);
  EXPECT_TRUE(Prva());
  EXPECT_FALSE(Druga());
  EXPECT_TRUE(kontrola::rateEkran);
  EXPECT_FALSE(kontrola::rateEkran2);
  EXPECT_EQ(kljucevi::Procitaj(Skladiste(), kljucevi::BrojSesija), 5);
}

class FirstPromptCloses : public OcenaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstPromptCloses, WithoutTheStoreOffer) {
  // Klikovi counts the zvuk1 plays since the engine was made, so only the difference from this
  // value says anything about the answer.
  const int klikovi = Klikovi();
  // The back key closes the prompt without a click, while each of the three buttons plays exactly
  // one.
  if (std::string(GetParam()) == "back") {
    Nazad();
    EXPECT_EQ(Klikovi(), klikovi);
  } else {
    Tapni(GetParam());
    EXPECT_EQ(Klikovi(), klikovi + 1);
  }
  EXPECT_FALSE(Prva());
  EXPECT_FALSE(Druga());
  EXPECT_FALSE(kontrola::rateEkran);
  EXPECT_FALSE(kontrola::rateEkran2);
  EXPECT_TRUE(mapa->ActiveSelf()) << "the map underneath stays";
  EXPECT_TRUE(otvoreno.empty());
}

INSTANTIATE_TEST_SUITE_P(Odgovori, FirstPromptCloses,
                         ::testing::Values("SadDugme", "NormalDugme", "xDugmeRate1Ekran", "back"));

TEST_F(OcenaTest, HappyLeadsToTheSecondPromptWhoseBackKeyClosesWithoutTheStore) {
  Tapni("HappyDugme");
  EXPECT_FALSE(Prva());
  EXPECT_TRUE(Druga());
  EXPECT_FALSE(kontrola::rateEkran);
  EXPECT_TRUE(kontrola::rateEkran2);
  Step(3);
  EXPECT_TRUE(Druga()) << "the tap that opened it does not act on it";
  Nazad();
  EXPECT_FALSE(Druga());
  EXPECT_FALSE(kontrola::rateEkran2);
  EXPECT_TRUE(otvoreno.empty());
}

TEST_F(OcenaTest, NoClosesTheSecondPrompt) {
  Tapni("HappyDugme");
  Tapni("NoDugme");
  EXPECT_FALSE(Druga());
  EXPECT_FALSE(kontrola::rateEkran2);
  EXPECT_TRUE(otvoreno.empty());
}

TEST_F(OcenaTest, YesWithoutAnAppStoreOpensTheGamesHttpsPageInTheBrowser) {
  Tapni("HappyDugme");
  const int klikovi = Klikovi();
  Tapni("YesDugme");
  EXPECT_EQ(Klikovi(), klikovi + 1);
  EXPECT_FALSE(Druga());
  EXPECT_FALSE(kontrola::rateEkran2);
  // An assertion that stops the test, because the next line indexes the vector and needs an entry
  // there.
  ASSERT_EQ(otvoreno.size(), 1u);
  EXPECT_EQ(otvoreno[0], "https://play.google.com/store/apps/details?id=com.bananorbit.game");
  EXPECT_TRUE(
      platform::Log::Contains("Android bridge: class \"com.unity3d.player.UnityPlayer\" is not available"));
}

TEST_F(OcenaTest, TheAdvertisementTakesTheBackKeyFromThePrompts) {
  // With this flag up the key closes neither prompt, yet the tap on HappyDugme still works: only
  // the key is withheld.
  Komunikacija::Chartboost = true;
  Nazad();
  EXPECT_TRUE(Prva());
  Tapni("HappyDugme");
  Nazad();
  EXPECT_TRUE(Druga());
}

TEST_F(PodesavanjaTest, CreditsFlagFollowsTheScreen) {
  Izgradi();
  EXPECT_FALSE(kontrola::rateEkran2);
  Otvori(kKrediti);
  EXPECT_TRUE(kontrola::rateEkran2);
  Tapni("xDugmeCreditsEkran");
  EXPECT_EQ(OtvorenEkran(), kPodesavanja);
  EXPECT_FALSE(kontrola::rateEkran2);
  // The second visit leaves by the back key instead of the x button, so both exits are shown to
  // lower the flag.
  Otvori(kKrediti);
  EXPECT_TRUE(kontrola::rateEkran2);
  Nazad();
  EXPECT_FALSE(kontrola::rateEkran2);
}

struct Link {
  const char* dugme;
  const char* adresa;
  // Lets gtest name a failing case by its button instead of printing the bytes of the struct.
  friend std::ostream& operator<<(std::ostream& o, const Link& l) { return o << l.dugme; }
};

class CreditsLinks : public PodesavanjaTest, public ::testing::WithParamInterface<Link> {};

TEST_P(CreditsLinks, OpenTheirPagesAndStay) {
  Izgradi();
  Otvori(kKrediti);
  const int klikovi = Klikovi();
  Tapni(GetParam().dugme);
  EXPECT_EQ(Klikovi(), klikovi + 1);
  // ElementsAre wants exactly one address, so a tap that opened its page twice would fail as well.
  EXPECT_THAT(otvoreno, ::testing::ElementsAre(GetParam().adresa));
  EXPECT_EQ(OtvorenEkran(), kKrediti);
}

INSTANTIATE_TEST_SUITE_P(Stranice, CreditsLinks,
                         ::testing::Values(Link{"link1Dugme", "https://openfontlicense.org/"},
                                           Link{"link2Dugme", "https://notofonts.github.io/"}));

}  // namespace
}  // namespace podesavanja::test
