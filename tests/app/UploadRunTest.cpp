// The real binary, headless, with its config.json pointing the analytics uploads, the remote
// configuration and the exchange rates at the tests' own https server on 127.0.0.1, which the
// game trusts only through "network"."extraCertificateAuthorities". What may leave and when is
// seen on the server's side.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HttpTestServer.hpp"
#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/store/Store.hpp"

namespace {

using harness::HttpTestServer;
using harness::RunProcess;
using harness::TempDir;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kRates = R"({"base":"EUR","rates":{"USD":1.25,"GBP":0.85,"JPY":160.5}})";

// Into world 1 from the map (its "Usao Prvi Svet" event), then a few seconds more.
constexpr const char* kEnterWorldOne =
    "at 0.1 await NastaviDugme\n"
    "at 0.2 tap-object NastaviDugme\n"
    "at 0.3 await StartDugme1Svet\n"
    "at 0.6 tap-object StartDugme1Svet\n"
    "at 0.7 await IgrajSvetDugme\n"
    "at 1.0 tap-object IgrajSvetDugme\n"
    "at 4.0 quit\n";

// A first launch in the EEA: the form's button `choice`, then into world 1.
std::string FirstLaunch(const std::string& choice) {
  return "at 0.1 await " + choice + "\nat 0.3 tap-object " + choice +
         "\n"
         "at 0.4 await NastaviDugme\n"
         "at 0.5 tap-object NastaviDugme\n"
         "at 0.6 await StartDugme1Svet\n"
         "at 0.9 tap-object StartDugme1Svet\n"
         "at 1.0 await IgrajSvetDugme\n"
         "at 1.3 tap-object IgrajSvetDugme\n"
         "at 4.0 quit\n";
}

// A later launch: the consent form from the settings, the button `choice`, the settings closed;
// then into world 1 when `play`.
std::string ChangeTheChoice(const std::string& choice, bool play) {
  std::string script =
      "at 0.1 await NastaviDugme\n"
      "at 0.2 tap-object NastaviDugme\n"
      "at 0.3 await SettingsDugme\n"
      "at 0.6 tap-object SettingsDugme\n"
      "at 0.7 await ConsentDugme\n"
      "at 1.0 tap-object ConsentDugme\n"
      "at 1.1 await " + choice + "\nat 1.4 tap-object " + choice +
      "\n"
      "at 1.5 await xDugmeSettings\n"
      "at 1.8 tap-object xDugmeSettings\n";
  if (play) {
    script +=
        "at 1.9 await StartDugme1Svet\n"
        "at 2.2 tap-object StartDugme1Svet\n"
        "at 2.3 await IgrajSvetDugme\n"
        "at 2.6 tap-object IgrajSvetDugme\n";
  }
  return script + "at 5.0 quit\n";
}

class UploadRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Set("/config", {200, R"({"revoke_consent_settings_required": true})"});
    server.Set("/latest.json", {200, kRates});
    server.Set("/batch", {200, "{}"});
  }

  // A copy of the game's assets whose config.json sends everything to the server; the file of
  // authorities is named only when `trust`.
  std::filesystem::path Assets(bool trust, double retrySeconds = 30) {
    const std::filesystem::path assets = dir.Path() / "assets";
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets);
    for (const auto& entry : std::filesystem::directory_iterator(ASSETS_DIR)) {
      if (entry.path().filename() == "config.json") continue;
      std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
    }
    nlohmann::json config = nlohmann::json::parse(Read(std::string(ASSETS_DIR) + "/config.json"));
    config["analytics"]["uploadAddress"] = server.Url("/batch");
    config["analytics"]["remoteConfigAddress"] = server.Url("/config");
    config["analytics"]["uploadRetrySeconds"] = retrySeconds;
    config["revenue"]["currencyRatesAddress"] = server.Url("/latest.json");
    if (trust) {
      std::ofstream(dir.Path() / "authority.pem") << server.AuthorityPem();
      config["network"]["extraCertificateAuthorities"] = (dir.Path() / "authority.pem").string();
    }
    std::ofstream(assets / "config.json") << config.dump(2);
    return assets;
  }

  void StoreAnAge(int age) {
    auto store = platform::Store::Open(data);
    store->SetInt("userAgePrefsKey", age);
    store->Save();
  }

  struct Run {
    harness::ProcessResult process;
    std::string log;
    nlohmann::json store;
    nlohmann::json platform;
  };
  // Runs the binary on `script` (at most 20 s of game time) and reads what it left.
  Run Play(const std::filesystem::path& assets, const std::string& script, const std::string& region,
           const std::vector<std::string>& environment = {}) {
    static int runs = 0;
    const std::string n = std::to_string(++runs);
    const auto scriptFile = dir.Path() / ("run" + n + ".script");
    const auto logFile = dir.Path() / ("run" + n + ".log");
    std::ofstream(scriptFile) << script;
    Run run;
    run.process = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "20", "--seed", "5", "--script",
                              scriptFile.string(), "--assets", assets.string(), "--consent-region", region,
                              "--dump-store", "--dump-platform", "--data-dir", data.string(), "--log-file",
                              logFile.string()},
                             environment);
    run.log = Read(logFile);
    const std::string& out = run.process.out;
    const std::size_t lastLine = out.size() > 2 ? out.rfind('\n', out.size() - 2) : std::string::npos;
    if (run.process.exitStatus == 0 && lastLine != std::string::npos) {
      run.store = nlohmann::json::parse(out.substr(0, lastLine), nullptr, false);
      run.platform = nlohmann::json::parse(out.substr(lastLine + 1), nullptr, false);
    }
    return run;
  }

  // The posted batches in order: their ids and event names.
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

  std::size_t OutboxLines() const {
    std::ifstream in(data / "analytics-outbox.jsonl");
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  TempDir dir;
  std::filesystem::path data = dir.Path() / "data";
  HttpTestServer server{HttpTestServer::Tls{}};
};

// With the authority trusted, the upload, the remote value and the rates all arrive over https
// (an answer of 202 with a long body is a delivery); without it, not one request reaches the
// server and the event waits in the outbox.
TEST_F(UploadRunTest, EveryDownloadAndUploadGoesOnlyToAServerTheGameTrusts) {
  server.Set("/batch", {202, "{\"echo\":\"" + std::string(6000, 'x') + "\"}"});
  StoreAnAge(30);
  {
    SCOPED_TRACE("only the system's authorities");
    const Run run = Play(Assets(false), kEnterWorldOne, "other");
    ASSERT_EQ(run.process.exitStatus, 0) << run.process.err;
    EXPECT_NE(run.log.find("event logged on firebase--->Usao Prvi Svet"), std::string::npos);
    EXPECT_TRUE(server.Requests().empty()) << "no request passed the handshake";
    EXPECT_NE(run.log.find("SSL certificate problem"), std::string::npos) << run.log;
    EXPECT_EQ(run.platform["analytics"]["outboxWaiting"], 1);
    EXPECT_EQ(run.log.find("FetchRemoteConfigData..."), std::string::npos);
    EXPECT_EQ(run.log.find("exchange rates refreshed"), std::string::npos);
  }
  std::filesystem::remove_all(data);
  StoreAnAge(30);
  {
    SCOPED_TRACE("the tests' authority trusted");
    const Run run = Play(Assets(true), kEnterWorldOne, "other");
    ASSERT_EQ(run.process.exitStatus, 0) << run.process.err;
    EXPECT_NE(run.log.find("downloads trust the certificate authorities of"), std::string::npos);
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u) << run.log;
    EXPECT_TRUE(std::regex_match(batches[0].id, std::regex("[0-9a-f]{32}"))) << batches[0].id;
    EXPECT_EQ(batches[0].names, std::vector<std::string>{"Usao Prvi Svet"});
    EXPECT_EQ(run.platform["analytics"]["uploaded"], 1);
    EXPECT_EQ(OutboxLines(), 0u) << "what was delivered is removed";
    EXPECT_NE(run.log.find("FetchRemoteConfigData...True True"), std::string::npos) << run.log;
    EXPECT_EQ(run.store["json_currency_prefs_key"]["value"], kRates);
    EXPECT_NE(run.log.find("exchange rates refreshed"), std::string::npos);
  }
  const Run again = Play(Assets(true), "at 2.0 quit\n", "other");
  ASSERT_EQ(again.process.exitStatus, 0) << again.process.err;
  EXPECT_EQ(Batches().size(), 1u) << "delivered once, never again";
}

// A downloaded rates document that would turn every amount to nothing is refused, and the
// refusal leaves the refresh due, so a sound document is taken at a later start.
TEST_F(UploadRunTest, AnUnsoundRatesDocumentIsRefusedAndASoundOneTakenLater) {
  server.Set("/latest.json", {200, R"({"rates":{"USD":1e-50,"GBP":0.85}})"});
  StoreAnAge(30);
  const auto assets = Assets(true);
  const Run refused = Play(assets, "at 2.0 quit\n", "other");
  ASSERT_EQ(refused.process.exitStatus, 0) << refused.process.err;
  EXPECT_EQ(server.RequestCount("/latest.json"), 1u);
  EXPECT_NE(refused.log.find("the downloaded exchange rates are refused"), std::string::npos) << refused.log;
  EXPECT_FALSE(refused.store.contains("currency_fetch_success_time_prefs_key"));
  EXPECT_TRUE(!refused.store.contains("json_currency_prefs_key") ||
              refused.store["json_currency_prefs_key"]["value"].get<std::string>().find("1e-50") == std::string::npos);

  server.Set("/latest.json", {200, kRates});
  const Run taken = Play(assets, "at 2.0 quit\n", "other");
  ASSERT_EQ(taken.process.exitStatus, 0) << taken.process.err;
  EXPECT_EQ(server.RequestCount("/latest.json"), 2u);
  EXPECT_EQ(taken.store["json_currency_prefs_key"]["value"], kRates);
  EXPECT_TRUE(taken.store.contains("currency_fetch_success_time_prefs_key"));
}

// Under 13, in the EEA or out of it, the game logs its events as ever, and nothing of them is
// kept or sent.
TEST_F(UploadRunTest, AChildsAnalyticsNeverLeaveTheMachine) {
  const auto assets = Assets(true);
  for (const char* region : {"eea", "other"}) {
    SCOPED_TRACE(region);
    std::filesystem::remove_all(data);
    StoreAnAge(10);
    const Run run = Play(assets, kEnterWorldOne, region);
    ASSERT_EQ(run.process.exitStatus, 0) << run.process.err;
    EXPECT_NE(run.log.find("Komunikacija : LogujDogadjaj Usao Prvi Svet"), std::string::npos) << run.log;
    EXPECT_EQ(run.platform["consent"]["status"], "NotRequired");
    EXPECT_EQ(server.RequestCount("/batch"), 0u);
    EXPECT_EQ(OutboxLines(), 0u);
    EXPECT_TRUE(run.platform["analytics"]["events"].empty());
    EXPECT_TRUE(run.platform["analytics"]["userProperties"].empty());
  }
}

// Do not consent, play; later Consent from the settings, play again: only the second world
// entry leaves, though both were logged by the game.
TEST_F(UploadRunTest, EventsOfARefusalAreNeverSentOnceTheChoiceBecomesYes) {
  StoreAnAge(30);
  const auto assets = Assets(true);
  const Run refused = Play(assets, FirstLaunch("DoNotConsentButton"), "eea");
  ASSERT_EQ(refused.process.exitStatus, 0) << refused.process.err;
  EXPECT_NE(refused.log.find("event logged on firebase--->Usao Prvi Svet"), std::string::npos) << refused.log;
  EXPECT_EQ(refused.platform["consent"]["choices"]["analytics"], false);
  EXPECT_EQ(server.RequestCount("/batch"), 0u);
  EXPECT_EQ(OutboxLines(), 0u) << "nothing of a refusal is kept to be sent";

  const Run consented = Play(assets, ChangeTheChoice("ConsentButton", true), "eea");
  ASSERT_EQ(consented.process.exitStatus, 0) << consented.process.err;
  EXPECT_EQ(consented.platform["consent"]["choices"]["analytics"], true) << consented.log;
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 1u) << consented.log;
  EXPECT_EQ(batches[0].names, std::vector<std::string>{"Usao Prvi Svet"}) << "the second entry only";
  EXPECT_EQ(consented.platform["analytics"]["uploaded"], 1);
}

// Consent, play while the server fails (the event waits); a later launch withdraws from the
// settings, which deletes what waits; consent given again at the launch after lets out only what
// is played from then on.
TEST_F(UploadRunTest, WithdrawingDeletesWhatWaitsSoConsentGivenAgainSendsNothingOfIt) {
  server.Set("/batch", {503, "busy"});
  StoreAnAge(30);
  const auto assets = Assets(true);
  const Run consented = Play(assets, FirstLaunch("ConsentButton"), "eea");
  ASSERT_EQ(consented.process.exitStatus, 0) << consented.process.err;
  ASSERT_EQ(OutboxLines(), 1u) << consented.log;
  ASSERT_GE(server.RequestCount("/batch"), 1u);

  const Run withdrawn = Play(assets, ChangeTheChoice("DoNotConsentButton", false), "eea");
  ASSERT_EQ(withdrawn.process.exitStatus, 0) << withdrawn.process.err;
  EXPECT_EQ(withdrawn.platform["consent"]["choices"]["analytics"], false) << withdrawn.log;
  EXPECT_EQ(OutboxLines(), 0u);
  EXPECT_EQ(withdrawn.platform["analytics"]["outboxWaiting"], 0);
  EXPECT_NE(withdrawn.log.find("consent withdrawn; the events waiting to be sent and the user properties are deleted"),
            std::string::npos);
  // Tried again at the start, while the choice was still yes.
  const std::size_t tries = server.RequestCount("/batch");

  server.Set("/batch", {200, "{}"});
  const Run again = Play(assets, ChangeTheChoice("ConsentButton", true), "eea");
  ASSERT_EQ(again.process.exitStatus, 0) << again.process.err;
  EXPECT_EQ(again.platform["consent"]["choices"]["analytics"], true) << again.log;
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), tries + 1);
  EXPECT_EQ(batches.back().names, std::vector<std::string>{"Usao Prvi Svet"})
      << "this launch's entry only, nothing recorded before the withdrawal";
  EXPECT_EQ(again.platform["analytics"]["uploaded"], 1);
}

// A failing server: the batch waits 0.5 s, then 1 s, then 2 s, always under one id, and is
// delivered under that id at the next start.
TEST_F(UploadRunTest, AFailedUploadBacksOffAndGoesAgainUnderItsIdAtTheNextStart) {
  server.Set("/batch", {503, "busy"});
  StoreAnAge(30);
  const Run failing = Play(Assets(true, 0.5), kEnterWorldOne, "other");
  ASSERT_EQ(failing.process.exitStatus, 0) << failing.process.err;
  for (const char* wait : {"0.5 s", "1 s", "2 s"}) {
    EXPECT_NE(failing.log.find(std::string("it stays in the outbox and is sent again in ") + wait),
              std::string::npos)
        << wait;
  }
  const auto tries = Batches();
  ASSERT_GE(tries.size(), 3u);
  EXPECT_LE(tries.size(), 4u) << "about three seconds of back-off, not a post per frame";
  for (const Posted& p : tries) EXPECT_EQ(p.id, tries[0].id);
  EXPECT_EQ(OutboxLines(), 1u);

  server.Set("/batch", {200, "{}"});
  const Run delivered = Play(Assets(true, 0.5), "at 2.0 quit\n", "other");
  ASSERT_EQ(delivered.process.exitStatus, 0) << delivered.process.err;
  const auto all = Batches();
  ASSERT_EQ(all.size(), tries.size() + 1) << delivered.log;
  EXPECT_EQ(all.back().id, tries[0].id) << "a repeat the server can drop";
  EXPECT_EQ(all.back().names, std::vector<std::string>{"Usao Prvi Svet"});
  EXPECT_EQ(OutboxLines(), 0u);
}

// A file replaced by a rename is on the disk only once its folder is synced: the outbox (cut
// after a delivered batch) and analytics.json (the batch formed, then delivered) are each
// followed, in the thread that renamed them, by a sync of the data folder before anything else
// that thread renames or syncs.
TEST_F(UploadRunTest, EveryRenameOfTheAnalyticsFilesIsFollowedBySyncingTheirFolder) {
  StoreAnAge(30);
  const auto journal = dir.Path() / "journal.txt";
  // The sanitizers' runtime must come first among the libraries unless told otherwise.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanBefore = asan != nullptr ? asan : "";
  ::setenv("ASAN_OPTIONS", (asanBefore + ":verify_asan_link_order=0").c_str(), 1);
  const Run run = Play(Assets(true), kEnterWorldOne, "other",
                       {std::string("LD_PRELOAD=") + FILE_JOURNAL_LIBRARY, "BANANORBIT_FILE_JOURNAL=" + journal.string()});
  if (asan != nullptr) {
    ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
  } else {
    ::unsetenv("ASAN_OPTIONS");
  }
  ASSERT_EQ(run.process.exitStatus, 0) << run.process.err;
  ASSERT_EQ(run.platform["analytics"]["uploaded"], 1) << run.log;

  const std::string folder = std::filesystem::canonical(data).string();
  std::map<std::string, std::string> waiting;  // thread -> the file it renamed, not yet synced
  std::map<std::string, int> renamed;          // file -> renames seen
  std::istringstream lines(Read(journal));
  for (std::string thread, what, path; lines >> thread >> what >> path;) {
    const auto pending = waiting.find(thread);
    if (pending != waiting.end()) {
      EXPECT_TRUE(what == "fsync-folder" && path == folder)
          << pending->second << " was renamed, then came " << what << " " << path;
      waiting.erase(pending);
    }
    if (what != "rename") continue;
    const std::string name = std::filesystem::path(path).filename().string();
    if (name != "analytics-outbox.jsonl" && name != "analytics.json") continue;
    ++renamed[name];
    waiting[thread] = name;
  }
  for (const auto& [thread, name] : waiting) ADD_FAILURE() << name << " was renamed and its folder never synced";
  EXPECT_GE(renamed["analytics-outbox.jsonl"], 1) << "cut after the delivery";
  EXPECT_GE(renamed["analytics.json"], 2) << "the batch formed, then delivered";
}

}  // namespace
