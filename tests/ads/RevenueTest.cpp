// Lifetime revenue with its floors, exchange rates (shipped, cached, refreshed from the tests'
// server and checked before storing), sessions on focus changes, and date-time numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "AdsTestSupport.hpp"
#include "HttpTestServer.hpp"
#include "ads/CurrencyConversationHelper.hpp"
#include "ads/DateTimeNumber.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/sdk/AnalyticsConsent.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = date_time_number::Clock;

// Checks what ad revenue leaves in the store and the outbox, how prices become dollars, when a
// session counts as new, and how times are written as numbers. Revenue goes in through
// UserEarningsController's event; the tests then read the total and the floor marks from the store
// and the event names from the outbox file. Exchange rates come from a cached, shipped or
// downloaded document, and a cached or downloaded one must pass a soundness check first. The
// session test swaps the controller's clock for a variable it moves by hand, so it waits for
// nothing.
std::vector<std::string> Outbox(harness::Game& game) {
  std::vector<std::string> names;
  std::ifstream in(game.DataDir() / "analytics-outbox.jsonl");
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  return names;
}

bool AppPresent() { return FirebaseManager::instance && FirebaseManager::instance->IsFirebaseInitialized(); }

// rfind at position 0 matches only the start of a key. There is one key per floor handled, whether
// or not its event was sent.
std::vector<std::string> FloorKeys(harness::Game& game) {
  std::vector<std::string> keys;
  for (const auto& e : game.Store().Entries()) {
    if (e.key.rfind("logFloorPrefsKeyPrefix_", 0) == 0) keys.push_back(e.key);
  }
  return keys;
}

// The tests about revenue events: the player's consent lets them into the outbox.
struct RevenueConsent {
  // Declared ahead of the game in a test, so consent is there from the first frame and is dropped
  // only after the game, also when an ASSERT returns early.
  RevenueConsent() {
    platform::sdk::AnalyticsConsent::SetSource([] { return true; });
  }
  ~RevenueConsent() { platform::sdk::AnalyticsConsent::SetSource(nullptr); }
  RevenueConsent(const RevenueConsent&) = delete;
  RevenueConsent& operator=(const RevenueConsent&) = delete;
};

TEST(RevenueTest, FloorsArePassedOnlyWhenExceededEachOnceInOrder) {
  const RevenueConsent consent;
  struct Case {
    std::vector<float> amounts;
    std::vector<std::string> floorEvents;
  };
  // A total of exactly 0.05 passes no floor, and the 0.01 more that makes 0.06 passes the first. A
  // single 20.0 passes all six at once, in rising order. 0.2 passes two, and the second 0.2 brings
  // 0.4, which sends neither again and is short of ltv_0050.
  const Case cases[] = {
      {{0.05f}, {}},
      {{0.05f, 0.01f}, {"ltv_0005"}},
      {{20.0f}, {"ltv_0005", "ltv_0010", "ltv_0050", "ltv_0100", "ltv_0500", "ltv_1000"}},
      {{0.2f, 0.2f}, {"ltv_0005", "ltv_0010"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amounts.size());
    harness::Game game(adstest::Services());
    ASSERT_TRUE(game.StepUntil(&AppPresent, 60));
    // With true, an amount logs ltv_adrevenue as well as ltv_total; the next test raises with
    // false and gets ltv_total alone.
    for (float amount : c.amounts) UserEarningsController::addNewUserEarningsEvent.Raise(amount, true);
    std::vector<std::string> floors;
    for (const std::string& name : Outbox(game)) {
      // Keeps the floor names, ltv_1000 among them, and leaves out ltv_total and ltv_adrevenue.
      if (name.rfind("ltv_0", 0) == 0 || name.rfind("ltv_1", 0) == 0) floors.push_back(name);
    }
    EXPECT_EQ(floors, c.floorEvents);
    EXPECT_EQ(FloorKeys(game).size(), c.floorEvents.size());
    for (const std::string& e : c.floorEvents)
      EXPECT_EQ(game.Store().GetInt("logFloorPrefsKeyPrefix_" + e), 1) << e;
    const std::vector<std::string> outbox = Outbox(game);
    EXPECT_EQ(std::count(outbox.begin(), outbox.end(), "ltv_total"), static_cast<long>(c.amounts.size()));
    EXPECT_EQ(std::count(outbox.begin(), outbox.end(), "ltv_adrevenue"), static_cast<long>(c.amounts.size()));
  }
}

TEST(RevenueTest, RevenueWhileAnalyticsIsUnavailableStillMarksTheFloorsSoTheyAreNeverSentLater) {
  const RevenueConsent consent;
  platform::sdk::StandInSettings missing;
  missing.analyticsDependenciesMissing = true;
  harness::Game game(adstest::Services(missing));
  game.StepSeconds(0.5);
  UserEarningsController::addNewUserEarningsEvent.Raise(0.3f, false);
  EXPECT_FLOAT_EQ(game.Store().GetFloat("USER_TOTAL_EARNINGS_PREFS_KEY"), 0.3f);
  EXPECT_EQ(FloorKeys(game).size(), 2u);
  EXPECT_TRUE(Outbox(game).empty());
  // Analytics becomes usable later (as in a later launch): the floors already handled stay so.
  FirebaseManager::instance->FirebaseApp(platform::sdk::analytics::App::DefaultInstance());
  // The total goes from 0.3 to 0.31: ltv_0005 and ltv_0010 are marked already and ltv_0050 is not
  // reached, so only the total is logged.
  UserEarningsController::addNewUserEarningsEvent.Raise(0.01f, false);
  EXPECT_EQ(Outbox(game), std::vector<std::string>{"ltv_total"}) << "no floor event comes late";
}

TEST(RevenueTest, ConversionUsesTheShippedRatesOnAFirstLaunchOfflineAndCachesThem) {
  harness::Game game(adstest::Services());
  game.Step(2);
  EXPECT_FALSE(game.Store().HasKey("json_currency_prefs_key"));
  EXPECT_TRUE(game.LogContains("no exchange rates address configured"));
  const float eur = CurrencyConversationHelper::ReturnPriceInUSDollars("EUR", 1.0f);
  EXPECT_EQ(eur, 0.0f) << "the shipped document's base (EUR) is not listed in it";
  EXPECT_NEAR(CurrencyConversationHelper::ReturnPriceInUSDollars("USD", 2.5f), 2.5f, 1e-6f);
  EXPECT_NEAR(CurrencyConversationHelper::ReturnPriceInUSDollars("GBP", 0.8342f), 1.0581f, 1e-4f);
  EXPECT_EQ(CurrencyConversationHelper::ReturnPriceInUSDollars("XXX", 5.0f), 0.0f);
  EXPECT_TRUE(game.Store().HasKey("json_currency_prefs_key")) << "now cached";
  // Only a sound download writes this time. If caching the shipped rates wrote it too, a launch
  // later that day would take them for fresh and not ask the server.
  EXPECT_FALSE(game.Store().HasKey("currency_fetch_success_time_prefs_key"));
}

// A cached document is checked like a downloaded one: one without USD, with a rate that is
// negative or so small that every amount becomes nothing, is refused for the shipped rates
// (which are cached in its place); the conversion is never negative or zero for a listed currency.
TEST(RevenueTest, AnUnsoundCachedRatesDocumentGivesWayToTheShippedRates) {
  // 1e-50 is below the smallest float and would become 0, and 1e300 is above the largest, so both
  // are refused though they are valid JSON numbers.
  const char* documents[] = {
      R"({"rates":{"GBP":0.8}})",
      R"({"rates":{"USD":1.1,"GBP":-0.8}})",
      R"({"rates":{"USD":1e-50,"GBP":0.8}})",
      R"({"rates":{"USD":1.1,"GBP":0}})",
      R"({"rates":{"USD":1.1,"GBP":1e300}})",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    harness::Game game(adstest::Services());
    CurrencyConversationHelper::StoreJsonInMemory(document);
    EXPECT_NEAR(CurrencyConversationHelper::ReturnPriceInUSDollars("GBP", 0.8342f), 1.0581f, 1e-4f)
        << "the shipped rates";
    EXPECT_TRUE(game.LogContains("the cached exchange rates are refused"));
    EXPECT_TRUE(CurrencyConversationHelper::IsValidRatesDocument(
        game.Store().GetString("json_currency_prefs_key")));
  }
}

TEST(RevenueTest, RatesOutsideTheSoundRangeAreRefused) {
  struct Case {
    double rate;
    bool sound;
  };
  // The cases put the lower limit between 1e-7 and 1e-6 and the upper one between 4e5 and 1e13.
  // NaN has its own case because it is neither less nor greater than a limit, so a check that only
  // looks for values out of range lets it pass.
  const Case cases[] = {{1.0, true},   {0.3, true},   {1e-6, true},     {4e5, true},
                        {0.0, false},  {-1.0, false}, {1e-7, false},    {1e-50, false},
                        {1e13, false}, {NAN, false},  {INFINITY, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(CurrencyConversationHelper::IsSoundRate(c.rate), c.sound);
  }
  EXPECT_FALSE(CurrencyConversationHelper::IsValidRatesDocument(R"({"rates":{"USD":1e-50}})"));
  EXPECT_TRUE(CurrencyConversationHelper::IsValidRatesDocument(R"({"rates":{"USD":1.08}})"));
}

// A revenue that is negative, NaN or infinite is refused and the lifetime total keeps its
// value; a total already damaged in the store starts again from 0 instead of staying NaN.
TEST(RevenueTest, UnsoundRevenuesAreRefusedAndADamagedTotalIsNotKept) {
  harness::Game game(adstest::Services());
  game.Step(2);
  UserEarningsController::addNewUserEarningsEvent.Raise(0.5f, false);
  for (const float bad : {-1.0f, NAN, INFINITY, -INFINITY}) {
    SCOPED_TRACE(bad);
    UserEarningsController::addNewUserEarningsEvent.Raise(bad, true);
    EXPECT_FLOAT_EQ(game.Store().GetFloat("USER_TOTAL_EARNINGS_PREFS_KEY"), 0.5f);
  }
  EXPECT_TRUE(game.LogContains("UserEarningsController: a revenue of -1 is refused"));
  // NaN plus an amount is NaN, so a damaged total could not recover by adding. It counts as 0, and
  // the result is 0.25, not 0.75: the earlier 0.5 is not brought back.
  game.Store().SetFloat("USER_TOTAL_EARNINGS_PREFS_KEY", NAN);
  UserEarningsController::addNewUserEarningsEvent.Raise(0.25f, false);
  EXPECT_FLOAT_EQ(game.Store().GetFloat("USER_TOTAL_EARNINGS_PREFS_KEY"), 0.25f);

  // LogUserTotalEarnings keeps a total of its own under another key. Three good calls of 0.5 make
  // 1.5; the -1, NaN and infinity in between add nothing.
  for (const double bad : {-1.0, std::nan(""), HUGE_VAL}) {
    FirebaseManager::instance->LogUserTotalEarnings(0.5);
    FirebaseManager::instance->LogUserTotalEarnings(bad);
  }
  EXPECT_FLOAT_EQ(game.Store().GetFloat("TotalEarningsPrefsKey"), 1.5f);
}

TEST(RevenueTest, ADownloadedRatesDocumentIsStoredOnlyWhenSound) {
  platform::net::Downloader::AllowLoopbackForTests(true);
  harness::HttpTestServer server;
  struct Case {
    const char* name;
    harness::HttpTestServer::Answer answer;
    bool stored;
  };
  // The error page has a body that would pass on its own, so its status alone must refuse it. The
  // huge one is valid JSON padded with 70000 spaces, so its size alone must.
  const Case cases[] = {
      {"good", {200, R"({"base":"EUR","rates":{"USD":1.2,"GBP":0.9}})"}, true},
      {"error page", {500, R"({"rates":{"USD":1.2}})"}, false},
      {"no USD", {200, R"({"rates":{"GBP":0.9}})"}, false},
      {"negative rate", {200, R"({"rates":{"USD":1.2,"GBP":-1}})"}, false},
      {"vanishing USD rate", {200, R"({"rates":{"USD":1e-50,"GBP":0.9}})"}, false},
      {"not JSON", {200, "<html>maintenance</html>"}, false},
      {"huge", {200, "{\"rates\":{\"USD\":1," + std::string(70000, ' ') + "}}"}, false},
      {"failing", {200, "", "text/plain", 0ms, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // c is a reference into the array, so &c - cases is its index. A path per case keeps the
    // request counts apart.
    const std::string path = "/latest" + std::to_string(&c - cases) + ".json";
    server.Set(path, c.answer);
    platform::sdk::StandInSettings settings;
    settings.currencyRatesAddress = server.Url(path);
    harness::Game game(adstest::Services(settings));
    const auto until = std::chrono::steady_clock::now() + 10s;
    // RefreshRunning is also false before a refresh has begun, so the loop goes on until the
    // server has seen the request too. The null check comes first because the controller may not
    // exist yet.
    while (std::chrono::steady_clock::now() < until &&
           (UserEarningsController::instance == nullptr ||
            UserEarningsController::instance->RefreshRunning() || server.RequestCount(path) == 0)) {
      game.Step();
      std::this_thread::sleep_for(1ms);
    }
    game.Step(2);
    ASSERT_EQ(server.RequestCount(path), 1u);
    EXPECT_EQ(game.Store().HasKey("currency_fetch_success_time_prefs_key"), c.stored);
    EXPECT_EQ(game.Store().GetString("json_currency_prefs_key"),
              c.stored ? c.answer.body : std::string());
    if (c.stored) {
      // Refreshed today: the next launch does not ask again.
      game.Relaunch();
      game.Step(5);
      EXPECT_EQ(server.RequestCount(path), 1u);
      EXPECT_TRUE(game.LogContains("difference.Minutes: "));
    }
  }
  platform::net::Downloader::AllowLoopbackForTests(false);
}

TEST(RevenueTest, ASessionResumesAfterTwentySecondsAwayAndANewOneStartsAfterForty) {
  // A whole number of ticks, so that the stored times read back exactly.
  Clock::time_point now = date_time_number::FromBinary(date_time_number::ToBinary(Clock::now()));
  harness::Game game(adstest::Services());
  // The lambda reads now by reference, so each addition to now below moves the game's clock.
  UserEarningsController::Now = [&now] { return now; };
  game.Step(2);
  // The start was a new session (the first launch writes an end 31 s back).
  EXPECT_EQ(game.Store().GetInt("SessionsCount"), 1);
  // Each pair is the seconds away and the session count afterwards. 20 s resumes, 40 s starts
  // session 2 and 31 s session 3, while 30 s stays in session 3: a new one needs more than 30 s.
  for (const auto& [away, sessions] : std::vector<std::pair<int, int>>{{20, 1}, {40, 2}, {31, 3}, {30, 3}}) {
    SCOPED_TRACE(away);
    now += 10s;
    game.Background();
    now += std::chrono::seconds(away);
    game.Foreground();
    EXPECT_EQ(game.Store().GetInt("SessionsCount"), sessions);
  }
  const std::string spent = game.Store().GetString("TimeSpentInApplication");
  EXPECT_FALSE(spent.empty());
  // The date-time number has its top bit set, which makes the signed value negative and its text
  // start with a minus.
  EXPECT_TRUE(game.Store().GetString("StartSessionTimestamp").starts_with("-"));
  EXPECT_EQ(platform::sdk::PlatformDump::Dump()["sessions"]["SessionsCount"], 3);

  // A launch 10 s after the game was left goes on with that session and keeps the time spent.
  now += 7s;
  game.Background();
  const double before = std::stod(game.Store().GetString("TimeSpentInApplication"));
  EXPECT_GT(before, 0.0);
  game.Relaunch();
  UserEarningsController::Now = [&now] { return now; };
  now += 10s;
  game.Step(2);
  EXPECT_EQ(game.Store().GetInt("SessionsCount"), 3);
  now += 5s;
  game.Background();
  // 10 s away and 5 s of play make 15: the gap counts as time spent when the session is resumed.
  EXPECT_NEAR(std::stod(game.Store().GetString("TimeSpentInApplication")), before + 15.0, 0.01);
}

TEST(RevenueTest, DateTimeNumbersAreUtcTicksSinceYearOneWithTheLocalBit) {
  const Clock::time_point y2k = Clock::from_time_t(946684800);  // 2000-01-01 00:00 UTC
  const std::int64_t number = date_time_number::ToBinary(y2k);
  EXPECT_LT(number, 0);
  // With the top bit masked off, ticks of 100 ns remain: 730119 days from the start of year one to
  // 2000, times 864000000000 ticks a day, is 630822816000000000.
  EXPECT_EQ(static_cast<std::uint64_t>(number) & ~(1ULL << 63), 630822816000000000ULL);
  EXPECT_EQ(date_time_number::FromBinary(number), y2k);
  EXPECT_EQ(date_time_number::FromText(date_time_number::ToText(y2k)), y2k);
  // Text with anything after the digits is refused whole, not read as 12.
  EXPECT_FALSE(date_time_number::FromText("12abc"));
  EXPECT_FALSE(date_time_number::FromText(""));
}

}  // namespace
