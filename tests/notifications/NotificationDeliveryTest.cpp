// Reminders delivered to a real notification daemon (dunst) on a private session bus under Xvfb:
// CTest runs this executable under xvfb-run and dbus-run-session, and the test starts the daemon
// itself. The clock is moved by the test, so the seven days pass at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <set>
#include <cstdlib>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Harness.hpp"
#include "Process.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/JezickiFajl.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/StandIns.hpp"
#include "services/Komunikacija.hpp"
#include "services/MobileNotificationManager.hpp"

// POSIX leaves this variable for the program to declare. The daemon is started with it, so it
// inherits the same display and session bus address that the constructor checks.
extern char** environ;

namespace {

using platform::sdk::LocalNotifications;
using platform::sdk::StandInClock;

// Set to any value, even an empty one, the variable turns a skip for want of a daemon into a
// failure, so a run that must cover delivery cannot pass by skipping.
bool Required() { return std::getenv("BANANORBIT_REQUIRE_NOTIFICATIONS") != nullptr; }

// The daemon for the length of one test, on the bus and display of the process.
class Daemon {
 public:
  // Ends either with up_ true or with the reason in why_. The fatal gtest assertions cannot be
  // used in a constructor, so each test reads the result through NEED_DAEMON.
  Daemon() {
    if (std::getenv("DISPLAY") == nullptr || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      why_ = "no display or no session bus (run through ctest)";
      return;
    }
    char* argv[] = {const_cast<char*>("dunst"), nullptr};
    if (posix_spawnp(&pid_, "dunst", nullptr, nullptr, argv, environ) != 0) {
      // After a failed spawn the value of pid_ is unspecified; -1 keeps the destructor from
      // signalling an unrelated process.
      pid_ = -1;
      why_ = "dunst cannot be started";
      return;
    }
    // A process that has started does not own its bus name yet. The bus is asked up to 100 times,
    // 50 ms apart: about five seconds, plus the time the calls take.
    for (int i = 0; i < 100; ++i) {
      const auto r = harness::RunProcess(
          {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
           "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"});
      if (r.out.find("boolean true") != std::string::npos) {
        up_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The process may still be running here. pid_ stays set, so the destructor ends it although
    // Up() is false.
    why_ = "dunst did not take org.freedesktop.Notifications";
  }
  ~Daemon() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      // Reaps the child and waits until it is gone, so that the next test does not start its own
      // daemon beside this one.
      waitpid(pid_, &status, 0);
    }
  }
  bool Up() const { return up_; }
  const std::string& Why() const { return why_; }

  static int Displayed() {
    const auto r = harness::RunProcess({"dunstctl", "count", "displayed"});
    // -1 marks a failed call, so that it cannot pass for an empty screen where a test expects 0.
    return r.exitStatus == 0 ? std::atoi(r.out.c_str()) : -1;
  }
  // The first shown notification's default action, as a click on it does.
  static bool Click() {
    // With --print-reply the command waits for the daemon's answer, so its exit status tells
    // whether the call was accepted, not just sent.
    return harness::RunProcess({"dbus-send", "--session", "--print-reply",
                                "--dest=org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                "org.dunstproject.cmd0.NotificationAction", "uint32:0"})
               .exitStatus == 0;
  }
  // Closes every shown notification and returns the history (newest first): summary and body.
  static nlohmann::json CloseAllAndHistory() {
    harness::RunProcess({"dunstctl", "close-all"});
    // Gives the daemon time to move the closed notifications into its history before that is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto r = harness::RunProcess({"busctl", "--user", "--json=short", "call",
                                        "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                        "org.dunstproject.cmd0", "NotificationListHistory"});
    // With exceptions off, output that is not JSON gives a discarded value; callers check
    // is_discarded() before they index into it.
    return nlohmann::json::parse(r.out, nullptr, false);
  }

 private:
  pid_t pid_ = -1;
  bool up_ = false;
  std::string why_;
};

// A macro, because FAIL and GTEST_SKIP return from the function they stand in, and that has to be
// the test body. The do-while makes it a single statement.
#define NEED_DAEMON(d)                                                                   \
  do {                                                                                   \
    if (!(d).Up()) {                                                                     \
      if (Required()) FAIL() << "the notification daemon is needed here: " << (d).Why(); \
      GTEST_SKIP() << (d).Why();                                                         \
    }                                                                                    \
  } while (0)

// Steps a game (frames of real work: the bus is read each frame) until `done`.
bool Cekaj(harness::Game& game, const std::function<bool()>& done) {
  // At most 400 frames with 5 ms of real sleep after each, so about two seconds besides the
  // frames' own work. The daemon is another process and needs real time, which moving the test's
  // clock does not give it. The condition is checked after a step, so at least one frame runs.
  for (int i = 0; i < 400; ++i) {
    game.Step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(NotificationDeliveryTest, ADueReminderReachesTheDesktopAndAClickRaisesTheGame) {
  Daemon daemon;
  NEED_DAEMON(daemon);
  harness::Game game;
  kljucevi::Upisi(game.Store(), kljucevi::jezik, "Nemacki");
  ASSERT_TRUE(game.StepUntil(
      [] { return Komunikacija::instance != nullptr && Komunikacija::instance->onPauze; }, 30));
  game.Background();
  ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
  // Copied now, because the pending list is empty once the reminder is shown, and the text is
  // compared with the daemon's history at the end.
  const std::string tekst = LocalNotifications::Pending()[0].text;

  // 604800 s is seven days. This move stops at 604740 s, and the 61 s added below bring it to
  // 604801 s, one second past the due time.
  StandInClock::Move(std::chrono::seconds(604800 - 60));
  game.Step(5);
  EXPECT_EQ(LocalNotifications::Pending().size(), 1u) << "a minute early: still pending";
  EXPECT_EQ(Daemon::Displayed(), 0);

  StandInClock::Move(std::chrono::seconds(61));
  ASSERT_TRUE(Cekaj(game, [&] { return game.LogContains("Notifications: shown on the desktop as"); }));
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  EXPECT_EQ(Daemon::Displayed(), 1);

  // The click has to come while the notification is still on the screen; reading the history
  // closes it, so that is left for last.
  ASSERT_TRUE(Daemon::Click());
  ASSERT_TRUE(Cekaj(game, [&] { return game.LogContains("Notification opened: "); }));
  EXPECT_EQ(game.Video().TimesRaised(), 1) << "the window comes to the front";

  const nlohmann::json history = Daemon::CloseAllAndHistory();
  ASSERT_FALSE(history.is_discarded());
  // The list of notifications is the first value of the reply. The daemon was started for this
  // test, so exactly one entry also shows that the reminder was not sent twice.
  const auto& shown = history.at("data").at(0);
  ASSERT_EQ(shown.size(), 1u) << history.dump();
  EXPECT_EQ(shown[0].at("body").at("data"), tekst);
  EXPECT_EQ(shown[0].at("summary").at("data"), "Bananorbit") << "headed by the game's name";
  EXPECT_EQ(shown[0].at("appname").at("data"), "Bananorbit");
}

// The desktop lays the text out itself: an Arabic reminder reaches it as written in the language
// file (plain letters, logical order), so that it reads right to left once, under the game's name.
TEST(NotificationDeliveryTest, AnArabicReminderReachesTheDesktopAsWrittenUnderTheGamesName) {
  Daemon daemon;
  NEED_DAEMON(daemon);
  harness::Game game;
  kljucevi::Upisi(game.Store(), kljucevi::jezik, "Arapski");
  ASSERT_TRUE(game.StepUntil(
      [] { return Komunikacija::instance != nullptr && Komunikacija::instance->onPauze; }, 30));
  game.Background();
  ASSERT_EQ(LocalNotifications::Pending().size(), 1u);

  const std::optional<std::string> fajl = platform::Resources::LoadText("Lokalizacija/Arapski");
  ASSERT_TRUE(fajl.has_value());
  const auto citanje = lokalizacija::ProcitajJezickiFajl(*fajl);
  ASSERT_TRUE(citanje.fajl.has_value());
  std::set<std::string> podsetnici;
  // Any of entries 39 to 42 may be the one sent, so the four texts go into a set and the body has
  // to match one of them.
  for (int i = 39; i <= 42; ++i) podsetnici.insert(citanje.fajl->unosi[static_cast<std::size_t>(i)].tekst);

  StandInClock::Move(std::chrono::seconds(604800));
  ASSERT_TRUE(Cekaj(game, [&] { return game.LogContains("Notifications: shown on the desktop as"); }));
  const nlohmann::json history = Daemon::CloseAllAndHistory();
  ASSERT_FALSE(history.is_discarded());
  const auto& shown = history.at("data").at(0);
  ASSERT_EQ(shown.size(), 1u) << history.dump();
  const std::string body = shown[0].at("body").at("data");
  EXPECT_EQ(podsetnici.count(body), 1u) << "as written in the file: " << body;
  // In UTF-8 the bytes EF BA and EF BB begin the characters U+FE80 to U+FEFF, where the joined
  // shapes of Arabic letters are encoded. Finding either would mean the text was shaped before it
  // was sent.
  EXPECT_EQ(body.find("\xEF\xBA"), std::string::npos) << "no presentation forms";
  EXPECT_EQ(body.find("\xEF\xBB"), std::string::npos) << "no presentation forms";
  EXPECT_EQ(shown[0].at("summary").at("data"), "Bananorbit");
}

TEST(NotificationDeliveryTest, ComingBackTakesAShownReminderOffTheDesktop) {
  Daemon daemon;
  NEED_DAEMON(daemon);
  harness::Game game;
  ASSERT_TRUE(game.StepUntil(
      [] { return Komunikacija::instance != nullptr && Komunikacija::instance->onPauze; }, 30));
  game.Background();
  StandInClock::Move(std::chrono::seconds(604800));
  ASSERT_TRUE(Cekaj(game, [&] { return game.LogContains("Notifications: shown on the desktop as"); }));
  ASSERT_EQ(Daemon::Displayed(), 1);
  game.Foreground();
  // The removal travels over the bus, so frames run until the daemon itself counts zero. A failed
  // count gives -1 and the wait goes on.
  ASSERT_TRUE(Cekaj(game, [] { return Daemon::Displayed() == 0; })) << "cancelled on return, shown ones too";
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  // A notification that the game closes itself must not be taken for a click on it.
  EXPECT_FALSE(game.LogContains("Notification opened: "));
}

}  // namespace
