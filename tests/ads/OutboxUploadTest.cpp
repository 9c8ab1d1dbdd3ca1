// The analytics outbox's uploads against the tests' server on 127.0.0.1: every batch has an id
// that stays with it until it is acknowledged, any 2xx answer delivers it (a long one too), a
// failure waits with a growing back-off instead of posting the same batch at each event, and a
// batch whose answer had not come when the game stopped goes again with its id.
#include <gtest/gtest.h>

#include <fstream>

#include "AdsTestSupport.hpp"
#include "HttpTestServer.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/AnalyticsConsent.hpp"

namespace {

using namespace std::chrono_literals;
namespace analytics = platform::sdk::analytics;

// Plays games against a local HTTP server that records each post, and compares the recorded
// batches with the outbox file and the analytics state. The fixture opens loopback addresses and
// gives consent before a test and takes both back after it, because these settings outlive a test.
// A test sets the server's answer, starts a game, waits for AppPresent, logs events and lets Await
// step frames until the upload has got where the test needs it. The game is a local of the test,
// so it is gone before TearDown and before the server.
class OutboxUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::net::Downloader::AllowLoopbackForTests(true);
    platform::sdk::AnalyticsConsent::SetSource([] { return true; });
    server.Set("/batch", {200, "{}"});
  }
  void TearDown() override {
    platform::net::Downloader::AllowLoopbackForTests(false);
    platform::sdk::AnalyticsConsent::SetSource(nullptr);
  }

  harness::Game::Options Options(double retrySeconds = 30) {
    platform::sdk::StandInSettings settings;
    settings.analyticsUploadAddress = server.Url("/batch");
    settings.analyticsRetrySeconds = retrySeconds;
    return adstest::Services(settings);
  }

  static bool AppPresent() {
    return FirebaseManager::instance && FirebaseManager::instance->IsFirebaseInitialized();
  }

  // An answer over a socket takes real time, so the limit is ten seconds of the steady clock and
  // not a count of frames. The 1 ms sleep leaves the server room to answer, and done is asked once
  // more at the end so that a result from the last step still counts.
  static bool Await(harness::Game& game, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < until) {
      game.Step();
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  // The posted batches, in order: their ids and event names.
  struct Posted {
    std::string id;
    std::vector<std::string> names;
  };
  std::vector<Posted> Batches() const {
    std::vector<Posted> batches;
    for (const auto& r : server.Requests()) {
      if (r.path != "/batch") continue;
      const nlohmann::json body = nlohmann::json::parse(r.body);
      Posted p{body.at("batchId").get<std::string>(), {}};
      for (const auto& e : body.at("events")) p.names.push_back(e.at("name"));
      batches.push_back(std::move(p));
    }
    return batches;
  }

  // Counts one event per line; a file that does not exist gives 0 too.
  static std::size_t OutboxLines(harness::Game& game) {
    std::ifstream in(game.DataDir() / "analytics-outbox.jsonl");
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  harness::HttpTestServer server;
};

TEST_F(OutboxUploadTest, Any2xxAnswerDeliversTheBatchAndItsLinesLeaveTheOutbox) {
  const harness::HttpTestServer::Answer answers[] = {
      {200, "{\"ok\":true,\"echo\":\"" + std::string(10000, 'x') + "\"}"},  // over 4096 bytes
      {202, ""},
      {204, ""},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.status);
    server.Set("/batch", answer);
    // The server outlives the games of this loop and keeps their requests, so the posts are
    // counted from here.
    const std::size_t before = Batches().size();
    harness::Game game(Options());
    ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
    Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
    ASSERT_TRUE(Await(game, [] { return analytics::DumpState()["uploaded"] == 1; }));
    EXPECT_EQ(OutboxLines(game), 0u) << "what was delivered is removed";
    EXPECT_TRUE(analytics::DumpState()["batch"].is_null());
    game.StepSeconds(0.5);
    ASSERT_EQ(Batches().size(), before + 1) << "delivered once, not again";
    EXPECT_EQ(Batches().back().names, std::vector<std::string>{"Usao Prvi Svet"});
    EXPECT_EQ(Batches().back().id.size(), 32u);
  }
}

TEST_F(OutboxUploadTest, AFailedBatchWaitsWithAGrowingBackOffAndKeepsItsIdUntilDelivered) {
  server.Set("/batch", {503, "busy"});
  harness::Game game(Options(0.5));
  ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
  Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
  ASSERT_TRUE(Await(game, [&] { return game.LogContains("is sent again in 0.5 s"); }));
  // Events while it waits do not post it again.
  for (int i = 0; i < 5; ++i) Komunikacija::instance->LogujDogadjaj("Usao Drugi Svet");
  game.StepSeconds(0.25);
  EXPECT_EQ(Batches().size(), 1u);
  // The second 503 doubles the wait from 0.5 s to 1 s. The five events logged meanwhile are not in
  // the repeated post, since a batch keeps the events it was formed with.
  ASSERT_TRUE(Await(game, [&] { return game.LogContains("is sent again in 1 s"); }));
  ASSERT_EQ(Batches().size(), 2u);
  EXPECT_EQ(Batches()[1].id, Batches()[0].id) << "the same batch, under the same id";
  EXPECT_EQ(Batches()[1].names, std::vector<std::string>{"Usao Prvi Svet"});
  game.StepSeconds(0.5);
  EXPECT_EQ(Batches().size(), 2u) << "the second wait is twice the first";

  server.Set("/batch", {200, "{}"});
  // uploaded counts events, not posts: 1 from the first batch and 5 from the next make 6. The
  // server has then seen four posts: two refused, a third that delivers the first batch and a
  // fourth with the rest.
  ASSERT_TRUE(Await(game, [] { return analytics::DumpState()["uploaded"] == 6; }));
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_EQ(batches[2].id, batches[0].id);
  EXPECT_NE(batches[3].id, batches[0].id) << "the next batch has an id of its own";
  EXPECT_EQ(batches[3].names, std::vector<std::string>(5, "Usao Drugi Svet"));
  EXPECT_EQ(analytics::DumpState()["failedUploadsInARow"], 0);
  EXPECT_EQ(OutboxLines(game), 0u);
}

TEST_F(OutboxUploadTest, ABatchWhoseAnswerHadNotComeAtExitGoesAgainUnderItsId) {
  server.Set("/batch", {200, "{}", "application/json", 1000ms});
  harness::Game game(Options());
  ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
  Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
  ASSERT_TRUE(Await(game, [&] { return server.RequestCount("/batch") == 1; }));
  // The case needs a post that the server has received and the game has no answer to; the 1000 ms
  // delay holds that state open until Relaunch.
  ASSERT_TRUE(analytics::UploadInFlight());
  game.Relaunch();

  server.Set("/batch", {200, "{}"});
  ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
  Komunikacija::instance->LogujDogadjaj("Usao Drugi Svet");
  ASSERT_TRUE(Await(game, [] { return analytics::DumpState()["uploaded"] == 2; }));
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[1].id, batches[0].id) << "a repeat the server can drop";
  EXPECT_EQ(batches[1].names, std::vector<std::string>{"Usao Prvi Svet"});
  EXPECT_NE(batches[2].id, batches[0].id);
  EXPECT_EQ(batches[2].names, std::vector<std::string>{"Usao Drugi Svet"});
}

// Consent is asked again before each post: a batch formed under consent does not leave once it
// is withdrawn, and goes when it is given back.
TEST_F(OutboxUploadTest, NothingIsPostedWhileConsentIsWithdrawn) {
  bool consent = true;
  // The lambda reads the local by reference, so a change to consent below is seen the next time it
  // is asked. It replaces the source from SetUp, and TearDown drops it.
  platform::sdk::AnalyticsConsent::SetSource([&consent] { return consent; });
  // The 503 leaves a formed batch waiting for its retry, the state in which consent is then
  // withdrawn.
  server.Set("/batch", {503, ""});
  harness::Game game(Options(0.2));
  ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
  Komunikacija::instance->LogujDogadjaj("Usao Prvi Svet");
  ASSERT_TRUE(Await(game, [&] { return server.RequestCount("/batch") == 1; }));
  consent = false;
  server.Set("/batch", {200, "{}"});
  // Much longer than the first wait of 0.2 s, so a retry has fallen due and the missing consent is
  // what holds it back.
  game.StepSeconds(1.5);
  EXPECT_EQ(server.RequestCount("/batch"), 1u);
  consent = true;
  Komunikacija::instance->LogujDogadjaj("Usao Drugi Svet");
  ASSERT_TRUE(Await(game, [] { return analytics::DumpState()["uploaded"] == 2; }));
}

}  // namespace
