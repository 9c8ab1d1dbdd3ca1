// The demo mode as `bananorbit --headless --autoplay --world 1` runs it: one process plays every
// world in turn and then the endless world again and again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.hpp"
#include "platform/core/Time.hpp"
#include "platform/sdk/StandIns.hpp"
#include "play/kontrola.hpp"

namespace {

// Worlds 1 to 8 once each, then attempt after attempt of world 9. Late in the endless world, with
// every rule unlocked, the aiming player used to find no shot that passed all its checks and
// stopped firing for good while the game went on (monkeys walking, taps still accepted): the
// run stalled after two attempts of world 9.
TEST(DemoRun, OneProcessPlaysEveryWorldAndTheEndlessWorldKeepsEnding) {
  harness::Game::Options o;
  o.seed = 7;
  o.world = 1;
  o.autoplay = true;
  harness::Game game(o);
  constexpr int kPokusajaSveta9 = 6;
  constexpr double kNajviseSekundi = 8000;
  auto krajeviSveta9 = [&game] {
    int n = 0;
    bool u9 = false;
    for (const auto& line : game.LogLines()) {
      if (line.text.rfind("Biram Svet ", 0) == 0) u9 = line.text == "Biram Svet 9";
      if (u9 && line.text.find("Kraj Igre") != std::string::npos) ++n;
    }
    return n;
  };
  bool stigao = false;
  for (int sekunda = 0; sekunda < kNajviseSekundi && !stigao; ++sekunda) {
    game.StepSeconds(1);
    stigao = krajeviSveta9() >= kPokusajaSveta9;
  }
  std::vector<std::string> svetovi;
  for (const auto& line : game.LogLines()) {
    if (line.text.rfind("Biram Svet ", 0) == 0 && (svetovi.empty() || svetovi.back() != line.text)) {
      svetovi.push_back(line.text);
    }
  }
  EXPECT_TRUE(stigao) << krajeviSveta9() << " attempts of world 9 ended in " << kNajviseSekundi
                      << " s; the last shot count was " << game.Player().ispaljeno;
  const std::vector<std::string> redom = {"Biram Svet 1", "Biram Svet 2", "Biram Svet 3",
                                          "Biram Svet 4", "Biram Svet 5", "Biram Svet 6",
                                          "Biram Svet 7", "Biram Svet 8", "Biram Svet 9"};
  EXPECT_EQ(svetovi, redom) << "every world passed at the first try, then world 9 only";
  EXPECT_TRUE(game.Store().HasKey("Svet9")) << "world 8 was passed";
}

// `bananorbit --autoplay` on a first start: the demo answers the year-of-birth question with an
// adult's year, declines consent where the form is shown, goes on past the loading scene into
// the first world, and plays on past the sign-in window and the house advertisement after world
// 1 into world 2. The demo used to tap a window's close button once more in the frame that
// closed it (the window is destroyed only at the end of that frame): the second tap reached the
// game once the window was gone, as a stray shot under the sign-in window's button and as a tap
// on the pause button under the advertisement's close button, which left the game paused.
TEST(DemoRun, AFirstStartIsPlayedThroughTheYearQuestionTheConsentFormAndTheFirstHouseAd) {
  harness::Game::Options o;
  o.seed = 3;
  o.autoplay = true;
  o.consentFlow = true;
  o.standIns.consentRegion = "eea";
  harness::Game game(o);
  const bool uSvetu = game.StepUntil([&game] { return game.LogContains("Biram Svet 1"); }, 60 * 120);
  EXPECT_TRUE(uSvetu) << "the demo did not reach world 1 in two minutes";
  EXPECT_TRUE(game.LogContains("GDPR_TAG UserAgeChoosen---> 18"));
  const nlohmann::json consent = platform::sdk::PlatformDump::Dump()["consent"];
  EXPECT_EQ(consent["status"], "Obtained") << consent.dump();

  // World 2 passed: the demo played on after the house advertisement that followed world 1.
  const bool prosaoSvet2 =
      game.StepUntil([&game] { return game.LogContains("Prosao Drugi Svet"); }, 60 * 300);
  EXPECT_TRUE(game.LogContains("house ad: closed by the player")) << "no house ad was shown and closed";
  EXPECT_TRUE(prosaoSvet2) << "world 2 was not passed in five minutes after world 1; time scale "
                           << platform::Time::TimeScale() << ", pause screen "
                           << (game.Find("PauzaEkran") != nullptr ? "up" : "not up");
  EXPECT_EQ(game.Find("PauzaEkran"), nullptr);
  EXPECT_GT(platform::Time::TimeScale(), 0.0f);
  // No stray shot lost the first attempt, which starts under the sign-in window.
  std::string prviKraj;
  for (const auto& line : game.LogLines()) {
    if (line.text.find("Kraj Igre") != std::string::npos) {
      prviKraj = line.text;
      break;
    }
  }
  EXPECT_NE(prviKraj.find("Prosao Svet"), std::string::npos) << "the first attempt ended: " << prviKraj;
}

}  // namespace
