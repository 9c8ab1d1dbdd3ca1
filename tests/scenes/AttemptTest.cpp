// One attempt on the whole game scene, as the harness boots it: shots at the monkeys and away
// from them, the end of the attempt and its screen, the best score across a second launch, the
// end screen's ways on, pause and the countdown. The checks read what the player sees (texts,
// screens on or off, the sphere turning) or what the store keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "screens/kontrolaEkrana.hpp"

namespace {

using Cilj = AutoIgrac::Cilj;
using Outcome = harness::Game::Outcome;
using platform::GameObject;

harness::Game::Options Svet(int svet, std::uint64_t seed = 1) {
  harness::Game::Options o;
  o.world = svet;
  o.seed = seed;
  return o;
}

std::string Tekst(harness::Game& game, const std::string& ime) {
  GameObject* o = game.Find(ime);
  if (!o) return "<" + ime + " not on screen>";
  auto* t = o->GetComponent<platform::TextMesh>();
  return t ? t->Text() : "<" + ime + " has no text>";
}

bool Vidljivo(harness::Game& game, const std::string& ime) { return game.Find(ime) != nullptr; }

float UgaoSfere(harness::Game& game) {
  GameObject* s = game.Find("Sfera");
  return s ? s->GetTransform().EulerAngles().z : NAN;
}

// Fires at `cilj`, first sending away from both monkeys any bomb that is loaded (a bomb on a
// monkey loses the attempt, away from them it only costs a point).
void PucajBezBombe(harness::Game& game, Cilj cilj) {
  while (kontrola::aktivnaBomba && !kontrola::krajIgre)
    ASSERT_TRUE(game.FireAt(Cilj::Mimo)) << "bomb sent away";
  ASSERT_TRUE(game.FireAt(cilj));
}

// Steps until the end screen is on; the game time that took, or a negative number.
double DoKrajnjegEkrana(harness::Game& game, double maxSeconds = 5) {
  const double t0 = game.Engine().GameTime();
  if (!game.StepUntil([&] { return Vidljivo(game, "KrajIgreEkran"); }, static_cast<int>(maxSeconds * 60)))
    return -1;
  return game.Engine().GameTime() - t0;
}

// The end screen fills its scores when it starts, in the frame after it was switched on.
void PrvaSlikaKrajnjegEkrana(harness::Game& game) { game.Step(); }

// A player with music and sound on: the switches are written and the game launched again, so
// the scene starts its music.
void SaZvukom(harness::Game& game) {
  kljucevi::Upisi(game.Store(), kljucevi::Music, std::string(kljucevi::kDa));
  kljucevi::Upisi(game.Store(), kljucevi::Sound, std::string(kljucevi::kDa));
  game.Relaunch();
}

// ---- Alternating targets ---------------------------------------------------------------

// In the worlds of alternating targets the arrows show what counts: before the first hit either
// monkey does, so both arrows show; after a hit on one, only the other's.
TEST(AttemptTest, TheTargetArrowsShowEitherMonkeyBeforeTheFirstHitAndThenTheOther) {
  for (const int svet : {7, 8}) {
    SCOPED_TRACE("world " + std::to_string(svet));
    harness::Game game(Svet(svet));
    ASSERT_TRUE(game.ReadyToFire());
    EXPECT_TRUE(Vidljivo(game, "IndikatorGore"));
    EXPECT_TRUE(Vidljivo(game, "IndikatorDole")) << "the lower monkey counts as much for the first hit";
    PucajBezBombe(game, Cilj::Dole);
    game.Step();
    ASSERT_FALSE(kontrola::krajIgre) << "a first hit on the lower monkey counts";
    EXPECT_TRUE(Vidljivo(game, "IndikatorGore")) << "the upper monkey is next";
    EXPECT_FALSE(Vidljivo(game, "IndikatorDole"));
  }
}

// ---- Hits in world 1 -------------------------------------------------------------------

struct PogodakSlucaj {
  const char* ime;
  Cilj cilj;
  bool gore;  // the upper monkey is meant
};

class PogodakUSvetu1 : public ::testing::TestWithParam<PogodakSlucaj> {};

TEST_P(PogodakUSvetu1, AHitLowersTheCounterAndTheScoreAndPlayGoesOn) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.ReadyToFire());
  ASSERT_EQ(Tekst(game, "BrojMetkova"), "30");
  ASSERT_EQ(kontrola::scoreBroj, 30);
  auto* k = game.Find("GamePlay")->GetComponent<kontrola>();
  const int skinGore = k->brojPogodakaMajmunGore;
  const int skinDole = k->brojPogodakaMajmunDole;

  ASSERT_TRUE(game.FireAt(GetParam().cilj));

  EXPECT_EQ(Tekst(game, "BrojMetkova"), "29");
  EXPECT_EQ(kontrola::scoreBroj, 29);
  EXPECT_EQ(k->brojPogodakaMajmunGore, GetParam().gore ? skinGore + 1 : skinGore)
      << "the upper monkey's skin";
  EXPECT_EQ(k->brojPogodakaMajmunDole, GetParam().gore ? skinDole : skinDole + 1)
      << "the lower monkey's skin";
  EXPECT_FALSE(kontrola::krajIgre);
  EXPECT_EQ(game.LastOutcome(), Outcome::Unfinished);
  game.StepSeconds(3);
  EXPECT_FALSE(Vidljivo(game, "KrajIgreEkran"));
  // Play goes on: the next shot is allowed and counts.
  ASSERT_TRUE(game.FireAt(GetParam().cilj));
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "28");
  EXPECT_EQ(kontrola::scoreBroj, 28);
}

INSTANTIATE_TEST_SUITE_P(Majmuni, PogodakUSvetu1,
                         ::testing::Values(PogodakSlucaj{"Gore", Cilj::Gore, true},
                                           PogodakSlucaj{"Dole", Cilj::Dole, false}),
                         [](const auto& p) { return std::string(p.param.ime); });

// ---- A miss ----------------------------------------------------------------------------

TEST(AttemptTest, AShotAwayFromBothLosesAndTheEndScreenOpensTwoGameSecondsLater) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.FireAt(Cilj::Mimo));
  ASSERT_TRUE(kontrola::krajIgre);
  EXPECT_EQ(game.LastOutcome(), Outcome::Lost);
  EXPECT_EQ(game.LogCount("******** Kraj Igre"), 1u);
  EXPECT_EQ(kontrola::scoreBroj, 30) << "a miss costs no point";
  EXPECT_FALSE(Vidljivo(game, "KrajIgreEkran"));

  // FireAt returns in the frame the banana met the boundary.
  const double t0 = game.Engine().GameTime();
  game.StepUntil([&] { return game.Engine().GameTime() - t0 >= 1.95; }, 300);
  EXPECT_FALSE(Vidljivo(game, "KrajIgreEkran")) << "not before two seconds";
  const double rest = DoKrajnjegEkrana(game);
  ASSERT_GE(rest, 0) << "the end screen opened";
  EXPECT_NEAR(game.Engine().GameTime() - t0, 2.0, 1.5 / 60);
  PrvaSlikaKrajnjegEkrana(game);
  EXPECT_TRUE(Vidljivo(game, "IzgubioMajmun"));
  EXPECT_FALSE(Vidljivo(game, "ProsaoNaslov"));
  EXPECT_FALSE(Vidljivo(game, "NextLevelDugme")) << "a lost attempt offers no next world";
  EXPECT_EQ(Tekst(game, "LastScoreTekst"), "0PT");
  EXPECT_EQ(Tekst(game, "HighScoreTekst"), "0PT");
  EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::Svet(2)));
}

TEST(AttemptTest, TheSoundsOfALostAttemptComeInOrder) {
  harness::Game game(Svet(1));
  SaZvukom(game);
  ASSERT_TRUE(game.ReadyToFire());
  const std::size_t start = game.SoundsPlayed().size();
  ASSERT_TRUE(game.FireAt(Cilj::Mimo));
  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  game.StepSeconds(1);
  const auto all = game.SoundsPlayed();
  ASSERT_GE(start, 1u);
  EXPECT_EQ(all.front(), "muzika") << "the music starts with the scene";
  const std::vector<std::string> attempt(all.begin() + static_cast<long>(start), all.end());
  EXPECT_EQ(attempt, (std::vector<std::string>{"ispaljena", "izgubio"}))
      << "the shot, then the lost tune; nothing plays when the end screen opens";
}

// ---- Passing world 1 -------------------------------------------------------------------

TEST(AttemptTest, PassingWorldOneUnlocksWorldTwoTwoSecondsLaterAndTheBestScoreSurvivesARelaunch) {
  harness::Game game(Svet(1, 7));
  ASSERT_EQ(game.PlayAttempt(600), Outcome::Passed);
  EXPECT_EQ(game.LogCount("Prosao Svet - Kraj Igre"), 1u);
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "0");
  const int score = 30 - kontrola::scoreBroj;
  EXPECT_EQ(kontrola::scoreBroj, 0) << "world 1 has only ordinary bananas: thirty hits";

  const double t0 = game.Engine().GameTime();
  game.StepUntil([&] { return game.Engine().GameTime() - t0 >= 1.95; }, 300);
  EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::Svet(2))) << "not before two seconds";
  EXPECT_FALSE(Vidljivo(game, "KrajIgreEkran"));
  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  EXPECT_NEAR(game.Engine().GameTime() - t0, 2.0, 1.5 / 60);
  EXPECT_EQ(game.Store().GetString("Svet2"), "sss");
  PrvaSlikaKrajnjegEkrana(game);
  EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::Svet(3)));

  EXPECT_TRUE(Vidljivo(game, "ProsaoNaslov"));
  EXPECT_FALSE(Vidljivo(game, "IzgubioMajmun"));
  EXPECT_NE(Vidljivo(game, "PobedaMajmuni"), Vidljivo(game, "PobedaBanane")) << "exactly one of the two";
  EXPECT_TRUE(Vidljivo(game, "NextLevelDugme"));
  EXPECT_EQ(Tekst(game, "LastScoreTekst"), std::to_string(score) + "PT");
  EXPECT_EQ(Tekst(game, "HighScoreTekst"), std::to_string(score) + "PT");
  EXPECT_EQ(game.Store().GetInt("ScoreSvet1"), score);

  game.Relaunch();
  EXPECT_EQ(game.Store().GetInt("ScoreSvet1"), score);
  EXPECT_TRUE(kljucevi::Postoji(game.Store(), kljucevi::Svet(2)));
  // The second launch starts world 1 again; a lost attempt there scores 0 and shows the kept best.
  ASSERT_TRUE(game.FireAt(Cilj::Mimo));
  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  PrvaSlikaKrajnjegEkrana(game);
  EXPECT_EQ(Tekst(game, "LastScoreTekst"), "0PT");
  EXPECT_EQ(Tekst(game, "HighScoreTekst"), std::to_string(score) + "PT");
  EXPECT_EQ(game.Store().GetInt("ScoreSvet1"), score) << "a lower score never replaces the best";
}

// ---- The end screen's ways on ----------------------------------------------------------

struct NastavakSlucaj {
  const char* ime;
  bool prodji;        // pass world 1 first (else lose it)
  const char* dugme;  // the end screen's button
  int sledeciSvet;    // the world the play screen opens with
};

class NastavakSaKrajnjegEkrana : public ::testing::TestWithParam<NastavakSlucaj> {};

TEST_P(NastavakSaKrajnjegEkrana, ReloadsStraightIntoThePlayScreenOfTheRightWorld) {
  const NastavakSlucaj& c = GetParam();
  harness::Game game(Svet(1, 7));
  if (c.prodji) {
    ASSERT_EQ(game.PlayAttempt(600), Outcome::Passed);
  } else {
    ASSERT_TRUE(game.FireAt(Cilj::Mimo));
  }
  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  game.StepSeconds(0.4);  // past the end screen's click block
  const std::size_t loadsBefore = game.LogCount("Biram Svet");
  ASSERT_TRUE(game.TapObject(c.dugme));
  ASSERT_TRUE(game.StepUntil([&] { return game.LogCount("Biram Svet") > loadsBefore; }, 30))
      << "a new attempt was set up";
  game.Step();
  EXPECT_TRUE(game.LogContains("Biram Svet " + std::to_string(c.sledeciSvet)));
  EXPECT_EQ(kontrola::KojiSvet, c.sledeciSvet);
  EXPECT_FALSE(Vidljivo(game, "KrajIgreEkran"));
  EXPECT_TRUE(Vidljivo(game, "GamePlay"));
  EXPECT_TRUE(Vidljivo(game, "PauzaDugme"));
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "30");
  EXPECT_EQ(game.Engine().TimeScale(), 1.0f);
  EXPECT_FALSE(kontrola::krajIgre);
  EXPECT_FALSE(kontrola::restart);
  EXPECT_EQ(game.LastOutcome(), Outcome::Unfinished);

  // The new attempt plays: the sphere turns and a shot at a monkey counts.
  const float a = UgaoSfere(game);
  game.Step(10);
  EXPECT_NE(UgaoSfere(game), a);
  PucajBezBombe(game, Cilj::Gore);
  EXPECT_FALSE(kontrola::krajIgre);
  EXPECT_EQ(kontrola::scoreBroj, 29);
}

INSTANTIATE_TEST_SUITE_P(Dugmad, NastavakSaKrajnjegEkrana,
                         ::testing::Values(NastavakSlucaj{"RestartAfterALoss", false, "RestartDugme", 1},
                                           NastavakSlucaj{"RestartAfterAPass", true, "RestartDugme", 1},
                                           NastavakSlucaj{"NextLevel", true, "NextLevelDugme", 2}),
                         [](const auto& p) { return std::string(p.param.ime); });

TEST(AttemptTest, TheNextWorldsMonkeysWalk) {
  harness::Game game(Svet(1, 7));
  ASSERT_EQ(game.PlayAttempt(600), Outcome::Passed);
  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  game.StepSeconds(0.4);
  ASSERT_TRUE(game.TapObject("NextLevelDugme"));
  ASSERT_TRUE(game.ReadyToFire());
  const float gore = game.Find("MajmunGore")->GetTransform().Position().x;
  const float dole = game.Find("MajmunDole")->GetTransform().Position().x;
  game.StepSeconds(0.5);
  EXPECT_NE(game.Find("MajmunGore")->GetTransform().Position().x, gore) << "world 2: the monkeys walk";
  EXPECT_NE(game.Find("MajmunDole")->GetTransform().Position().x, dole);
}

// ---- Pause -----------------------------------------------------------------------------

TEST(AttemptTest, ThePauseButtonFreezesPlayAfterTheOpeningAndResumeBringsItBack) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.ReadyToFire());
  ASSERT_TRUE(game.TapObject("PauzaDugme"));
  EXPECT_TRUE(Vidljivo(game, "PauzaEkran"));
  EXPECT_TRUE(Vidljivo(game, "GamePlay")) << "the pause screen opens over the play screen";
  EXPECT_TRUE(kontrola::pauza);
  EXPECT_EQ(game.Engine().TimeScale(), 1.0f) << "the opening runs at normal speed";
  game.StepSeconds(0.6);
  EXPECT_EQ(game.Engine().TimeScale(), 0.0f);

  // Frozen: the sphere stands and a tap beside the pause panel fires nothing.
  const float a = UgaoSfere(game);
  game.Tap(15, 480);
  game.StepSeconds(1);
  EXPECT_EQ(UgaoSfere(game), a);
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "30");

  ASSERT_TRUE(game.TapObject("ResumeDugme"));
  EXPECT_EQ(game.Engine().TimeScale(), 1.0f);
  EXPECT_FALSE(kontrola::pauza);
  game.StepSeconds(0.6);
  EXPECT_FALSE(Vidljivo(game, "PauzaEkran"));
  EXPECT_TRUE(Vidljivo(game, "GamePlay"));
  EXPECT_NE(UgaoSfere(game), a) << "the sphere turns again";
  ASSERT_TRUE(game.FireAt(Cilj::Dole));
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "29");
  EXPECT_FALSE(kontrola::krajIgre);
}

TEST(AttemptTest, ResumeDuringTheOpeningLeavesPlayRunningNotFrozen) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.ReadyToFire());
  ASSERT_TRUE(game.TapObject("PauzaDugme"));
  game.StepSeconds(0.2);
  ASSERT_TRUE(game.TapObject("ResumeDugme"));
  game.StepSeconds(1.5);
  EXPECT_FALSE(Vidljivo(game, "PauzaEkran"));
  EXPECT_FALSE(kontrola::pauza);
  EXPECT_EQ(game.Engine().TimeScale(), 1.0f);
  const float a = UgaoSfere(game);
  game.Step(10);
  EXPECT_NE(UgaoSfere(game), a);
  ASSERT_TRUE(game.FireAt(Cilj::Gore));
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "29");
}

struct PrekidSlucaj {
  const char* ime;
  void (*prekini)(harness::Game&);
};

class PrekidTokomIgre : public ::testing::TestWithParam<PrekidSlucaj> {};

TEST_P(PrekidTokomIgre, PausesPlay) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.ReadyToFire());
  GetParam().prekini(game);
  EXPECT_TRUE(Vidljivo(game, "PauzaEkran"));
  EXPECT_TRUE(kontrola::pauza);
  game.StepSeconds(0.6);
  EXPECT_EQ(game.Engine().TimeScale(), 0.0f);
  const float a = UgaoSfere(game);
  game.StepSeconds(1);
  EXPECT_EQ(UgaoSfere(game), a);
  // The back key closes the open pause screen; play goes on.
  game.Back();
  game.StepSeconds(0.6);
  EXPECT_FALSE(Vidljivo(game, "PauzaEkran"));
  EXPECT_EQ(game.Engine().TimeScale(), 1.0f);
  ASSERT_TRUE(game.FireAt(Cilj::Gore));
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "29");
}

INSTANTIATE_TEST_SUITE_P(Nacini, PrekidTokomIgre,
                         ::testing::Values(PrekidSlucaj{"BackKey", [](harness::Game& g) { g.Back(); }},
                                           PrekidSlucaj{"Background",
                                                        [](harness::Game& g) {
                                                          g.Background();
                                                          g.Foreground();
                                                        }}),
                         [](const auto& p) { return std::string(p.param.ime); });

// ---- Alternating targets in world 7 ----------------------------------------------------

struct NaizmenicnoSlucaj {
  const char* ime;
  std::vector<Cilj> pogoci;
  bool izgubljen;
};

class NaizmenicnoSvet7 : public ::testing::TestWithParam<NaizmenicnoSlucaj> {};

TEST_P(NaizmenicnoSvet7, OnlyTheSameMonkeyTwiceInARowLoses) {
  const NaizmenicnoSlucaj& c = GetParam();
  harness::Game game(Svet(7, 3));
  ASSERT_TRUE(game.ReadyToFire());
  for (std::size_t i = 0; i < c.pogoci.size(); ++i) {
    const int gore = kontrola::brojacPogodakaMGore;
    const int dole = kontrola::brojacPogodakaMDole;
    const bool naGore = c.pogoci[i] == Cilj::Gore;
    PucajBezBombe(game, c.pogoci[i]);
    if (HasFatalFailure()) return;
    // Which monkey the banana met: its counter of hits in a row went up.
    ASSERT_EQ(naGore ? kontrola::brojacPogodakaMGore : kontrola::brojacPogodakaMDole,
              (naGore ? gore : dole) + 1)
        << "shot " << i << " met the " << (naGore ? "upper" : "lower") << " monkey";
    const bool poslednji = i + 1 == c.pogoci.size();
    if (!poslednji || !c.izgubljen) {
      EXPECT_FALSE(kontrola::krajIgre) << "shot " << i;
      // The indicator shows the other monkey as the next target.
      EXPECT_EQ(Vidljivo(game, "IndikatorDole"), naGore) << "shot " << i;
      EXPECT_EQ(Vidljivo(game, "IndikatorGore"), !naGore) << "shot " << i;
    }
  }
  game.StepSeconds(0.1);
  EXPECT_EQ(game.LastOutcome(), c.izgubljen ? Outcome::Lost : Outcome::Unfinished);
  EXPECT_EQ(kontrola::krajIgre, c.izgubljen);
}

INSTANTIATE_TEST_SUITE_P(
    Redosledi, NaizmenicnoSvet7,
    ::testing::Values(NaizmenicnoSlucaj{"UpperLowerUpperGoesOn", {Cilj::Gore, Cilj::Dole, Cilj::Gore}, false},
                      NaizmenicnoSlucaj{"UpperUpperLoses", {Cilj::Gore, Cilj::Gore}, true}),
    [](const auto& p) { return std::string(p.param.ime); });

// ---- What a miss shows --------------------------------------------------------------

// Where the field shows on a 540 x 960 screen: 10 units high around the sphere.
constexpr float kVidljivoX = 2.8f;
constexpr float kVidljivoY = 5.0f;

TEST(AttemptTest, AMissIsPlainTheMonkeysJeerAMarkShowsWhereItLeftAndTheLostScreenHasATitle) {
  harness::Game game(Svet(1));
  SaZvukom(game);
  ASSERT_TRUE(game.FireAt(Cilj::Mimo));
  ASSERT_TRUE(kontrola::krajIgre);
  // The frame the banana met the boundary: the sound of the miss, and the mark in the field.
  const auto zvuci = game.SoundsPlayed();
  EXPECT_EQ(std::count(zvuci.begin(), zvuci.end(), "izgubio"), 1) << "the miss is heard at once";
  GameObject* znak = game.Find("PromasajZnak");
  ASSERT_NE(znak, nullptr) << "the miss mark shows";
  const platform::Vec3 gde = znak->GetTransform().Position();
  EXPECT_LT(std::abs(gde.x), kVidljivoX - 0.5f);
  EXPECT_LT(std::abs(gde.y), kVidljivoY - 0.5f);
  // Both monkeys jump for it, high enough to be seen.
  GameObject* telo = game.Find("MajmunGore")->FindChild("Telo");
  const float dole = telo->GetTransform().Position().y;
  float najvise = dole;
  for (int i = 0; i < 30; ++i) {
    game.Step();
    najvise = std::max(najvise, telo->GetTransform().Position().y);
  }
  EXPECT_GE(najvise - dole, 0.4f) << "a hop of at least 4 % of the screen's height";
  EXPECT_NE(game.Find("PromasajZnak"), nullptr) << "still there half a second later";

  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  PrvaSlikaKrajnjegEkrana(game);
  EXPECT_EQ(Tekst(game, "IzgubioNaslovTekst"), "Game over!");
  EXPECT_FALSE(Vidljivo(game, "ProsaoNaslov"));
}

TEST(AttemptTest, APassedWorldShowsNoLostTitle) {
  harness::Game game(Svet(1));
  kontrola::scoreBroj = 0;
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("Ekrani") != nullptr; }, 10));
  game.Find("Ekrani")->GetComponent<kontrolaEkrana>()->UpaliNoviEkran(kontrolaEkrana::kProsao);
  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  PrvaSlikaKrajnjegEkrana(game);
  EXPECT_TRUE(Vidljivo(game, "ProsaoNaslov"));
  EXPECT_FALSE(Vidljivo(game, "IzgubioNaslov"));
}

// ---- The counter's label ---------------------------------------------------------------

struct NatpisSlucaj {
  int svet;
  const char* vidljiv;
  const char* tekst;
  const char* skriven;
};
class NatpisBrojaca : public ::testing::TestWithParam<NatpisSlucaj> {};

TEST_P(NatpisBrojaca, SaysWhatTheCounterCounts) {
  harness::Game game(Svet(GetParam().svet));
  ASSERT_TRUE(game.ReadyToFire());
  EXPECT_EQ(Tekst(game, GetParam().vidljiv), GetParam().tekst);
  EXPECT_FALSE(Vidljivo(game, GetParam().skriven));
  EXPECT_FALSE(Vidljivo(game, std::string(GetParam().skriven) + "Senka"));
}

INSTANTIATE_TEST_SUITE_P(Svetovi, NatpisBrojaca,
                         ::testing::Values(NatpisSlucaj{1, "ScoreNatpis", "Bananas", "HiciNatpis"},
                                           NatpisSlucaj{8, "ScoreNatpis", "Bananas", "HiciNatpis"},
                                           NatpisSlucaj{9, "HiciNatpis", "Shots", "ScoreNatpis"}),
                         [](const auto& p) { return "World" + std::to_string(p.param.svet); });

// ---- Bomb shakes -----------------------------------------------------------------------

// Worlds 4 and 5 load bombs often; the player plays on for a minute (their spheres start slowly,
// so a minute holds only some twenty shots). Whenever no shake is running, the camera is where it
// started, untilted.
class TresenjeKamere : public ::testing::TestWithParam<int> {};

TEST_P(TresenjeKamere, AfterEveryBombShakeTheCameraIsBackAtRest) {
  harness::Game game(Svet(GetParam(), 3));
  ASSERT_TRUE(game.ReadyToFire());
  GameObject* kamera = game.Find("Main Camera");
  ASSERT_NE(kamera, nullptr);
  const platform::Vec3 mir = kamera->GetTransform().Position();
  GameObject* tresenje = game.Find("GamePlay")->GetComponent<kontrola>()->shakeCamera;
  ASSERT_NE(tresenje, nullptr);
  game.Player().igraSam = true;
  int tresenja = 0;
  bool treslo = false;
  for (int f = 0; f < 60 * 60 && !kontrola::krajIgre; ++f) {
    game.Step();
    if (tresenje->ActiveSelf()) {
      treslo = true;
      continue;
    }
    if (treslo) ++tresenja;
    treslo = false;
    const platform::Vec3 p = kamera->GetTransform().Position();
    ASSERT_NEAR(platform::Vec3::Distance(p, mir), 0, 1e-5f)
        << "frame " << f << " after " << tresenja << " shakes";
    const platform::Vec3 u = kamera->GetTransform().EulerAngles();
    ASSERT_NEAR(std::min(std::abs(u.z), std::abs(360 - u.z)), 0, 1e-2f) << "frame " << f;
  }
  game.Player().igraSam = false;
  EXPECT_GE(tresenja, 2) << "bombs came and shook the camera";
}

INSTANTIATE_TEST_SUITE_P(SvetoviSaBombama, TresenjeKamere, ::testing::Values(4, 5),
                         [](const auto& p) { return "World" + std::to_string(p.param); });

// ---- The endless world ----------------------------------------------------------------

TEST(AttemptTest, TheEndlessWorldScoresTheShotsThatLandedAndKeepsItsBest) {
  harness::Game game(Svet(9));
  for (int i = 0; i < 3; ++i) PucajBezBombe(game, i % 2 ? Cilj::Dole : Cilj::Gore);
  ASSERT_FALSE(kontrola::krajIgre);
  const int dobrih = -kontrola::scoreBroj;
  EXPECT_GE(dobrih, 3) << "three monkeys hit, and any bomb sent past them";
  ASSERT_TRUE(game.FireAt(Cilj::Mimo));
  ASSERT_GE(DoKrajnjegEkrana(game), 0);
  PrvaSlikaKrajnjegEkrana(game);
  const std::string poeni = std::to_string(dobrih) + "PT";
  EXPECT_EQ(Tekst(game, "LastScoreTekst"), poeni);
  EXPECT_EQ(Tekst(game, "HighScoreTekst"), poeni);
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::ScoreSvet(9)), dobrih) << "the best rose above 0";
}

// ---- The countdown of the timer worlds ----------------------------------------------------

// Every world whose level has the countdown starts it when its tutorial card closes, on the
// first visit as on later ones.
class CountdownAfterTheCard : public ::testing::TestWithParam<int> {};

TEST_P(CountdownAfterTheCard, Shows89AfterTheFirstSecondOfPlayAndEndsAtZero) {
  harness::Game game(Svet(GetParam()));
  ASSERT_TRUE(game.StepUntil([] { return kontrola::upaljenTut; }, 120)) << "a fresh player sees the card";
  ASSERT_TRUE(game.ReadyToFire()) << "the overlay closed";
  EXPECT_TRUE(Vidljivo(game, "Tajmer"));
  EXPECT_EQ(Tekst(game, "TajmerTekst"), "90");
  game.StepSeconds(0.9);
  EXPECT_EQ(Tekst(game, "TajmerTekst"), "90") << "not before a second of play";
  game.StepSeconds(0.2);
  EXPECT_EQ(Tekst(game, "TajmerTekst"), "89");
  game.StepSeconds(1);
  EXPECT_EQ(Tekst(game, "TajmerTekst"), "88");
  game.StepSeconds(88.5);
  EXPECT_EQ(Tekst(game, "TajmerTekst"), "0");
  EXPECT_TRUE(kontrola::krajIgre) << "the world timed out";
}

INSTANTIATE_TEST_SUITE_P(TimerWorlds, CountdownAfterTheCard, ::testing::Values(6, 8),
                         [](const auto& p) { return "World" + std::to_string(p.param); });

}  // namespace
