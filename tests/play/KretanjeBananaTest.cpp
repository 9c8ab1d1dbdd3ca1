// The banana's flight and what each first contact decides.
#include <cmath>
#include <string>
#include <vector>

#include "IgraScena.hpp"

namespace igra::test {
namespace {

using platform::Engine;
using platform::GameObject;

enum class Meta { Gore, Dole, Granica };
enum class Vrsta { Obicna, Smanjenje, Bomba };

// Gives the direction in degrees, counter-clockwise from the x axis: 90 leads up to the monkey at
// y 3, 270 down to the one at y -3, and 0 passes between them to an edge.
float UgaoKa(Meta meta) {
  switch (meta) {
    case Meta::Gore: return 90;
    case Meta::Dole: return 270;
    case Meta::Granica: return 0;
  }
  return 0;
}

// Writes both flags on every call, so a kind left from an earlier banana is cleared; an ordinary
// banana is the state with neither set.
void PostaviVrstu(Vrsta vrsta) {
  kontrola::aktivnaBomba = vrsta == Vrsta::Bomba;
  kontrola::aktivnoSmanjivanje = vrsta == Vrsta::Smanjenje;
}

// Both monkeys standing in the middle of their lanes, the field's edges around them.
class BananaTest : public IgraScena {
 protected:
  void SetUp() override {
    kontrola::Nivoi nivo;
    nivo.brojMetkova = 30;
    Izgradi([this, nivo](Engine& e) {
      NapraviEkrane(e);
      NapraviKontrolu(e, nivo);
      gore_ = NapraviMajmuna<kretanjeMajmunaGore>(e, "MajmunGore", {0, 3});
      dole_ = NapraviMajmuna<kretanjeMajmunaDole>(e, "MajmunDole", {0, -3});
      NapraviGranicePolja(e);
      NapraviSablonBanane(e);
    });
    ASSERT_EQ(kontrola_->nizNivoa.size(), 9u);
    // Set after the scene is built, so every test measures its score from 30.
    kontrola::scoreBroj = 30;
  }

  // One shot at `meta` with `brojMetkova` left after it; true when the banana was resolved
  // and removed.
  bool Pucaj(Meta meta, int brojMetkova) {
    // The count is written directly, as the value that holds once this banana is gone; 0 therefore
    // makes it the last one.
    kontrola_->brojMetkova = brojMetkova;
    // Raised before the shot so that finding it lowered afterwards proves the contact led to the
    // choice of a next banana.
    kontrola::blokirajPucanje = true;
    GameObject* banana = Ispali(UgaoKa(meta));
    return SacekajBananu(banana);
  }

  kretanjeMajmunaGore* gore_ = nullptr;
  kretanjeMajmunaDole* dole_ = nullptr;
};

TEST_F(BananaTest, FliesStraightAtEightUnitsPerSecondInFixedSteps) {
  // Half a second at 8 units per second and 30 degrees covers 4 units and ends near (-2.5, -4),
  // short of the lower monkey, so no contact cuts the measurement off.
  GameObject* banana = Ispali(30, {-6, -6});
  auto* k = banana->GetComponent<KretanjeBanana>();
  const double pocetak = Vreme();
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(k->Speed, 8.0f);
  EXPECT_TRUE(k->kreni);
  const platform::Vec3 p = banana->GetTransform().Position();
  const double predjeno = std::hypot(p.x + 6, p.y + 6);
  // The flight is counted in fixed steps of 0.02 s, so it may lag the frame clock by one step.
  EXPECT_NEAR(predjeno, 8 * (Vreme() - pocetak), 8 * 0.02 + 1e-3);
  EXPECT_NEAR(std::atan2(p.y + 6, p.x + 6) * 180 / 3.14159265, 30, 0.01);
}

struct Ishod {
  Meta meta;
  Vrsta vrsta;
  // Fires with 0 bananas left when true and with 5 when false, which separates passing the world
  // from playing on.
  bool poslednja;
  Kraj kraj;
  int padSkora;       // how much scoreBroj fell
  bool smanjenPosle;  // the monkey hit is shrunken afterwards
  // Why a lost attempt was lost.
  kontrola::RazlogKraja razlog = kontrola::RazlogKraja::Nepoznat;
};

class IshodTest : public BananaTest, public ::testing::WithParamInterface<Ishod> {};

TEST_P(IshodTest, FirstContactDecidesTheShot) {
  const Ishod& red = GetParam();
  PostaviVrstu(red.vrsta);
  ASSERT_TRUE(Pucaj(red.meta, red.poslednja ? 0 : 5)) << "the banana is removed after its contact";
  Step();
  EXPECT_EQ(static_cast<int>(KakoSeZavrsilo()), static_cast<int>(red.kraj))
      << "ended as " << ImeKraja(static_cast<int>(KakoSeZavrsilo()));
  EXPECT_EQ(30 - kontrola::scoreBroj, red.padSkora);
  EXPECT_FALSE(kontrola::blokirajPucanje) << "the next banana was chosen";
  const bool smanjen = red.meta == Meta::Gore ? gore_->smanjen : dole_->smanjen;
  EXPECT_EQ(smanjen, red.smanjenPosle);
  // Passing ends the game just as losing does, so only an attempt still in play expects false
  // here.
  EXPECT_EQ(kontrola::krajIgre, red.kraj != Kraj::Traje);
  EXPECT_EQ(static_cast<int>(kontrola::razlogKraja), static_cast<int>(red.razlog));
}

using K = Kraj;
constexpr auto kPromasaj = kontrola::RazlogKraja::Promasaj;
constexpr auto kBomba = kontrola::RazlogKraja::Bomba;
// A miss loses without costing a point, whatever is left, unless the banana is a bomb: sending
// that to the edge is the right move, costs one point and passes the world if it was the last. A
// bomb on a monkey also takes a point but loses even with 0 left. Rows that name no reason expect
// Nepoznat, passes included.
INSTANTIATE_TEST_SUITE_P(
    Tablica, IshodTest,
    ::testing::Values(Ishod{Meta::Granica, Vrsta::Obicna, false, K::Izgubljen, 0, false, kPromasaj},
                      Ishod{Meta::Granica, Vrsta::Obicna, true, K::Izgubljen, 0, false, kPromasaj},
                      Ishod{Meta::Granica, Vrsta::Smanjenje, false, K::Izgubljen, 0, false, kPromasaj},
                      Ishod{Meta::Granica, Vrsta::Smanjenje, true, K::Izgubljen, 0, false, kPromasaj},
                      Ishod{Meta::Granica, Vrsta::Bomba, false, K::Traje, 1, false},
                      Ishod{Meta::Granica, Vrsta::Bomba, true, K::Prodjen, 1, false},
                      Ishod{Meta::Gore, Vrsta::Bomba, false, K::Izgubljen, 1, false, kBomba},
                      Ishod{Meta::Gore, Vrsta::Bomba, true, K::Izgubljen, 1, false, kBomba},
                      Ishod{Meta::Dole, Vrsta::Bomba, true, K::Izgubljen, 1, false, kBomba},
                      Ishod{Meta::Gore, Vrsta::Smanjenje, false, K::Traje, 1, true},
                      Ishod{Meta::Dole, Vrsta::Smanjenje, true, K::Prodjen, 1, true},
                      Ishod{Meta::Gore, Vrsta::Obicna, false, K::Traje, 1, false},
                      Ishod{Meta::Gore, Vrsta::Obicna, true, K::Prodjen, 1, false},
                      Ishod{Meta::Dole, Vrsta::Obicna, false, K::Traje, 1, false},
                      Ishod{Meta::Dole, Vrsta::Obicna, true, K::Prodjen, 1, false}));

struct Niz {
  // Used as the test's name, so it must be unique in the table and hold only letters, digits or
  // underscores.
  std::string opis;
  std::vector<Meta> pogoci;
  std::vector<int> preostalo;  // brojMetkova after each shot
  std::vector<Kraj> kraj;      // after each shot
  // May be shorter than pogoci; shots beyond its end have their indicator left unchecked, as after
  // a loss or a pass.
  std::vector<Meta> sledeci;   // the indicator after each shot while play goes on
};

class NaizmenicnoTest : public BananaTest, public ::testing::WithParamInterface<Niz> {};

TEST_P(NaizmenicnoTest, SameMonkeyTwiceInARowLoses) {
  const Niz& niz = GetParam();
  kontrola::naizmenicniMod = true;
  for (std::size_t i = 0; i < niz.pogoci.size(); ++i) {
    SCOPED_TRACE("shot " + std::to_string(i + 1));
    // Repeated for each shot, since the contact before it made the game choose a next banana,
    // which could be of another kind.
    PostaviVrstu(Vrsta::Obicna);
    ASSERT_TRUE(Pucaj(niz.pogoci[i], niz.preostalo[i]));
    Step();
    EXPECT_EQ(static_cast<int>(KakoSeZavrsilo()), static_cast<int>(niz.kraj[i]))
        << "ended as " << ImeKraja(static_cast<int>(KakoSeZavrsilo()));
    // Compares two truth values, so the wrong-monkey reason must appear on the losing shot and
    // must be absent after every other one.
    EXPECT_EQ(kontrola::razlogKraja == kontrola::RazlogKraja::PogresanMajmun, niz.kraj[i] == Kraj::Izgubljen);
    if (i < niz.sledeci.size()) {
      const bool gore = niz.sledeci[i] == Meta::Gore;
      // Exactly one of the two indicators may be on, so both are checked against the same value.
      EXPECT_EQ(kontrola_->indik[0]->ActiveSelf(), gore);
      EXPECT_EQ(kontrola_->indik[1]->ActiveSelf(), !gore);
    }
  }
}

// PoslednjaDrugiPutIstom and PoslednjaNaDrugog both finish with 0 bananas left. The first repeats
// the upper monkey and loses, the second changes to the lower one and passes, so the wrong-target
// rule outranks the pass for the last banana.
INSTANTIATE_TEST_SUITE_P(
    Nizovi, NaizmenicnoTest,
    ::testing::Values(
        Niz{"GoreDoleGore",
            {Meta::Gore, Meta::Dole, Meta::Gore},
            {10, 9, 8},
            {K::Traje, K::Traje, K::Traje},
            {Meta::Dole, Meta::Gore, Meta::Dole}},
        Niz{"GoreGore", {Meta::Gore, Meta::Gore}, {10, 9}, {K::Traje, K::Izgubljen}, {Meta::Dole}},
        Niz{"DoleDole", {Meta::Dole, Meta::Dole}, {10, 9}, {K::Traje, K::Izgubljen}, {Meta::Gore}},
        Niz{"PoslednjaDrugiPutIstom",
            {Meta::Gore, Meta::Gore},
            {1, 0},
            {K::Traje, K::Izgubljen},
            {Meta::Dole}},
        Niz{"PoslednjaNaDrugog", {Meta::Gore, Meta::Dole}, {1, 0}, {K::Traje, K::Prodjen}, {Meta::Dole}}),
    [](const ::testing::TestParamInfo<Niz>& p) { return p.param.opis; });

TEST_F(BananaTest, WithoutAlternatingTargetsTheSameMonkeyMayBeHitAgain) {
  for (int i = 0; i < 3; ++i) {
    PostaviVrstu(Vrsta::Obicna);
    ASSERT_TRUE(Pucaj(Meta::Gore, 10 - i));
  }
  Step();
  EXPECT_EQ(KakoSeZavrsilo(), Kraj::Traje);
  // The count of hits in a row stays at 0 after three hits, because it is not kept while
  // alternating targets are off; the score still falls from 30 to 27.
  EXPECT_EQ(kontrola::brojacPogodakaMGore, 0);
  EXPECT_EQ(kontrola::scoreBroj, 27);
}

TEST_F(BananaTest, ABananaAtAMonkeyThatWalksAwayMeetsTheEdgeAndTheAttemptIsLost) {
  kontrola::gamePlay = true;
  kontrola::KretanjeMajmuna = true;
  // At 20 units per second the upper monkey outpaces the banana's 8 and has left the lane before
  // it arrives; the lower one is held still.
  kretanjeMajmunaGore::brzinaMajmunaGore = 20;
  kretanjeMajmunaDole::brzinaMajmunaDole = 0;
  PostaviVrstu(Vrsta::Obicna);
  kontrola_->brojMetkova = 5;
  GameObject* banana = Ispali(90);
  ASSERT_TRUE(SacekajBananu(banana));
  Step();
  EXPECT_EQ(KakoSeZavrsilo(), Kraj::Izgubljen);
  EXPECT_EQ(kontrola::scoreBroj, 30) << "the monkey was not hit";
  EXPECT_GT(gore_->GetTransform().Position().x, 3.0f) << "the monkey walked out of the way";
}

TEST_F(BananaTest, OnlyTheFirstOfTwoContactsInOneStepCounts) {
  // An edge lying over the upper monkey: both are met in the same step, the monkey first (it
  // was attached first), and the banana is gone before the edge's contact comes.
  Engine& e = engine_;
  // Added after SetUp has placed the monkeys, which gives the contact order this test depends on.
  // Had the edge counted, the attempt would be lost; had it counted alone, the score would still
  // be 30.
  NapraviOkidac(e, "GranicaPreko", {0, 3}, {4, 0.35f});
  PostaviVrstu(Vrsta::Obicna);
  ASSERT_TRUE(Pucaj(Meta::Gore, 5));
  Step();
  EXPECT_EQ(KakoSeZavrsilo(), Kraj::Traje);
  EXPECT_EQ(kontrola::scoreBroj, 29);
}

TEST_F(BananaTest, AnyOtherTriggerOnlyStopsTheBanana) {
  NapraviOkidac(engine_, "Oblak", {3, 0}, {0.5f, 0.5f});
  PostaviVrstu(Vrsta::Obicna);
  // Stays raised to the end of the test, since a contact of this sort must not bring on the next
  // banana.
  kontrola::blokirajPucanje = true;
  GameObject* banana = Ispali(0);
  // A banana still flying would cover 8 units in this second and be well past the trigger at x 3.
  StepSeconds(1);
  ASSERT_TRUE(engine_.IsAlive(banana)) << "not removed";
  auto* k = banana->GetComponent<KretanjeBanana>();
  EXPECT_FALSE(k->kreni);
  const float x = banana->GetTransform().Position().x;
  EXPECT_LT(x, 3.0f);
  // Half a second more would add 4 units if only the flag had changed and the movement had gone
  // on.
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(banana->GetTransform().Position().x, x) << "it stays where it stopped";
  EXPECT_EQ(KakoSeZavrsilo(), Kraj::Traje);
  EXPECT_TRUE(kontrola::blokirajPucanje) << "no next banana is chosen";
}

}  // namespace
}  // namespace igra::test
