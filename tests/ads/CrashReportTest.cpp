// A deliberate crash leaves a report in the data folder, and the next start names it once.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "Harness.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/CrashReports.hpp"

namespace {

TEST(CrashReportTest, AFatalSignalLeavesAReportThatTheNextStartNames) {
  harness::TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  // EXPECT_EXIT runs the block in a child process, so the signal ends only the child while the
  // files it wrote stay for the checks below. The predicate demands death by SIGSEGV itself: a
  // report writer that ended in a normal exit would fail. The empty pattern accepts any stderr
  // text.
  EXPECT_EXIT(
      {
        platform::sdk::CrashReports::Start(data);
        platform::Log::SetStderrEnabled(false);
        platform::Log::Info("the player tapped NextLevelDugme");
        platform::sdk::analytics::CrashlyticsLog("LogUserTotalEarnings");
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");

  std::vector<std::filesystem::path> reports;
  for (const auto& e : std::filesystem::directory_iterator(data / "crashes")) reports.push_back(e.path());
  // ASSERT, because reports[0] is read next.
  ASSERT_EQ(reports.size(), 1u);
  std::ifstream in(reports[0]);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("signal: SIGSEGV (11)"), std::string::npos) << report;
  EXPECT_NE(report.find("backtrace:"), std::string::npos);
  EXPECT_NE(report.find("the player tapped NextLevelDugme"), std::string::npos) << report;
  // Crash log entries are separate from the ordinary log and stand indented by two spaces under
  // their own heading.
  EXPECT_NE(report.find("crash log:\n  LogUserTotalEarnings"), std::string::npos) << report;

  // Emptied before each Start, so that a match can only come from that Start.
  platform::Log::Clear();
  platform::sdk::CrashReports::Start(data);
  EXPECT_TRUE(platform::Log::Contains("The last run crashed; its report is " + reports[0].string()));
  // Naming the report does not remove it: it is still listed, and only the message is left out at
  // the following Start.
  EXPECT_EQ(platform::sdk::CrashReports::DumpState()["reports"].size(), 1u);
  platform::Log::Clear();
  platform::sdk::CrashReports::Start(data);
  EXPECT_FALSE(platform::Log::Contains("The last run crashed")) << "named once";
}

}  // namespace
