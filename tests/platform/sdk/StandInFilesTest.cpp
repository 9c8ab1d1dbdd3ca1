// What the stand-ins take from their files in the data folder: what they wrote, and nothing of a
// file with a value of the wrong kind or out of range (it is then set aside whole).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/LocalNotifications.hpp"

namespace platform::sdk {
namespace {

// One whole file is taken, then a list of texts is refused, each of them with no value and a
// reason in error.
TEST(StandInFilesTest, NotificationsTakeOnlyAListOfWholeNotifications) {
  std::string error;
  const auto file = LocalNotifications::ParseFile(
      R"({"nextId": 4, "pending": [{"id": 7, "title": "T", "text": "back", "fireTime": -5, "channel": "c"}],
          "shown": [{"id": 2, "desktopId": 4294967295}]})",
      error);
  ASSERT_TRUE(file.has_value()) << error;
  // The file says 4, but id 7 is in use, so the next id is raised to 7 + 1 = 8 and cannot collide.
  EXPECT_EQ(file->nextId, 8) << "past the highest id";
  ASSERT_EQ(file->pending.size(), 1u);
  EXPECT_EQ(file->pending[0].text, "back");
  // A time before the epoch is in range.
  EXPECT_EQ(file->pending[0].fireTime, -5);
  EXPECT_EQ(file->shown.at(2), 4294967295u);
  // Both lists may be absent, and ids then start at 1.
  EXPECT_EQ(LocalNotifications::ParseFile("{}", error)->nextId, 1);

  // The numbers sit just past their limits: 2147483648 is one over a signed 32-bit integer,
  // 9223372036854775808 one over a signed 64-bit one, and 4294967296 one over the desktop id
  // accepted above. One faulty entry refuses the whole text.
  for (const char* bad : {
           R"({"nextId": "x"})",
           R"({"nextId": 0})",
           R"({"nextId": 2147483648})",
           R"({"nextId": 1e300})",
           R"({"nextId": 1.5})",
           R"({"pending": {}})",
           R"({"pending": [{"id": 2147483647, "text": "t", "fireTime": 1}]})",  // its next id would overflow
           R"({"pending": [{"id": 1, "text": "t", "fireTime": 1e300}]})",
           R"({"pending": [{"id": 1, "text": "t", "fireTime": 9223372036854775808}]})",
           R"({"pending": [{"id": 1, "text": 5, "fireTime": 1}]})",
           R"({"pending": [{"id": 1, "fireTime": 1}]})",
           R"({"pending": [{"id": 1, "text": "t", "fireTime": 1, "channel": null}]})",
           R"({"shown": [{"id": 1, "desktopId": -1}]})",
           R"({"shown": [{"id": 1, "desktopId": 4294967296}]})",
           R"({"shown": [3]})",
           "[1, 2]",
           "{\"nextId\": 3",
           "",
       }) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(LocalNotifications::ParseFile(bad, error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(StandInFilesTest, AdsAndAnalyticsTakeOnlyCountsInRange) {
  std::string error;
  // The largest int is still accepted, and the "shown" key does not matter, whatever its kind.
  EXPECT_EQ(ads::ParseServedEver(R"({"servedEver": 2147483647, "shown": "any"})", error), INT_MAX);
  // The text with "shown" alone is refused because servedEver is required.
  for (const char* bad : {R"({"servedEver": -1})", R"({"servedEver": 2147483648})", R"({"servedEver": 1e300})",
                          R"({"servedEver": "4"})", R"({"shown": 2})", "4", "{"}) {
    EXPECT_FALSE(ads::ParseServedEver(bad, error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }

  const auto state = analytics::ParseAnalyticsState(R"({"userProperties": {"a": "b"}, "uploaded": 3})", error);
  ASSERT_TRUE(state.has_value()) << error;
  EXPECT_EQ(state->uploaded, 3u);
  EXPECT_EQ(state->userProperties, (nlohmann::json{{"a", "b"}}));
  // Unlike the ads' count, both analytics fields may be absent.
  EXPECT_TRUE(analytics::ParseAnalyticsState("{}", error).has_value());
  // Counts must be whole and not negative, and the properties must be an object, not a list.
  for (const char* bad : {R"({"uploaded": -1})", R"({"uploaded": 1e300})", R"({"uploaded": 2.5})",
                          R"({"userProperties": []})", "[]", "nothing"}) {
    EXPECT_FALSE(analytics::ParseAnalyticsState(bad, error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace platform::sdk
