// The ad manager and its interstitial placement on the house-ad stand-in: the preload, the
// answers of ShowAd in every state, the reload after a close, expiry, the interval rule, and the
// house ad's screen with its countdown.
#include <gtest/gtest.h>

#include <memory>
#include "AdsTestSupport.hpp"
#include "ads/InterstitialAdObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/sdk/HouseAd.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/StandIns.hpp"
#include "play/kontrola.hpp"

namespace {

using adstest::Answers;
using State = BaseAd::AdState;
using platform::sdk::ads::HouseAdBridge;

// Held as a std::string, so the tests can append it to log texts with + and use it as the default
// unit of the helpers below.
const std::string kUnit(AdIDs::interstitial);

// A unit without a placement reads as Hiden, so waiting for Loaded or NotLoaded cannot succeed on
// a missing placement. The manager itself must exist: Instance is dereferenced unchecked.
State StateOf(const std::string& unit = kUnit) {
  auto placement = AdsManager::Instance->Placement(unit);
  return placement ? placement->AdCurrentState() : State::Hiden;
}

// Counts load requests, whatever their outcome. The count starts anew with each game: the second
// pass of the hour-old loop expects 2, although the first pass loaded an ad as well.
int Loads() { return platform::sdk::ads::DumpState()["loadsRequested"].get<int>(); }

// The default interval of 0 keeps the interval rule out of tests that are about something else;
// the interval test passes 100 and a unit of its own.
GameAdInfo Interstitial(float timeBetweenAds = 0.0f, std::string unit = kUnit) {
  return GameAdInfo(std::move(unit), GameAdInfo::AdType::Interstitial, timeBetweenAds);
}

// Steps until the game's interstitial is loaded (the house network answers after 1 s).
void UntilLoaded(harness::Game& game, const std::string& unit = kUnit) {
  // 200 steps of 1/64 s are about 3.1 s, which leaves room for the answer after 1 s. A failed
  // ASSERT in here leaves just this helper, so the test that called it runs on and reports its own
  // failures too.
  ASSERT_TRUE(game.StepUntil([&] { return StateOf(unit) == State::Loaded; }, 200)) << "the ad loaded";
}

TEST(AdsManagerTest, TheFirstTenthOfASecondHasNoPlacementThenALoadRunsThatRequestsDoNotRepeat) {
  harness::Game game(adstest::Services());
  Answers answers;
  // Two frames are about 0.03 s, still before the preload at 0.1 s, so the request below meets a
  // manager without any placement.
  game.Step(2);
  ASSERT_NE(AdsManager::Instance, nullptr);
  const GameAdInfo info = Interstitial();
  // No frame is stepped between this call and the expectations, so they prove that a refusal calls
  // back from inside ShowAd.
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  EXPECT_EQ(answers.said, std::vector<bool>{false}) << "answered at once";
  EXPECT_TRUE(
      game.LogContains("AdsManager not found in dictionary, it was either destroyed or load was not called"));
  EXPECT_EQ(AdsManager::Instance->Placement(kUnit), nullptr) << "no load was started";
  EXPECT_TRUE(game.LogContains("GDPR_TAG UserAge--->  19"));

  // With the two frames from before this makes about 0.13 s: past the preload, but far from the
  // network's answer after 1 s. The second request therefore finds a placement that is still
  // loading, and is refused without adding to the load count.
  game.StepSeconds(0.1);
  EXPECT_EQ(StateOf(), State::InProcessOfLoading) << "the preload came 0.1 s after start";
  EXPECT_TRUE(game.LogContains("AdsManager, LoadAd : Interstitial : " + kUnit));
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  EXPECT_EQ(answers.said, (std::vector<bool>{false, false}));
  EXPECT_TRUE(game.LogContains("AdsManager was not loaded, so we couldn't show it: " + kUnit));
  EXPECT_EQ(StateOf(), State::InProcessOfLoading);
  EXPECT_EQ(Loads(), 1) << "the request changed nothing while the load ran";

  UntilLoaded(game);
  game.Step(2);
  EXPECT_TRUE(
      game.LogContains("AdsManager, AdStateChangedClassEvent: Interstitial : " + kUnit + " state: Loaded"));
  EXPECT_TRUE(answers.allOnMain);
}

TEST(AdsManagerTest,
     AnUnknownUnitAnswersFalseAndStartsNoLoadWhileANewDescriptorOfTheSameUnitFindsItsPlacement) {
  harness::Game game(adstest::Services());
  Answers answers;
  UntilLoaded(game);
  // A unit that was not preloaded. Asking twice shows that the first refusal did not quietly
  // create a placement or start a load: the second gets the same answer and the count stays at the
  // preload's 1.
  const GameAdInfo other = Interstitial(0, "ca-app-pub-0000000000000000/0000000000");
  AdsManager::Instance->ShowAd(&other, answers.Callback());
  AdsManager::Instance->ShowAd(&other, answers.Callback());
  EXPECT_EQ(answers.said, (std::vector<bool>{false, false}));
  EXPECT_EQ(AdsManager::Instance->Placement(other.adUnitID), nullptr);
  EXPECT_EQ(Loads(), 1);

  // The preloaded ad was not requested through this object, so finding it shows that the lookup
  // goes by the unit's text and not by the descriptor's identity.
  const GameAdInfo again = Interstitial();  // built anew, same unit
  AdsManager::Instance->ShowAd(&again, answers.Callback());
  game.Step(3);
  EXPECT_EQ(answers.said, (std::vector<bool>{false, false, true}));
  EXPECT_NE(HouseAdBridge::Current(), nullptr);

  // A null descriptor is logged and dropped. The callback is not called, so the three answers from
  // before (false, false, true) stay as they are.
  AdsManager::Instance->ShowAd(nullptr, answers.Callback());
  EXPECT_TRUE(game.LogContains("AdsManager, ShowAd gameAdInfo je null"));
  EXPECT_EQ(answers.said.size(), 3u) << "an empty descriptor gets no answer";
}

TEST(AdsManagerTest, AShownAdOpensTheHouseCardClosesAfterItsCountdownAndTheNextLoadStartsAtOnce) {
  harness::Game game(adstest::Services());
  Answers answers;
  UntilLoaded(game);
  const GameAdInfo info = Interstitial();
  // Noted before the opening because the coordinator's time must move twice: once when the card
  // opens, and again when it closes, which is compared with `opened` below.
  const float before = Komunikacija::vremePrikazaReklame;
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  // The card is up as soon as ShowAd returns, while the state and the callback are checked after
  // three more frames.
  ASSERT_NE(HouseAdBridge::Current(), nullptr) << "the card is up";
  EXPECT_TRUE(platform::Input::SystemScreenUp()) << "the game reads no input under it";
  game.Step(3);
  EXPECT_EQ(StateOf(), State::PresentedToUser);
  EXPECT_EQ(answers.said, std::vector<bool>{true});
  EXPECT_TRUE(answers.allOnMain);
  EXPECT_GT(Komunikacija::vremePrikazaReklame, before) << "the coordinator heard of the opening";
  EXPECT_TRUE(game.LogContains("vremePrikazaReklame2: "));
  // Without the game scene the game offers no world: the card shows the game alone, no button.
  EXPECT_EQ(game.Find("HouseAdWorld"), nullptr);
  EXPECT_EQ(game.Find(platform::sdk::ads::HouseAdScreen::kPlayButtonName), nullptr);

  // Only a few frames have passed since the opening, so the countdown is still running: the back
  // key must leave the card up, and there is no close button to tap yet. The 3 s stepped below
  // bring the button.
  game.Back();
  game.Step(2);
  EXPECT_NE(HouseAdBridge::Current(), nullptr) << "the back key does nothing during the countdown";
  EXPECT_EQ(game.Find(platform::sdk::ads::HouseAdScreen::kCloseButtonName), nullptr);
  game.StepSeconds(3.0);
  ASSERT_NE(game.Find(platform::sdk::ads::HouseAdScreen::kCloseButtonName), nullptr)
      << "the close button shows";
  const float opened = Komunikacija::vremePrikazaReklame;
  ASSERT_TRUE(game.TapObject(platform::sdk::ads::HouseAdScreen::kCloseButtonName));
  game.Step(3);
  EXPECT_EQ(HouseAdBridge::Current(), nullptr);
  EXPECT_FALSE(platform::Input::SystemScreenUp());
  EXPECT_GT(Komunikacija::vremePrikazaReklame, opened) << "and of the closing";
  // Closing runs through Closed and Destroyed and then asks for a new ad without any ShowAd or
  // LoadAd from the game, which takes the count from 1 to 2.
  EXPECT_EQ(StateOf(), State::InProcessOfLoading) << "the next ad is on its way";
  EXPECT_TRUE(game.LogContains("state: Closed"));
  EXPECT_TRUE(game.LogContains("state: Destroyed"));
  EXPECT_EQ(Loads(), 2);
  EXPECT_EQ(answers.said, std::vector<bool>{true}) << "closing calls no shown-callback";

  // A second round with the same descriptor shows that the replacement ad can be shown like the
  // first, and that each successful show adds exactly one answer.
  UntilLoaded(game);
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  game.Step(3);
  EXPECT_EQ(answers.said, (std::vector<bool>{true, true}));
}

TEST(AdsManagerTest, WithoutFillTheLoadFailsAndOnlyTheNextShowRequestLoadsAgain) {
  platform::sdk::StandInSettings noAds;
  noAds.noAds = true;
  harness::Game game(adstest::Services(noAds));
  Answers answers;
  // Instance is tested first because StateOf dereferences it, and the condition may be asked
  // before the manager exists.
  ASSERT_TRUE(game.StepUntil([] { return AdsManager::Instance && StateOf() == State::NotLoaded; }, 200));
  // Five seconds are several times the network's answer time, so a retry that started by itself
  // would show up as a second load.
  game.StepSeconds(5);
  EXPECT_EQ(Loads(), 1) << "no retry by itself";
  const GameAdInfo info = Interstitial();
  // On a failed placement a show request does two things: it answers false at once and starts a
  // new load. That load has had no frame to be answered in, so noFill is still 1 while the load
  // count is 2.
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  EXPECT_EQ(answers.said, std::vector<bool>{false});
  EXPECT_EQ(StateOf(), State::InProcessOfLoading);
  EXPECT_EQ(Loads(), 2);
  EXPECT_EQ(platform::sdk::ads::DumpState()["noFill"].get<int>(), 1);
}

TEST(AdsManagerTest, AnAdThatFailsToShowAnswersFalseOnTheMainThreadAndIsNotReloaded) {
  platform::sdk::StandInSettings failing;
  failing.interstitialFailsToShow = true;
  harness::Game game(adstest::Services(failing));
  Answers answers;
  UntilLoaded(game);
  const GameAdInfo info = Interstitial();
  // Here the load succeeds and the showing fails, so ShowAd cannot refuse at once as it does for
  // an ad that is not loaded. The false arrives within the next frames.
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  EXPECT_TRUE(answers.said.empty()) << "the answer comes later, from the SDK";
  game.Step(3);
  EXPECT_EQ(answers.said, std::vector<bool>{false});
  EXPECT_TRUE(answers.allOnMain);
  // The placement ends in Closed, as after a player's close, but no new load follows: the count
  // stays at the preload's 1.
  EXPECT_EQ(StateOf(), State::Closed);
  EXPECT_EQ(Loads(), 1);
}

TEST(AdsManagerTest, AnHourOldAdIsStillShownButALoadReplacesIt) {
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show ? "show" : "load");
    harness::Game::Options o = adstest::Services();
    // Half-second frames keep the wait short: an hour is 7,200 frames instead of 230,400 at the
    // usual 1/64 s.
    o.frameTime = 0.5;
    harness::Game game(o);
    Answers answers;
    UntilLoaded(game);
    // One second beyond the expiry time, so the ad is past the limit and not exactly on it.
    game.StepSeconds(BaseAd::AdExpirationTime + 1);
    const GameAdInfo info = Interstitial();
    if (show) {
      AdsManager::Instance->ShowAd(&info, answers.Callback());
      game.Step(2);
      EXPECT_EQ(answers.said, std::vector<bool>{true});
    } else {
      // Cleared so that the Destroyed line expected below can come from this load alone.
      platform::Log::Clear();
      // For an expired ad LoadAd discards the loaded one and requests another, so the state goes
      // from Loaded back to loading and the count from 1 to 2. ShowAd, in the other pass, does not
      // look at the age.
      AdsManager::Instance->LoadAd(&info);
      game.Step(1);
      EXPECT_EQ(StateOf(), State::InProcessOfLoading);
      EXPECT_TRUE(game.LogContains("state: Destroyed")) << "the old ad was discarded";
      EXPECT_EQ(Loads(), 2);
    }
  }
}

TEST(AdsManagerTest, TheIntervalRuleRefusesAnEarlyShowWithoutAnyAnswer) {
  harness::Game game(adstest::Services());
  Answers answers;
  // A unit of its own, loaded by hand, keeps the preloaded interstitial out of this test.
  const GameAdInfo slow = Interstitial(100.0f, "ca-app-pub-1111111111111111/2222222222");
  game.Step(1);
  AdsManager::Instance->LoadAd(&slow);
  UntilLoaded(game, slow.adUnitID);
  AdsManager::Instance->ShowAd(&slow, answers.Callback());
  game.Step(2);
  ASSERT_EQ(answers.said, std::vector<bool>{true}) << "the first show always passes";
  // Closed through the bridge, without waiting for the countdown, so very little of the 100 s
  // interval has passed when the second show is asked for.
  HouseAdBridge::Current()->Close();
  game.Step(2);
  AdsManager::Instance->LoadAd(&slow);
  UntilLoaded(game, slow.adUnitID);
  // The second show comes a second or so after the first, far below 100 s. The refusal is a log
  // line and nothing else: unlike a missing or unloaded ad it does not call back with false, so a
  // caller waiting for an answer gets none. The ad stays Loaded for a later request.
  AdsManager::Instance->ShowAd(&slow, answers.Callback());
  game.Step(5);
  EXPECT_TRUE(game.LogContains("Ad wont show, timeBetweenAds is less than: 100"));
  EXPECT_EQ(answers.said, std::vector<bool>{true}) << "no answer at all";
  EXPECT_EQ(StateOf(slow.adUnitID), State::Loaded);
  EXPECT_EQ(HouseAdBridge::Current(), nullptr);
}

TEST(AdsManagerTest, DestroyAllAdsLeavesNoPlacementSoShowAnswersFalse) {
  harness::Game game(adstest::Services());
  Answers answers;
  UntilLoaded(game);
  AdsManager::Instance->DestroyAllAds();
  EXPECT_TRUE(AdsManager::Instance->_allGameAds->empty());
  platform::Log::Clear();
  const GameAdInfo info = Interstitial();
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  EXPECT_EQ(answers.said, std::vector<bool>{false});
  EXPECT_TRUE(game.LogContains("AdsManager not found in dictionary"));
  // It carries the interstitial's own unit, so it is the descriptor's type that keeps LoadAd from
  // creating a placement.
  const GameAdInfo banner(kUnit, GameAdInfo::AdType::RegularBanner, 0);
  AdsManager::Instance->LoadAd(&banner);
  EXPECT_EQ(AdsManager::Instance->Placement(kUnit), nullptr) << "a banner has no placement in this game";
}

TEST(AdsManagerTest, DestroyingTheShownAdTakesTheCardDownAndGivesTheInputBackAtOnceWithoutAClose) {
  harness::Game game(adstest::Services());
  Answers answers;
  UntilLoaded(game);
  const GameAdInfo info = Interstitial();
  AdsManager::Instance->ShowAd(&info, answers.Callback());
  game.Step(3);
  ASSERT_NE(HouseAdBridge::Current(), nullptr);
  ASSERT_TRUE(platform::Input::SystemScreenUp());
  // No frame is stepped before the two checks that follow: the input and the current card must be
  // given up inside this call, while the card's scene object goes later.
  AdsManager::Instance->DestroyAllAds();
  EXPECT_FALSE(platform::Input::SystemScreenUp()) << "in the same frame, before the card is gone";
  EXPECT_EQ(HouseAdBridge::Current(), nullptr);
  // Another system screen comes up before the card is gone: the card's hold, given back already,
  // is not given back again when the card goes at the end of the frame.
  platform::Input::SystemScreenShown();
  game.Step(3);
  EXPECT_EQ(game.Find(platform::sdk::ads::HouseAdScreen::kObjectName), nullptr);
  EXPECT_TRUE(platform::Input::SystemScreenUp()) << "the other screen still holds the input";
  // Gives back the hold this test took itself, so that it does not stay behind.
  platform::Input::SystemScreenHidden();
  EXPECT_FALSE(game.LogContains("house ad: closed by the player"));
  EXPECT_FALSE(game.LogContains("state: Closed"));
}

TEST(AdsManagerTest, TheCoordinatorsRequestShowsTheHouseAdAndItsThirtySecondRuleCountsFromTheClose) {
  harness::Game game(adstest::Services());
  UntilLoaded(game);
  Komunikacija::instance->Reklame("GameOver");
  game.Step(3);
  ASSERT_NE(HouseAdBridge::Current(), nullptr);
  EXPECT_TRUE(game.LogContains("Prikazana Interstitial Reklama"));
  // Past the countdown, so this time the back key closes the card.
  game.StepSeconds(3.1);
  game.Back();
  game.Step(3);
  ASSERT_EQ(HouseAdBridge::Current(), nullptr) << "the back key closed it";
  // Loading the next ad takes about a second, so the request below has an ad ready and can only be
  // refused by the 30 s rule.
  UntilLoaded(game);
  platform::Log::Clear();
  Komunikacija::instance->Reklame("GameOver");
  EXPECT_TRUE(game.LogContains("Zabranjen poziv reklame 30 sek"));
  // Checked without a step, since a granted request has its card up when ShowAd returns.
  EXPECT_EQ(HouseAdBridge::Current(), nullptr);
  // Together with the second or so of loading this is more than 30 s after the close, so the same
  // request now passes.
  game.StepSeconds(30);
  Komunikacija::instance->Reklame("GameOver");
  game.Step(2);
  EXPECT_NE(HouseAdBridge::Current(), nullptr);
  const nlohmann::json dump = platform::sdk::PlatformDump::Dump();
  EXPECT_EQ(dump["ads"]["placements"][kUnit]["state"], "PresentedToUser");
  EXPECT_EQ(dump["ads"]["placements"][kUnit]["type"], "Interstitial");
}

// A player closing a house ad over a running attempt: the close button lies over the pause
// button, and neither the tap nor the back key that closes the card reaches the game. The card
// paused the attempt; the closing leaves the pause screen up (the back key does not resume it),
// and once the player resumes, the next tap fires.
TEST(AdsManagerTest, ClosingTheHouseCardOverAnAttemptNeitherPausesTheGameNorFires) {
  for (const bool tipkom : {false, true}) {
    SCOPED_TRACE(tipkom ? "closed with the back key" : "closed with a tap on its close button");
    harness::Game::Options o;
    o.world = 1;
    harness::Game game(o);
    ASSERT_TRUE(game.ReadyToFire());
    const int metaka = game.Engine().Find("GamePlay")->GetComponent<kontrola>()->brojMetkova;
    // Built directly instead of through the manager, so no placement, interval or 30 s rule has a
    // say in whether the card opens over the attempt.
    auto ad = std::make_shared<platform::sdk::ads::InterstitialAd>("house-ad-test", 1);
    ad->Show();
    ASSERT_NE(HouseAdBridge::Current(), nullptr);
    ASSERT_TRUE(game.StepUntil(
        [&game] { return game.Find(platform::sdk::ads::HouseAdScreen::kCloseButtonName) != nullptr; },
        60 * 10));
    if (tipkom) {
      game.Back();
    } else {
      ASSERT_TRUE(game.TapObject(platform::sdk::ads::HouseAdScreen::kCloseButtonName));
    }
    game.Step(3);
    EXPECT_EQ(HouseAdBridge::Current(), nullptr);
    EXPECT_NE(game.Find("PauzaEkran"), nullptr);
    // Compared with the count taken before the card opened: a tap that leaked through to the game
    // would have changed it.
    EXPECT_EQ(game.Engine().Find("GamePlay")->GetComponent<kontrola>()->brojMetkova, metaka)
        << "the closing tap fired no shot";
    game.StepSeconds(1);
    // The attempt stays paused until this tap. The checks after it cover both parts of the pause,
    // the flag and the time scale, and then a real shot, as a flag alone would not prove that
    // input reaches the game again.
    ASSERT_TRUE(game.TapObject("ResumeDugme"));
    game.StepSeconds(1);
    EXPECT_FALSE(kontrola::pauza);
    EXPECT_GT(platform::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(game.FireAt(AutoIgrac::Cilj::Najbolji)) << "a shot can be fired after the close";
    EXPECT_EQ(game.Find("PauzaEkran"), nullptr);
  }
}

}  // namespace
