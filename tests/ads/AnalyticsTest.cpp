// The analytics manager's start-up chain on the analytics stand-in, the pending queue, the
// outbox and its uploads, and remote configuration against the tests' server on 127.0.0.1.
#include <gtest/gtest.h>

#include <fstream>

#include "AdsTestSupport.hpp"
#include "HttpTestServer.hpp"
#include "consent/GDPRController.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/AnalyticsConsent.hpp"
#include "play/kontrola.hpp"
#include "screens/kontrolaEkrana.hpp"

namespace {

using namespace std::chrono_literals;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::net::Downloader::AllowLoopbackForTests(true); }
  void TearDown() override {
    platform::net::Downloader::AllowLoopbackForTests(false);
    // The source is static as well. Left in place, one test's consent would carry over into
    // another, and the upload test relies on starting with no source at all.
    platform::sdk::AnalyticsConsent::SetSource(nullptr);
  }

  // False while the manager does not exist yet, so it can be handed to StepUntil from the very
  // first frame.
  static bool AppPresent() {
    return FirebaseManager::instance && FirebaseManager::instance->IsFirebaseInitialized();
  }

  // The events of the outbox file, by name.
  static std::vector<std::string> Outbox(harness::Game& game) {
    std::vector<std::string> names;
    // One JSON object per line, in the order written. A file that does not exist gives an empty
    // list, just like an empty one; a line that is not valid JSON throws and fails the test.
    std::ifstream in(game.DataDir() / "analytics-outbox.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
  }

  // The frame in which a line was first written, -1 if never.
  static std::int64_t FrameOf(harness::Game& game, const std::string& text) {
    for (const auto& line : game.LogLines()) {
      // The whole line must match, unlike LogContains, so a longer line that merely includes the
      // text is not taken for it.
      if (line.text == text) return line.frame;
    }
    return -1;
  }

  // Steps (with time for the real network) until `done`, at most 10 s of wall time.
  static bool Await(harness::Game& game, const std::function<bool()>& done) {
    // Wall time, because the server answers in real time while game frames pass as fast as they
    // are stepped. The 1 ms sleep gives the network a chance to work between frames.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < until) {
      game.Step();
      std::this_thread::sleep_for(1ms);
    }
    // Asked once more, so a condition met by the very last step still counts.
    return done();
  }

  // As a member it outlives the games, which are local to the test bodies, so a game that is
  // shutting down still has its server.
  harness::HttpTestServer server;
};

TEST_F(AnalyticsTest, EachStartUpStepTakesAFrameOfItsOwnAndAnUnreachableConfigurationKeepsTheDefault) {
  // Consent is given, so the empty outbox further down means that the queued event was not sent,
  // and not that it was dropped for want of consent.
  platform::sdk::AnalyticsConsent::SetSource([] { return true; });
  harness::Game game(adstest::Services());
  ASSERT_TRUE(game.StepUntil([] { return Komunikacija::instance != nullptr; }, 5));
  FirebaseManager::instance->LogEvent("Usao Prvi Svet");
  EXPECT_EQ(FirebaseManager::instance->PendingEvents(), std::deque<std::string>{"Usao Prvi Svet"})
      << "logged before the app is there: queued, not sent";
  ASSERT_TRUE(game.StepUntil([&] { return game.LogContains("Fetch failed for unknown reason"); }, 120));
  const std::int64_t init = FrameOf(game, "FireBase InitializeFirebase");
  const std::int64_t fetch = FrameOf(game, "Fetching data...");
  // A missing line gives -1, which any fetch frame would exceed. Without this check the comparison
  // below could pass although the app was never taken.
  ASSERT_GE(init, 0);
  EXPECT_GT(fetch, init) << "the frame that takes the app does not also fetch";
  EXPECT_TRUE(game.LogContains("Fetch encountered an error."));
  // One more second in which a failed fetch could still go on to apply values; it must not, and
  // the default stays in force.
  game.StepSeconds(1);
  EXPECT_FALSE(game.LogContains("FetchRemoteConfigData..."));
  EXPECT_TRUE(Komunikacija::revoke_consent_settings_required)
      << "without a remote answer the settings keep the way back to the consent form";
  EXPECT_TRUE(Outbox(game).empty()) << "the queued event was never sent";
  EXPECT_EQ(platform::sdk::analytics::RemoteConfig::ValuesInForce(),
            (nlohmann::json{{"revoke_consent_settings_required", true}}));

  // With the app present the event goes straight to the outbox. The list holds this event alone,
  // so sending it does not flush the one queued before.
  FirebaseManager::instance->LogEvent("Usao Drugi Svet");
  EXPECT_TRUE(game.LogContains("event logged on firebase--->Usao Drugi Svet"));
  EXPECT_EQ(Outbox(game), std::vector<std::string>{"Usao Drugi Svet"});
}

TEST_F(AnalyticsTest, MissingDependenciesLeaveNoAppSoEventsQueueAndRevenueEventsAreSkipped) {
  platform::sdk::StandInSettings missing;
  missing.analyticsDependenciesMissing = true;
  harness::Game game(adstest::Services(missing));
  game.StepSeconds(1);
  // The count must be exactly 2, because both the manager and crash reporting check the
  // dependencies for themselves.
  EXPECT_EQ(game.LogCount("Could not resolve all Firebase dependencies: UnavailableMissing"), 2u)
      << "the manager's check and crash reporting's";
  EXPECT_FALSE(game.LogContains("FireBase InitializeFirebase"));
  // Without an app the two kinds of event part ways: one logged through the coordinator waits in
  // the queue, while the revenue event below is skipped altogether. The user property still writes
  // its log line, so that line is no sign that anything was sent.
  Komunikacija::instance->LogujDogadjaj("Usao Treci Svet");
  EXPECT_EQ(FirebaseManager::instance->PendingEvents().size(), 1u);
  EventLoggingController::instance->LogEventForCurrentSessionEarnings(0.5f);
  EventLoggingController::instance->SetUserProperty("total_rev_property", "0.5");
  EXPECT_TRUE(
      game.LogContains("EventLoggingController --> SetUserProperty on Firebase total_rev_property  -  0.5"));
  EXPECT_FALSE(game.LogContains("Logging event on Firebase ltv_total"));
  EXPECT_TRUE(Outbox(game).empty());
}

TEST_F(AnalyticsTest, LifetimeEarningsOfAnUnderAgePlayerAreNeitherStoredNorSent) {
  // Even a consent source that says yes lets nothing of a child's through.
  platform::sdk::AnalyticsConsent::SetSource([] { return true; });
  // One age on each side of the limit of 13.
  for (const int age : {10, 30}) {
    SCOPED_TRACE(age);
    harness::Game game(adstest::Services());
    game.Store().SetInt("userAgePrefsKey", age);
    // Without an app nothing can be sent, but an adult's total is stored all the same, so the
    // amount is not lost: the later 0.5 brings it to 0.75.
    FirebaseManager::instance->LogUserTotalEarnings(0.25);  // before the app is there
    if (age < 13) {
      EXPECT_FALSE(game.Store().HasKey("TotalEarningsPrefsKey"));
    } else {
      EXPECT_FLOAT_EQ(game.Store().GetFloat("TotalEarningsPrefsKey"), 0.25f)
          << "stored without an app";
    }
    ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
    FirebaseManager::instance->LogUserTotalEarnings(0.5);
    // The adult's two events both come from the second call, the first having come before the app
    // was there. For the child neither call writes any.
    EXPECT_EQ(Outbox(game).size(), age < 13 ? 0u : 2u);
    if (age < 13) {
      // Nor any other event of the game's, nor the revenue property.
      Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
      // Raised as an event and not called directly, so this covers the path through the earnings
      // controller, which for an adult could set the revenue property.
      UserEarningsController::addNewUserEarningsEvent.Raise(0.3f, true);
      EXPECT_TRUE(Outbox(game).empty());
      EXPECT_TRUE(FirebaseManager::instance->PendingEvents().empty()) << "not queued either";
      EXPECT_TRUE(platform::sdk::analytics::DumpState()["userProperties"].empty());
    }
    if (age >= 13) {
      EXPECT_EQ(Outbox(game), (std::vector<std::string>{"ltv_total_full", "ltv_total"}));
      EXPECT_TRUE(game.LogContains("TestTresHold ----> totalUserEarnings ---> 0.75"));
    }
  }
}

TEST_F(AnalyticsTest, RemoteDocumentsAreTypeCheckedAndFailuresKeepTheDefault) {
  struct Case {
    const char* name;
    harness::HttpTestServer::Answer answer;
    bool expected;
    const char* line;
  };
  // Each case has the log line that tells when its fetch is settled. The default is true, so a
  // wrongly accepted document is easiest to see when it carries false: the deeply nested one does,
  // and is otherwise valid JSON, its 100 brackets all closed. A wrong type or an absent key is no
  // failed fetch: the document is taken and the default stays for that key.
  const Case cases[] = {
      {"true",
       {200, R"({"revoke_consent_settings_required": true, "other": 1})"},
       true,
       "FetchRemoteConfigData...True True"},
      {"false closes it",
       {200, R"({"revoke_consent_settings_required": false})"},
       false,
       "FetchRemoteConfigData...False False"},
      {"wrong type",
       {200, R"({"revoke_consent_settings_required": "no"})"},
       true,
       "FetchRemoteConfigData...True True"},
      {"key absent", {200, R"({"other": 1})"}, true, "FetchRemoteConfigData...True True"},
      {"not an object", {200, "[false]"}, true, "Fetch failed for unknown reason"},
      {"server error", {500, "{}"}, true, "Fetch failed for unknown reason"},
      {"huge", {200, "{\"x\":\"" + std::string(40000, 'x') + "\"}"}, true, "Fetch failed for unknown reason"},
      {"nested too deep",
       {200, "{\"revoke_consent_settings_required\": false, \"x\": " + std::string(100, '[') +
                 std::string(100, ']') + "}"},
       true,
       "Fetch failed for unknown reason"},
      {"failing", {200, "", "text/plain", 0ms, true}, true, "Fetch failed for unknown reason"},
      {"throttled", {429, "{}"}, true, "Fetch throttled until "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A path per case, made from its index (the first is /config/0), so the request count below
    // belongs to this case alone. The loop variable must stay a reference into the array for the
    // subtraction to work.
    const std::string path = std::string("/config/") + std::to_string(&c - cases);
    server.Set(path, c.answer);
    platform::sdk::StandInSettings settings;
    settings.remoteConfigAddress = server.Url(path);
    harness::Game game(adstest::Services(settings));
    ASSERT_TRUE(Await(game, [&] { return game.LogContains(c.line); })) << c.line;
    // A few frames more, in which a repeated request would show up in the count. One request is
    // expected even after a 500 or a 429.
    game.Step(3);
    EXPECT_EQ(Komunikacija::revoke_consent_settings_required, c.expected);
    EXPECT_EQ(server.RequestCount(path), 1u);
  }
}

TEST_F(AnalyticsTest, TheOutboxIsUploadedOnlyToAConfiguredAddressAndWithConsent) {
  server.Set("/batch", {200, "{}"});
  {
    // Nothing has answered for the player yet: the default is "not consented".
    platform::sdk::StandInSettings settings;
    // No source has been set in this test so far, so an address alone must not be enough for an
    // upload.
    settings.analyticsUploadAddress = server.Url("/batch");
    harness::Game game(adstest::Services(settings));
    ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
    EXPECT_FALSE(platform::sdk::AnalyticsConsent::Granted());
    Komunikacija::instance->LogujDogadjaj("Usao Peti Svet");
    game.StepSeconds(0.5);
    EXPECT_EQ(server.RequestCount("/batch"), 0u);
  }
  for (const bool consent : {false, true}) {
    SCOPED_TRACE(consent);
    // Captured by value: the source stays installed after this pass of the loop has ended, until
    // the next pass or TearDown replaces it.
    platform::sdk::AnalyticsConsent::SetSource([consent] { return consent; });
    platform::sdk::StandInSettings settings;
    settings.analyticsUploadAddress = server.Url("/batch");
    harness::Game game(adstest::Services(settings));
    // Waits for the app, as events logged before it would be queued and the outbox empty for the
    // wrong reason.
    ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
    Komunikacija::instance->LogujDogadjaj("Usao Peti Svet");
    Komunikacija::instance->LogujDogadjaj("Prosao Peti Svet");
    if (!consent) {
      EXPECT_TRUE(Outbox(game).empty()) << "nothing recorded without consent is kept";
      game.StepSeconds(0.5);
      EXPECT_EQ(server.RequestCount("/batch"), 0u) << "nothing leaves without consent";
      continue;
    }
    ASSERT_TRUE(Await(game, [] { return platform::sdk::analytics::DumpState()["uploaded"] == 2; }));
    std::string posted;
    // The bodies are joined because the two events may arrive in one upload or in two; the test
    // does not depend on how they are grouped.
    for (const auto& r : server.Requests()) posted += r.body;
    EXPECT_NE(posted.find("Usao Peti Svet"), std::string::npos);
    EXPECT_NE(posted.find("Prosao Peti Svet"), std::string::npos);
  }
}

// The whole game: world entered and passed events reach the outbox (world 9 sends no passed
// event), and the consent button shows once the remote value is true and a form is available.
TEST_F(AnalyticsTest, InTheGameWorldEventsReachTheOutboxAndTheRemoteSwitchShowsTheConsentButton) {
  platform::sdk::AnalyticsConsent::SetSource([] { return true; });
  server.Set("/config", {200, R"({"revoke_consent_settings_required": true})"});
  // The default options start the whole game instead of the services scene, so the events come
  // from the real screens.
  harness::Game::Options o;
  o.standIns.remoteConfigAddress = server.Url("/config");
  harness::Game game(o);
  ASSERT_TRUE(game.ContinueFromLoading());
  ASSERT_TRUE(Await(game, [] { return Komunikacija::revoke_consent_settings_required; }));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("StartDugme1Svet") != nullptr; }, 300));
  ASSERT_TRUE(game.TapObject("StartDugme1Svet"));
  game.Step(5);
  auto* ekrani = game.Find("Ekrani")->GetComponent<kontrolaEkrana>();
  // The world is set by hand and the passed step called directly, so no world has to be played.
  // World 1 adds its passed event to the entered one from the tap; world 9 adds nothing, which
  // leaves two.
  kontrola::KojiSvet = 1;
  ekrani->ProsaoSvet1();
  kontrola::KojiSvet = 9;
  ekrani->ProsaoSvet1();
  const auto outbox = Outbox(game);
  EXPECT_EQ(outbox, (std::vector<std::string>{"Usao Prvi Svet", "Prosao Prvi Svet"}));

  // Stands in for a form that was found. The button needs this as well as the remote value, so it
  // is set before the screen is opened.
  GDPRController::isFormAvailable = true;
  ekrani->UpaliEkran(4);
  game.Step(2);
  EXPECT_NE(game.Find("ConsentDugme"), nullptr) << "the settings screen offers the consent form";
  const nlohmann::json dump = platform::sdk::PlatformDump::Dump();
  EXPECT_EQ(dump["analytics"]["remoteValues"]["revoke_consent_settings_required"], true);
  EXPECT_TRUE(dump["analytics"]["events"].contains("Usao Prvi Svet"));
  EXPECT_TRUE(dump.contains("sessions"));
  EXPECT_TRUE(dump.contains("crashes"));
  EXPECT_TRUE(dump.contains("ads"));
}

}  // namespace
