// The first scene, driven through the game harness as every scenario test will drive the game.
#include <gtest/gtest.h>

#include "Harness.hpp"
#include "ProbnaScena.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "scenes/BuildTable.hpp"

namespace {

// The trial scene is no longer part of the game's build table; these tests boot it through a
// table of their own.
harness::Game::Options Proba(std::uint64_t seed = 1) {
  harness::Game::Options o;
  o.seed = seed;
  o.buildTable = scenes::RegisterProbnaBuildTable;
  return o;
}

TEST(FirstSceneTest, TheGameBootsThroughStartUpAndLoadingIntoTheGameScene) {
  harness::Game game(Proba());
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 0);
  game.Step(2);
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 2);
  EXPECT_NE(game.Find("Sfera"), nullptr);
  EXPECT_EQ(game.Find("Prolaz"), nullptr);
  game.Step();
  EXPECT_FALSE(game.Video().ItemsOf("Sfera").empty()) << "the sphere is drawn";
}

TEST(FirstSceneTest, TappingTheButtonClicksOnceAndPlaysItsSound) {
  harness::Game game(Proba());
  game.Step(3);
  ASSERT_TRUE(game.TapObject("StartDugme"));
  EXPECT_EQ(game.LogCount("Klik na StartDugme"), 1u);
  EXPECT_EQ(game.SoundsPlayed(), std::vector<std::string>{"klik"});
  // A press on the button released elsewhere is no click, nor is a tap beside it.
  const auto at = platform::ButtonScreenPosition(*game.Find("StartDugme"));
  ASSERT_TRUE(at.has_value());
  game.Press(at->x, at->y);
  game.Release(10, 10);
  game.Tap(10, 10);
  EXPECT_EQ(game.LogCount("Klik na StartDugme"), 1u);
  auto* ekran = game.Find("Ekran")->GetComponent<scenes::ProbniEkran>();
  EXPECT_EQ(ekran->Klikova(), 1);
}

TEST(FirstSceneTest, TheBoxTouchesEachWallOncePerCrossing) {
  harness::Game game(Proba());
  game.Step(3);
  auto* kutija = game.Find("Kutija")->GetComponent<scenes::KretanjeKutije>();
  game.StepSeconds(0.5);
  EXPECT_EQ(kutija->Dodira(), 0);
  game.StepSeconds(0.3);  // the right wall is met about 0.62 s in
  EXPECT_EQ(kutija->Dodira(), 1);
  EXPECT_EQ(game.LogCount("Kutija dodirnula ZidDesno"), 1u);
  game.StepSeconds(1.2);  // and the left one about 1.23 s later
  EXPECT_EQ(kutija->Dodira(), 2);
  EXPECT_EQ(game.LogCount("Kutija dodirnula ZidLevo"), 1u);
}

TEST(FirstSceneTest, BackKeyAndBackgroundReachTheGame) {
  harness::Game game(Proba());
  game.Step(3);
  game.Back();
  EXPECT_EQ(game.LogCount("Nazad"), 1u);
  game.Background();
  EXPECT_TRUE(game.Engine().ApplicationPaused());
  game.Foreground();
  EXPECT_FALSE(game.Engine().ApplicationPaused());
}

TEST(FirstSceneTest, TheSameSeedAndInputRepeatExactly) {
  auto run = [] {
    harness::Game game(Proba(99));
    game.Step(3);
    game.TapObject("StartDugme");
    game.StepSeconds(2);
    return game.Find("Kutija")->GetTransform().Position();
  };
  EXPECT_EQ(run(), run());
}

TEST(FirstSceneTest, ARelaunchKeepsWhatTheStoreHolds) {
  harness::Game game(Proba());
  game.Step(3);
  game.Store().SetInt("ScoreSvet1", 12);
  game.Step();
  game.Relaunch();
  EXPECT_EQ(game.Store().GetInt("ScoreSvet1"), 12);
  EXPECT_EQ(game.Engine().FrameCount(), 0);
}

}  // namespace
