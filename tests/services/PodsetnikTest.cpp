// The reminder: scheduled when the game goes to the background (and when the player quits from
// the map), cancelled on return, one of the four reminder texts of the current language, Arabic
// shaped, seven days ahead, kept in the data folder. This executable runs with no session bus,
// so a due reminder meets no notification service (delivery itself is tested against a real
// daemon in tests/notifications).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/ArapskiOblikovac.hpp"
#include "localization/JezickiFajl.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/StandIns.hpp"
#include "services/Komunikacija.hpp"
#include "services/MobileNotificationManager.hpp"

namespace {

using platform::sdk::LocalNotifications;
using platform::sdk::StandInClock;

std::set<std::string> Podsetnici(const std::string& jezik) {
  const auto tekst = platform::Resources::LoadText("Lokalizacija/" + jezik);
  EXPECT_TRUE(tekst.has_value()) << jezik;
  const auto fajl = lokalizacija::ProcitajJezickiFajl(tekst.value_or(""));
  std::set<std::string> out;
  for (int i = 39; i <= 42; ++i) out.insert(fajl.fajl->unosi.at(static_cast<std::size_t>(i)).tekst);
  return out;
}

// Into the loading scene's start-up, on the given language.
void Pokreni(harness::Game& game, const std::string& jezik) {
  kljucevi::Upisi(game.Store(), kljucevi::jezik, jezik);
  ASSERT_TRUE(game.StepUntil(
      [] { return Komunikacija::instance != nullptr && Komunikacija::instance->onPauze; }, 30));
  ASSERT_NE(MobileNotificationManager::_instance, nullptr);
}

TEST(PodsetnikTest, LeavingSchedulesOneReminderSevenDaysAheadAndComingBackRemovesIt) {
  harness::Game game;
  Pokreni(game, "Engleski");
  game.Background();
  game.Foreground();
  EXPECT_TRUE(LocalNotifications::Pending().empty()) << "back at once: nothing left";

  const std::int64_t pre = StandInClock::UnixNow();
  game.Background();
  const auto cekaju = LocalNotifications::Pending();
  ASSERT_EQ(cekaju.size(), 1u);
  EXPECT_TRUE(cekaju[0].title.empty()) << "no title";
  EXPECT_EQ(Podsetnici("Engleski").count(cekaju[0].text), 1u) << cekaju[0].text;
  EXPECT_EQ(cekaju[0].channel, "channel_id");
  EXPECT_EQ(cekaju[0].smallIcon, "app_icon_small");
  EXPECT_EQ(cekaju[0].largeIcon, "app_icon_large");
  EXPECT_GE(cekaju[0].fireTime, pre + 604800);
  EXPECT_LE(cekaju[0].fireTime, StandInClock::UnixNow() + 604800);

  // Pending reminders live in the data folder, as on a phone where they outlive the process.
  std::ifstream in(game.DataDir() / LocalNotifications::kFileName);
  std::stringstream fajl;
  fajl << in.rdbuf();
  const auto doc = nlohmann::json::parse(fajl.str());
  ASSERT_EQ(doc.at("pending").size(), 1u);
  EXPECT_EQ(doc["pending"][0].at("text"), cekaju[0].text);
  const auto dump = platform::sdk::PlatformDump::Dump().at("notifications").at("pending");
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_EQ(dump[0].at("text"), cekaju[0].text);
  EXPECT_EQ(dump[0].at("fireTime").get<std::string>().size(), 20u) << "UTC time";

  game.Relaunch();
  EXPECT_EQ(LocalNotifications::Pending().size(), 1u) << "read back from the data folder";
  Pokreni(game, "Engleski");
  EXPECT_TRUE(LocalNotifications::Pending().empty()) << "cancelled at start-up";
  EXPECT_FALSE(game.LogContains("came due while the game was not running"));

  // A reminder that came due while the game was closed is cancelled at the next start too.
  game.Background();
  game.Relaunch();
  StandInClock::Move(std::chrono::seconds(604800 + 1));
  Pokreni(game, "Engleski");
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  EXPECT_TRUE(game.LogContains("Notifications: 1 reminder(s) came due while the game was not running"));
}

// Arabic goes as written (logical order, plain letters): the notification service lays it out.
TEST(PodsetnikTest, EachDepartureDrawsOneOfTheFourTextsOfTheCurrentLanguageAsWritten) {
  for (const std::string jezik : {"Srpski", "Tajlandski", "Arapski"}) {
    harness::Game game;
    Pokreni(game, jezik);
    std::set<std::string> ocekivani;
    for (const std::string& t : Podsetnici(jezik)) {
      ocekivani.insert(t);
    }
    std::set<std::string> vidjeni;
    for (int i = 0; i < 24; ++i) {
      game.Background();
      const auto cekaju = LocalNotifications::Pending();
      ASSERT_EQ(cekaju.size(), 1u);
      EXPECT_EQ(ocekivani.count(cekaju[0].text), 1u) << jezik << ": \"" << cekaju[0].text << "\"";
      vidjeni.insert(cekaju[0].text);
      game.Foreground();
    }
    EXPECT_GE(vidjeni.size(), 3u) << jezik << ": the text is drawn anew for each departure";
    if (jezik == "Arapski") {
      for (const std::string& t : vidjeni) {
        EXPECT_NE(t, lokalizacija::OblikujArapski(t)) << "plain letters in logical order: " << t;
        EXPECT_EQ(t.find("\xEF\xBA"), std::string::npos) << "no presentation forms: " << t;
        EXPECT_EQ(t.find("\xEF\xBB"), std::string::npos) << "no presentation forms: " << t;
      }
    }
  }
}

TEST(PodsetnikTest, QuittingFromTheMapSchedulesTheReminderAndADueOneWithoutADesktopServiceIsALogLine) {
  harness::Game game;
  ASSERT_TRUE(game.ContinueFromLoading());
  game.StepSeconds(1);
  if (game.Find("NotNowButton") != nullptr) {
    ASSERT_TRUE(game.TapObject("NotNowButton"));
    game.StepSeconds(1);
  }
  ASSERT_TRUE(game.TapObject("QuitDugme"));
  ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
  EXPECT_TRUE(game.Engine().QuitRequested());

  // Still running (say minimised) seven days later: due, but there is no notification service.
  StandInClock::Move(std::chrono::seconds(604800));
  game.Step(2);
  EXPECT_TRUE(LocalNotifications::Pending().empty()) << "due: handed to the desktop";
  EXPECT_TRUE(game.LogContains("Notifications: no notification service on the desktop"));
  EXPECT_TRUE(game.LogContains("Notification received: id 1, title \"\""));
}

TEST(PodsetnikTest, ALanguageFileWithoutTheReminderSchedulesNothing) {
  harness::Game game;
  Pokreni(game, "Engleski");
  kljucevi::Upisi(game.Store(), kljucevi::jezik, "../Engleski");
  game.Background();
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  EXPECT_TRUE(game.LogContains("no reminder scheduled"));
}

}  // namespace
