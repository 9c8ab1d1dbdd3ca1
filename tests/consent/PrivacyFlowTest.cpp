// What the player's consent lets out of the machine, through the whole game with its consent
// flow and the tests' upload server on 127.0.0.1: a child's analytics never, in the EEA or out
// of it; events recorded under a refusal never, even once the choice becomes yes; and the choice
// can be changed from the settings in a build with no remote configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Harness.hpp"
#include "HttpTestServer.hpp"
#include "ads/EventLoggingController.hpp"
#include "ads/FirebaseManager.hpp"
#include "ads/UserEarningsController.hpp"
#include "consent/GDPRController.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/AnalyticsConsent.hpp"
#include "platform/sdk/ConsentFormView.hpp"
#include "platform/sdk/ConsentPlatform.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/Komunikacija.hpp"

namespace {

using namespace std::chrono_literals;
namespace analytics = platform::sdk::analytics;
using platform::sdk::ConsentPlatform;

class PrivacyFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::net::Downloader::AllowLoopbackForTests(true);
    server.Set("/batch", {200, "{}"});
  }
  void TearDown() override { platform::net::Downloader::AllowLoopbackForTests(false); }

  harness::Game::Options Start(const std::string& region) {
    harness::Game::Options o;
    o.consentFlow = true;
    o.calendarYear = 2025;
    o.standIns.consentRegion = region;
    o.standIns.analyticsUploadAddress = server.Url("/batch");
    o.standIns.analyticsRetrySeconds = 0.2;
    // No sign-in window over the settings screen.
    o.standIns.gameServicesUnavailable = true;
    return o;
  }

  static bool FormShown() { return platform::sdk::ConsentFormView::Open() != nullptr; }
  static bool AppPresent() {
    return FirebaseManager::instance && FirebaseManager::instance->IsFirebaseInitialized();
  }

  // From the start-up scene (where the form may come) into the game, with analytics usable.
  static void IntoTheGame(harness::Game& game) {
    ASSERT_TRUE(game.ContinueFromLoading());
    game.Step(5);
    ASSERT_TRUE(AppPresent());
  }

  static bool Await(harness::Game& game, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < until) {
      game.Step();
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  // Every event name posted to the server.
  std::vector<std::string> PostedNames() const {
    std::vector<std::string> names;
    for (const auto& r : server.Requests()) {
      const nlohmann::json body = nlohmann::json::parse(r.body);
      for (const auto& e : body.at("events")) names.push_back(e.at("name"));
    }
    return names;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Opens the settings screen and taps its consent button; false when there is none.
  static bool OpenTheFormFromTheSettings(harness::Game& game) {
    game.Find("Ekrani")->GetComponent<kontrolaEkrana>()->UpaliEkran(4);
    game.Step(2);
    if (game.Find("ConsentDugme") == nullptr || !game.TapObject("ConsentDugme")) return false;
    return game.StepUntil(&FormShown, 120);
  }

  harness::HttpTestServer server;
};

TEST_F(PrivacyFlowTest, AChildsAnalyticsNeverLeaveAndNothingOfThemIsKept) {
  for (const char* region : {"eea", "other"}) {
    SCOPED_TRACE(region);
    harness::Game game(Start(region));
    game.Store().SetInt("userAgePrefsKey", 10);
    IntoTheGame(game);
    ASSERT_EQ(ConsentPlatform::Dump()["status"], "NotRequired");
    EXPECT_FALSE(platform::sdk::AnalyticsConsent::Granted()) << "not asked is not consent";
    Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
    UserEarningsController::addNewUserEarningsEvent.Raise(0.3f, true);
    // The platform holds on its own, whatever the game's layer asks of it.
    analytics::LogEvent("Usao Drugi Svet");
    analytics::SetUserProperty("total_rev_property", "0.3");
    game.StepSeconds(1);
    EXPECT_EQ(server.RequestCount("/batch"), 0u);
    EXPECT_EQ(ReadFile(game.DataDir() / "analytics-outbox.jsonl"), "");
    EXPECT_EQ(ReadFile(game.DataDir() / "analytics.json").find("total_rev_property"), std::string::npos);
    EXPECT_TRUE(analytics::DumpState()["userProperties"].empty());
    EXPECT_TRUE(ConsentPlatform::UnderAge());
  }
}

// A player who had said yes and is now recorded under age is not consented once the next
// start's request (tagged under age) is answered, though the platform still holds the old yes.
TEST_F(PrivacyFlowTest, AnOlderYesDoesNotHoldForAPlayerNowTaggedUnderAge) {
  harness::Game game(Start("eea"));
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(game.StepUntil(&FormShown, 900));
  ASSERT_TRUE(game.TapObject("ConsentButton"));
  IntoTheGame(game);
  ASSERT_TRUE(platform::sdk::AnalyticsConsent::Granted());
  game.Store().SetInt("userAgePrefsKey", 10);
  game.Store().Save();
  game.Relaunch();
  game.Step(1);
  EXPECT_EQ(ConsentPlatform::Dump()["choices"]["analytics"], true);
  IntoTheGame(game);
  EXPECT_FALSE(platform::sdk::AnalyticsConsent::Granted());
  analytics::LogEvent("Usao Prvi Svet");
  game.StepSeconds(1);
  EXPECT_EQ(server.RequestCount("/batch"), 0u);
}

// The EEA player refuses, plays, then says yes from the settings (offered with no remote
// configuration at all), then withdraws again: only what was recorded between yes and no leaves.
TEST_F(PrivacyFlowTest, OnlyEventsRecordedUnderConsentLeaveAndTheChoiceCanBeChangedInTheSettings) {
  harness::Game game(Start("eea"));
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(game.StepUntil(&FormShown, 900));
  ASSERT_TRUE(game.TapObject("DoNotConsentButton"));
  IntoTheGame(game);
  Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
  Komunikacija::instance->LogujDogadjaj("Prosao Prvi Svet");
  game.StepSeconds(0.5);
  EXPECT_EQ(server.RequestCount("/batch"), 0u);

  ASSERT_TRUE(OpenTheFormFromTheSettings(game)) << "the settings offer the form without a remote value";
  ASSERT_TRUE(game.TapObject("ConsentButton"));
  game.Step(3);
  ASSERT_TRUE(platform::sdk::AnalyticsConsent::Granted());
  Komunikacija::instance->LogujDogadjaj("Usao Drugi Svet");
  ASSERT_TRUE(Await(game, [] { return analytics::DumpState()["uploaded"] == 1; }));
  EXPECT_EQ(PostedNames(), std::vector<std::string>{"Usao Drugi Svet"}) << "nothing from the refusal";

  ASSERT_TRUE(OpenTheFormFromTheSettings(game));
  ASSERT_TRUE(game.TapObject("DoNotConsentButton"));
  game.Step(3);
  EXPECT_FALSE(platform::sdk::AnalyticsConsent::Granted());
  Komunikacija::instance->LogujDogadjaj("Usao Treci Svet");
  game.StepSeconds(0.5);
  EXPECT_EQ(PostedNames(), std::vector<std::string>{"Usao Drugi Svet"});
  EXPECT_EQ(analytics::DumpState()["eventsNotRecordedWithoutConsent"].size(), 3u)
      << "shown for this run only: both refused worlds and the third";
}

// Withdrawing deletes what waits: events recorded under the yes that could not be sent yet (the
// server was failing), the damaged lines set aside and the user properties. Given back later,
// consent lets out only what is recorded from then on.
TEST_F(PrivacyFlowTest, WithdrawingConsentDeletesWhatWaitsSoItNeverLeavesLater) {
  server.Set("/batch", {503, ""});
  // One failed try, then a wait longer than the test: no upload is under way at the withdrawal.
  harness::Game::Options o = Start("eea");
  o.standIns.analyticsRetrySeconds = 600;
  harness::Game game(o);
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(game.StepUntil(&FormShown, 900));
  ASSERT_TRUE(game.TapObject("ConsentButton"));
  IntoTheGame(game);
  Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
  Komunikacija::instance->LogujDogadjaj("Prosao Prvi Svet");
  analytics::SetUserProperty("total_rev_property", "0.3");
  std::ofstream(game.DataDir() / "analytics-outbox.damaged.jsonl") << "{\"seq\":9,\"name\":\"Usao\n";
  ASSERT_TRUE(Await(game, [&] { return server.RequestCount("/batch") == 1 && !analytics::UploadInFlight(); }));
  ASSERT_EQ(analytics::DumpState()["outboxWaiting"], 2);

  ASSERT_TRUE(OpenTheFormFromTheSettings(game));
  ASSERT_TRUE(game.TapObject("DoNotConsentButton"));
  game.Step(3);
  EXPECT_EQ(ReadFile(game.DataDir() / "analytics-outbox.jsonl"), "");
  EXPECT_FALSE(std::filesystem::exists(game.DataDir() / "analytics-outbox.damaged.jsonl"));
  EXPECT_EQ(ReadFile(game.DataDir() / "analytics.json").find("total_rev_property"), std::string::npos);
  EXPECT_EQ(analytics::DumpState()["outboxWaiting"], 0);
  EXPECT_TRUE(analytics::DumpState()["batch"].is_null());

  server.Set("/batch", {200, "{}"});
  ASSERT_TRUE(OpenTheFormFromTheSettings(game));
  ASSERT_TRUE(game.TapObject("ConsentButton"));
  game.Step(3);
  ASSERT_TRUE(platform::sdk::AnalyticsConsent::Granted());
  // What the failures' wait was for is gone: the new event goes at once.
  Komunikacija::instance->LogujDogadjaj("Usao Drugi Svet");
  ASSERT_TRUE(Await(game, [] { return analytics::DumpState()["uploaded"] == 1; }));
  game.StepSeconds(1);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const nlohmann::json last = nlohmann::json::parse(requests.back().body);
  ASSERT_EQ(last["events"].size(), 1u);
  EXPECT_EQ(last["events"][0]["name"], "Usao Drugi Svet");
  EXPECT_TRUE(last["userProperties"].empty());
  EXPECT_EQ(analytics::DumpState()["uploaded"], 1) << "nothing of before the withdrawal was delivered";
}

// The remote switch still closes the way back when it says false.
TEST_F(PrivacyFlowTest, ARemoteFalseHidesTheSettingsConsentButton) {
  server.Set("/config", {200, R"({"revoke_consent_settings_required": false})"});
  harness::Game::Options o = Start("eea");
  o.standIns.remoteConfigAddress = server.Url("/config");
  harness::Game game(o);
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(game.StepUntil(&FormShown, 900));
  ASSERT_TRUE(game.TapObject("DoNotConsentButton"));
  IntoTheGame(game);
  ASSERT_TRUE(Await(game, [&] { return game.LogContains("FetchRemoteConfigData...False False"); }));
  ASSERT_TRUE(GDPRController::isFormAvailable);
  EXPECT_FALSE(OpenTheFormFromTheSettings(game));
}

}  // namespace
