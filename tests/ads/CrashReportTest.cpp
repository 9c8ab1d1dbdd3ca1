// A deliberate crash leaves a report in the data folder, and the next start names it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/CrashReports.hpp"

namespace {

// Two tests drive crash reporting through the files it leaves on disk. The first lets a child
// process die of a signal and then calls Start in the surviving test process, so the folder is
// what links the crash to the start that announces it. The second fills the folder by hand and
// checks what a single Start removes, logs and writes back to its index. Both clear the log before
// each Start they judge, because the checks search the text logged so far.
TEST(CrashReportTest, AFatalSignalLeavesAReportThatTheNextStartNames) {
  harness::TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  // EXPECT_EXIT runs the block in a child process, so the test process keeps none of its state and
  // sees only the files. The child must die of SIGSEGV itself: a handler that wrote the report and
  // then left with an exit code would fail here.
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
  ASSERT_EQ(reports.size(), 1u);
  std::ifstream in(reports[0]);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("signal: SIGSEGV (11)"), std::string::npos) << report;
  EXPECT_NE(report.find("backtrace:"), std::string::npos);
  EXPECT_NE(report.find("the player tapped NextLevelDugme"), std::string::npos) << report;
  EXPECT_NE(report.find("crash log:\n  LogUserTotalEarnings"), std::string::npos) << report;

  platform::Log::Clear();
  platform::sdk::CrashReports::Start(data);
  EXPECT_TRUE(platform::Log::Contains("The last run crashed; its report is " + reports[0].string()));
  EXPECT_EQ(platform::sdk::CrashReports::DumpState()["reports"].size(), 1u);
  platform::Log::Clear();
  platform::sdk::CrashReports::Start(data);
  EXPECT_FALSE(platform::Log::Contains("The last run crashed")) << "named once";
}

// Reports pile up over many crashed runs: a start keeps the newest ones by the time in their
// names (a ninth-digit time sorts before a tenth-digit one as text, not as time), and the index
// of announced reports is cut to the ones kept, however long it had grown.
TEST(CrashReportTest, AStartKeepsTheNewestReportsAndABoundedIndex) {
  harness::TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  const std::filesystem::path crashes = data / platform::sdk::CrashReports::kFolder;
  std::filesystem::create_directories(crashes);
  const std::size_t keep = platform::sdk::CrashReports::kKeptReports;
  std::vector<std::string> names;  // oldest first
  // Five nine-digit times, 999999990 to 999999994, come before ten-digit ones from 1000000010 up.
  // Pruning by plain text order would take these five for the newest and keep them.
  for (std::size_t i = 0; i < 5; ++i) names.push_back("crash-99999999" + std::to_string(i) + "-7.txt");
  for (std::size_t i = 0; i < keep; ++i)
    names.push_back("crash-10000000" + std::to_string(10 + i) + "-7.txt");
  for (const std::string& name : names) std::ofstream(crashes / name) << "Bananorbit crash report\n";
  std::ofstream(crashes / "unrelated.txt") << "kept\n";
  {
    // Announced by earlier starts: the oldest report, a newer one, and lines of reports long gone.
    std::ofstream index(crashes / "announced.txt");
    // names[10] is the sixth ten-digit name, crash-1000000015-7.txt, so it is kept and already
    // announced, while names.front() is due for removal and must leave the index. The stream
    // closes with the block, which writes the lines out before Start runs.
    index << names.front() << "\n" << names[10] << "\n";
    for (int i = 0; i < 5000; ++i) index << "crash-" << i << "-1.txt\n";
  }

  platform::Log::SetStderrEnabled(false);
  platform::Log::Clear();
  platform::sdk::CrashReports::Start(data);

  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(crashes))
    left.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected(names.end() - static_cast<std::ptrdiff_t>(keep), names.end());
  expected.push_back("announced.txt");
  expected.push_back("unrelated.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected) << "the newest reports, the index and a file that is no report";

  const std::size_t announced = platform::Log::Count("The last run crashed");
  EXPECT_EQ(announced, keep - 1) << "every kept report but the one announced before";
  EXPECT_FALSE(platform::Log::Contains(names.front())) << "a removed report is not announced";

  std::ifstream in(crashes / "announced.txt");
  std::vector<std::string> index;
  for (std::string line; std::getline(in, line);) index.push_back(line);
  std::sort(index.begin(), index.end());
  std::vector<std::string> keptNames(names.end() - static_cast<std::ptrdiff_t>(keep), names.end());
  std::sort(keptNames.begin(), keptNames.end());
  EXPECT_EQ(index, keptNames) << "the index names the kept reports and nothing else";

  platform::Log::Clear();
  platform::sdk::CrashReports::Start(data);
  EXPECT_FALSE(platform::Log::Contains("The last run crashed"));
  EXPECT_EQ(platform::sdk::CrashReports::DumpState()["reports"].size(), keep);
  // The switch holds for the whole process, so it goes back on for later tests.
  platform::Log::SetStderrEnabled(true);
}

}  // namespace
