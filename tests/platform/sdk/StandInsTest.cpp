#include "platform/sdk/StandIns.hpp"

#include <gtest/gtest.h>

namespace {

using platform::sdk::PlatformDump;

class StandInsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlatformDump::Clear(); }
  void TearDown() override { PlatformDump::Clear(); }
};

TEST_F(StandInsTest, TheDumpHasOneMemberPerStandInAsItIsNow) {
  EXPECT_EQ(PlatformDump::Dump(), nlohmann::json::object());
  int pending = 1;
  // The registered function holds a reference to the local variable, so the dump sees 3, the value
  // at the time of asking.
  PlatformDump::Register("notifications", [&pending] { return nlohmann::json{{"pending", pending}}; });
  PlatformDump::Register("consent", [] { return nlohmann::json{{"status", "Required"}}; });
  pending = 3;  // asked when dumped, not when registered
  EXPECT_EQ(PlatformDump::Dump(),
            (nlohmann::json{{"consent", {{"status", "Required"}}}, {"notifications", {{"pending", 3}}}}));

  // Registering a name again replaces its earlier function, so the object keeps one member for it.
  PlatformDump::Register("consent", [] { return nlohmann::json{{"status", "Obtained"}}; });
  PlatformDump::Unregister("notifications");
  PlatformDump::Unregister("never registered");
  EXPECT_EQ(PlatformDump::Dump(), (nlohmann::json{{"consent", {{"status", "Obtained"}}}}));
}

TEST_F(StandInsTest, SettingsAreWhatTheSessionGave) {
  platform::sdk::StandInSettings given;
  given.consentRegion = "eea";
  given.noAds = true;
  platform::sdk::SetStandInSettings(given);
  EXPECT_EQ(platform::sdk::GetStandInSettings().consentRegion, "eea");
  EXPECT_TRUE(platform::sdk::GetStandInSettings().noAds);
  platform::sdk::SetStandInSettings({});
  EXPECT_EQ(platform::sdk::GetStandInSettings().consentRegion, "");
  EXPECT_FALSE(platform::sdk::GetStandInSettings().noAds);
}

}  // namespace
