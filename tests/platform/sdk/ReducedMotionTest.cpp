// The desktop's wish for less animation, read through GIO's settings. The tests use GIO's
// in-memory settings backend, so that they read and set the schema's key without touching the
// user's desktop settings.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sdk/DesktopSystem.hpp"

namespace {

bool SchemaInstalled() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source != nullptr
                                ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE)
                                : nullptr;
  if (schema == nullptr) return false;
  g_settings_schema_unref(schema);
  return true;
}

class ReducedMotion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("GSETTINGS_BACKEND", "memory", 1); }
};

TEST_F(ReducedMotion, FollowsTheDesktopsEnableAnimationsSetting) {
  ASSERT_TRUE(SchemaInstalled()) << "gsettings-desktop-schemas is installed by the bootstrap";
  GSettings* settings = g_settings_new("org.gnome.desktop.interface");
  g_settings_set_boolean(settings, "enable-animations", TRUE);
  EXPECT_EQ(platform::ReadDesktopReducedMotion(), std::optional<bool>(false)) << "animations on: full motion";
  g_settings_set_boolean(settings, "enable-animations", FALSE);
  EXPECT_EQ(platform::ReadDesktopReducedMotion(), std::optional<bool>(true)) << "animations off: less motion";
  g_settings_reset(settings, "enable-animations");
  g_object_unref(settings);
}

// The first question starts the reading and does not wait for it; the answer comes a moment
// later, from the reading's own thread, and stays.
TEST_F(ReducedMotion, TheFirstAskDoesNotWaitAndTheAnswerComesSoonAfter) {
  ASSERT_TRUE(SchemaInstalled());
  const auto start = std::chrono::steady_clock::now();
  std::optional<bool> answer = platform::DesktopPrefersReducedMotion();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "no waiting";
  for (int i = 0; i < 500 && !answer; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    answer = platform::DesktopPrefersReducedMotion();
  }
  ASSERT_TRUE(answer.has_value()) << "read within five seconds";
  EXPECT_FALSE(*answer) << "the in-memory backend's default: animations on";
  EXPECT_EQ(platform::DesktopPrefersReducedMotion(), answer) << "kept";
}

}  // namespace
