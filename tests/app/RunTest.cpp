// The real binary, run headless as a tester would run it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/store/Store.hpp"

namespace {

using harness::RunProcess;
using harness::TempDir;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RunTest, HelpAndVersionExitCleanly) {
  auto help = RunProcess({BANANORBIT_BINARY, "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* option : {"--headless", "--frames", "--script", "--dump-store", "--data-dir", "--screenshot"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  auto version = RunProcess({BANANORBIT_BINARY, "--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out.rfind("bananorbit ", 0), 0u);
}

TEST(RunTest, BadArgumentsAndBadScriptsAreRefusedWithStatusTwo) {
  TempDir dir;
  auto unknown = RunProcess({BANANORBIT_BINARY, "--headless", "--fly"});
  EXPECT_EQ(unknown.exitStatus, 2);
  EXPECT_NE(unknown.err.find("--fly"), std::string::npos);

  const auto script = dir.Path() / "bad.script";
  std::ofstream(script) << "at 0.5 tap 10 10\n# fine so far\nat 1 jump\n";
  auto bad = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "2", "--script", script.string(),
                         "--data-dir", (dir.Path() / "data").string()});
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "a bad script is refused before anything starts";
}

TEST(RunTest, DumpStorePrintsEveryKeyWithItsTypeAsJson) {
  TempDir dir;
  // The data folder lies inside the temporary one: the game keeps its developer screenshots
  // beside the data folder.
  const auto data = dir.Path() / "data";
  {
    auto store = platform::Store::Open(data);
    store->SetString("Music", "da");
    store->SetInt("ScoreSvet1", 27);
    store->SetFloat("USER_TOTAL_EARNINGS_PREFS_KEY", 0.25f);
    store->Save();
  }
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "5", "--dump-store", "--data-dir",
                         data.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["Music"]["type"], "string");
  EXPECT_EQ(json["Music"]["value"], "da");
  EXPECT_EQ(json["ScoreSvet1"]["type"], "int");
  EXPECT_EQ(json["ScoreSvet1"]["value"], 27);
  EXPECT_EQ(json["USER_TOTAL_EARNINGS_PREFS_KEY"]["type"], "float");
  EXPECT_DOUBLE_EQ(json["USER_TOTAL_EARNINGS_PREFS_KEY"]["value"].get<double>(), 0.25);
  EXPECT_TRUE(std::filesystem::exists(data / "bananorbit.log"));
}

TEST(RunTest, DumpPlatformPrintsOneObjectAfterTheStore) {
  TempDir dir;
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "5", "--dump-store", "--dump-platform",
                         "--data-dir", (dir.Path() / "data").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The store's dump spans lines; the stand-ins' object is the last line.
  ASSERT_TRUE(run.out.ends_with("\n")) << run.out;
  const std::size_t lastLine = run.out.rfind('\n', run.out.size() - 2);
  ASSERT_NE(lastLine, std::string::npos) << run.out;
  EXPECT_TRUE(nlohmann::json::parse(run.out.substr(0, lastLine)).contains("Music")) << run.out;
  EXPECT_TRUE(nlohmann::json::parse(run.out.substr(lastLine + 1)).is_object()) << run.out;
}

TEST(RunTest, AnUnusableDataFolderIsAClearErrorAtStart) {
  TempDir dir;
  std::ofstream(dir.Path() / "file") << "not a folder";
  const auto dataDir = dir.Path() / "file" / "data";
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "1", "--data-dir", dataDir.string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find(dataDir.string()), std::string::npos) << run.err;
}

// The whole program on a script, compared with the expected decisions of the game; the actual
// lines are kept beside the test binary when they differ.
TEST(RunTest, ScriptedRunOfTheGameSceneMakesTheExpectedDecisions) {
  TempDir dir;
  const auto log = dir.Path() / "run.log";
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "10", "--seed", "7", "--world", "1",
                         "--script", std::string(TEST_DATA_DIR) + "/game_scene.script", "--data-dir",
                         dir.Path().string(), "--log-file", log.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  std::istringstream lines(Read(log));
  std::string line, actual;
  const std::string prefix = "[info] ";
  while (std::getline(lines, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string text = line.substr(prefix.size());
    for (const char* decision : {"Biram Svet ", "Palim Pauzu", "GAsim Pauzu", "Kraj Igre", "Ekrani: "}) {
      if (text.find(decision) != std::string::npos) {
        actual += text + "\n";
        break;
      }
    }
  }
  const std::string expected = Read(std::string(TEST_DATA_DIR) + "/game_scene.expected");
  if (actual != expected) std::ofstream("game_scene.actual") << actual;
  EXPECT_EQ(actual, expected) << "actual lines written to game_scene.actual in the test's folder";
  EXPECT_NE(Read(log).find("stopped after 300 frames"), std::string::npos) << "the script's quit at 5 s ends the run";
}

TEST(RunTest, WorldOptionStartsThatWorldAndRefusesOthers) {
  TempDir dir;
  const auto log = dir.Path() / "run.log";
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "10", "--world", "3", "--data-dir",
                         dir.Path().string(), "--log-file", log.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(Read(log).find("Biram Svet 3"), std::string::npos);
  EXPECT_EQ(Read(log).find("Aktivan Svet je"), std::string::npos) << "straight into the world, never the map";
  for (const char* bad : {"0", "10", "x"}) {
    auto refused = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "1", "--world", bad});
    EXPECT_EQ(refused.exitStatus, 2) << bad;
    EXPECT_NE(refused.err.find("--world"), std::string::npos) << refused.err;
  }
}

}  // namespace
