// The consent platform's region rule, the network state's route table reading, the network
// settings' program choice, and the stand-ins' thread.
#include "platform/sdk/ConsentPlatform.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/sdk/NetworkSettings.hpp"
#include "platform/sdk/NetworkState.hpp"
#include "platform/sdk/SdkThread.hpp"

using namespace platform;
using platform::sdk::ConsentPlatform;

namespace {

// A row whose setting is "eea" or "other" gets that region whatever the locale says: "eea" with
// "en_US" stays "eea". In the other rows the country part of the locale decides. It may follow an
// underscore or a hyphen, be in lower case, and carry an encoding or a modifier, so "sv_se.utf8"
// and "ca_ES@valencia" both give "eea". A language without a country, such as "de", gives "other".
TEST(ConsentPlatformTest, TheRegionComesFromTheSettingOrTheLocalesCountry) {
  struct Case {
    const char* setting;
    const char* locale;
    const char* region;
  };
  const Case cases[] = {
      {"", "de_DE.UTF-8", "eea"},
      {"", "sr_RS.UTF-8", "other"},
      {"", "en_GB", "eea"},
      {"", "en_US", "other"},
      {"", "fr_CH.UTF-8", "eea"},
      {"", "nb_NO", "eea"},
      {"", "is_IS", "eea"},
      {"", "pt_BR", "other"},
      {"", "sv_se.utf8", "eea"},
      {"", "de", "other"},
      {"", "", "other"},
      {"", "C", "other"},
      {"", "ca_ES@valencia", "eea"},
      {"", "pt-PT", "eea"},
      {"eea", "en_US", "eea"},
      {"other", "de_DE", "other"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsentPlatform::RegionFor(c.setting, c.locale), c.region) << c.setting << " " << c.locale;
  }
  // RequiresConsent takes the bare country code in either case. Liechtenstein belongs to the
  // region without being in the European Union.
  EXPECT_TRUE(ConsentPlatform::RequiresConsent("li"));
  EXPECT_FALSE(ConsentPlatform::RequiresConsent("TR"));
}

TEST(NetworkStateTest, ADefaultRouteThatIsUpAndNotLoopbackCountsAsOnline) {
  const std::string header =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  // This row and the next differ only in Flags, 0003 against 0002. The lowest bit marks the route
  // as up, so the second row is a default route that must not count.
  const std::string defaultUp = "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
  const std::string defaultDown = "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
  // An up route with a nonzero destination and mask reaches its own subnet only, so it is no
  // default route.
  const std::string subnet = "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
  // The IPv6 table has no header line and puts the prefix length, in hex, after the destination.
  // Length 00 makes this a default route.
  const std::string v6Default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
      "fe800000000000000000000000000001 "
      "00000400 00000001 00000000 00000003     eth0\n";
  const std::string v6Loopback =
      "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
      "00000000000000000000000000000000 "
      "00000000 00000001 00000000 00000001       lo\n";
  EXPECT_TRUE(HasDefaultRoute(header + defaultUp, ""));
  EXPECT_FALSE(HasDefaultRoute(header + defaultDown, ""));
  // Neither table may count here: one holds just the subnet, the other just a route on lo.
  EXPECT_FALSE(HasDefaultRoute(header + subnet, v6Loopback));
  // A default route in either table is enough. The IPv4 text here is a header with no rows.
  EXPECT_TRUE(HasDefaultRoute(header, v6Default));
  EXPECT_FALSE(HasDefaultRoute("", ""));
  // Text that is no route table reads as offline and must not throw.
  EXPECT_FALSE(HasDefaultRoute("garbage", "also garbage"));
}

TEST(NetworkSettingsTest, TheFirstInstalledSettingsProgramIsChosen) {
  // Builds a predicate under which just one program counts as installed. The name is captured by
  // value because the outer lambda's parameter is gone by the time the predicate is called.
  auto only = [](std::string name) { return [name](const std::string& p) { return p == name; }; };
  EXPECT_EQ(NetworkSettingsCommand(only("gnome-control-center")),
            (std::vector<std::string>{"gnome-control-center", "wifi"}));
  EXPECT_EQ(NetworkSettingsCommand(only("nm-connection-editor")),
            (std::vector<std::string>{"nm-connection-editor"}));
  EXPECT_TRUE(NetworkSettingsCommand(only("nothing")).empty());
  EXPECT_FALSE(IsProgramInPath("../bin/sh")) << "no paths, only program names";
}

// The stand-ins' thread runs a job once the game's real time of the latest frame has reached it.
class SdkThreadTest : public ::testing::Test {
 protected:
  // SdkThread's state is static, so a job or a hold left by one test would reach the next. Both
  // resets run while engine_ exists: members are built before this body and destroyed after the
  // destructor's.
  SdkThreadTest() { sdk::SdkThread::Reset(); }
  ~SdkThreadTest() override { sdk::SdkThread::Reset(); }

  // Step moves the clock that the jobs' due times are measured on.
  Engine engine_{std::make_unique<NullVideo>(540, 960), std::make_unique<NullAudio>(), nullptr};
};

// The job due last is posted first, so the order of posting alone cannot give the expected 1, 2,
// 3.
TEST_F(SdkThreadTest, JobsRunOnItsThreadInTheOrderTheyComeDueOnTheGamesClock) {
  // Guards order, worker and current, which the jobs write on the worker thread and the test reads
  // on its own.
  std::mutex mutex;
  std::vector<int> order;
  std::thread::id worker;
  bool current = false;
  // Each job has its own copy of n but refers to the test's locals, so the jobs must be done
  // before the test returns.
  auto record = [&](int n) {
    return [&, n] {
      std::lock_guard lock(mutex);
      order.push_back(n);
      worker = std::this_thread::get_id();
      current = sdk::SdkThread::IsCurrent();
    };
  };
  sdk::SdkThread::Post(0.5, record(3));
  sdk::SdkThread::Post(0, record(1));
  sdk::SdkThread::Post(0, record(2));
  // Returns although the job due at 0.5 is still pending: jobs not yet due are not waited for.
  sdk::SdkThread::WaitUntilCaughtUp(10);
  {
    // The lock must be let go before the clock moves on, or job 3 would block on it while the test
    // waits for that job.
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "due at once, in the order posted";
  }
  EXPECT_EQ(sdk::SdkThread::Pending(), 1u);
  // However long the wall clock waits, the game's clock has not moved.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(sdk::SdkThread::Pending(), 1u);
  // 0.4 falls short of 0.5, so the job stays pending. The next step of 0.1 brings the clock to
  // 0.5, which is enough: a job is due when its time is reached, not just when it is passed.
  engine_.Step(0.4);
  sdk::SdkThread::WaitUntilCaughtUp(10);
  EXPECT_EQ(sdk::SdkThread::Pending(), 1u);
  engine_.Step(0.1);
  sdk::SdkThread::WaitUntilCaughtUp(10);
  EXPECT_EQ(sdk::SdkThread::Pending(), 0u);
  std::lock_guard lock(mutex);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_TRUE(current);
  EXPECT_FALSE(sdk::SdkThread::IsCurrent());
}

TEST_F(SdkThreadTest, HeldJobsWaitAndResetDropsThoseNotRun) {
  // Atomic because the jobs count on the worker thread while the test reads without a lock.
  std::atomic<int> ran{0};
  sdk::SdkThread::SetHeld(true);
  sdk::SdkThread::Post(0, [&] { ++ran; });
  sdk::SdkThread::WaitUntilCaughtUp(10);  // at once: nothing can run while held
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(ran.load(), 0);
  EXPECT_EQ(sdk::SdkThread::Pending(), 1u);
  sdk::SdkThread::SetHeld(false);
  sdk::SdkThread::WaitUntilCaughtUp(10);
  EXPECT_EQ(ran.load(), 1);
  sdk::SdkThread::Post(1, [&] { ++ran; });
  // Gives Reset both a waiting job to drop and a hold to release.
  sdk::SdkThread::SetHeld(true);
  sdk::SdkThread::Reset();
  EXPECT_EQ(sdk::SdkThread::Pending(), 0u);
  // Passes the dropped job's due time. Had Reset kept it, the final count would be 3 instead of 2.
  engine_.Step(2);
  sdk::SdkThread::Post(0, [&] { ++ran; });
  sdk::SdkThread::WaitUntilCaughtUp(10);
  EXPECT_EQ(ran.load(), 2) << "the dropped job never runs, and the reset released the hold";
}

}  // namespace

namespace {

// The state file is read at every start; a broken one is reported and the player is asked again.
TEST(ConsentStateFileTest, ChoicesOrAReasonWithTheLimits) {
  std::string error;
  const auto choices = platform::sdk::ParseConsentStateFile(
      R"({"status": "Obtained", "choices": {"analytics": true, "personalisedAds": false}})", error);
  ASSERT_TRUE(choices) << error;
  EXPECT_TRUE(choices->analytics);
  EXPECT_FALSE(choices->personalisedAds);
  // No value comes back here either, so the empty error is what tells "not asked yet" from a
  // broken file.
  EXPECT_FALSE(platform::sdk::ParseConsentStateFile(R"({"status": "Required"})", error));
  EXPECT_EQ(error, "") << "no choices yet is no error";

  std::string big = R"({"status": "Required"})";
  // The padding keeps the JSON valid and brings it to 262145 bytes, one over the limit, so size
  // alone can be the reason for refusing it.
  big.resize(256 * 1024 + 1, ' ');
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than the limit of 16 levels"},
      {big, "larger than the limit of 262144 bytes (256 KiB)"},
      {R"({"choices": {"analytics": 1e999}})", "cannot be read"},
      {R"({"choices": {"analytics": "yes"}})", "cannot be read"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(platform::sdk::ParseConsentStateFile(c.text, error)) << c.expected;
    // The message is searched for the expected part, so the wording around it may change.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
