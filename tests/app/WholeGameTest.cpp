// The whole game as a regression: the real binary plays headless from a first launch, and what it
// leaves behind (its log, the store's dump and the stand-ins' dump) is compared with a checked-in
// expectation, tests/app/data/<case>.expected.
//
// A change that means to change what the game does (a new log line, a new stored key, another
// stand-in member) changes the expectation too. Rewrite it with
//   BANANORBIT_REGENERATE=1 build/ci/tests/app/run_test --gtest_filter='WholeGame*'
// and read the difference in `git diff tests/app/data` before committing it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Process.hpp"
#include "TempDir.hpp"

namespace {

using harness::RunProcess;
using harness::TempDir;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The members whose values come from the wall clock (session stamps and lengths, unlock times):
// the only part of a headless run that differs between two runs of one seed and script.
void MaskWallClock(nlohmann::json& j) {
  static constexpr std::array kWallClock = {"StartSessionTimestamp", "EndSessionTimestamp",
                                            "TimeSpentInApplication", "currentSessionSeconds", "time"};
  if (j.is_array()) {
    for (auto& item : j) MaskWallClock(item);
    return;
  }
  if (!j.is_object()) return;
  for (auto& [key, value] : j.items()) {
    bool clock = false;
    for (const char* name : kWallClock) clock = clock || key == name;
    if (clock && !value.is_null()) {
      // The store's entries hold their value under "value", beside the type.
      if (value.is_object() && value.contains("value")) {
        value["value"] = "<wall clock>";
      } else {
        value = "<wall clock>";
      }
    } else {
      MaskWallClock(value);
    }
  }
}

// The log without the map's per-frame trace of its islands, and with a line repeated at once
// written once with its count, so that the expectation reads as the run's story.
std::string FilteredLog(const std::string& log) {
  std::istringstream in(log);
  std::string out, line, last;
  int repeats = 0;
  const auto flush = [&] {
    if (repeats > 0) out += last + (repeats > 1 ? " [x" + std::to_string(repeats) + "]" : "") + "\n";
  };
  while (std::getline(in, line)) {
    if (line.rfind("[debug] Ostrvo", 0) == 0) continue;
    if (repeats > 0 && line == last) {
      ++repeats;
      continue;
    }
    flush();
    last = line;
    repeats = 1;
  }
  flush();
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> arguments;
};

std::string Output(const Case& c, const TempDir& dir) {
  const auto data = dir.Path() / "data";
  const auto log = dir.Path() / "run.log";
  std::vector<std::string> argv = {BANANORBIT_BINARY, "--headless", "--dump-store", "--dump-platform",
                                   "--log-level", "debug", "--network", "online", "--data-dir",
                                   data.string(), "--log-file", log.string()};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  // The desktop's language would choose the game's; the run is pinned to English.
  auto run = RunProcess(argv, {"LC_ALL=en_GB.UTF-8", "LC_MESSAGES=en_GB.UTF-8", "LANG=en_GB.UTF-8"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;

  std::string logText = FilteredLog(Read(log));
  ReplaceAll(logText, data.string(), "<data>");
  ReplaceAll(logText, ASSETS_DIR, "<assets>");

  // The store's dump spans lines; the stand-ins' object is the last line.
  std::string store, platform;
  const std::size_t lastLine = run.out.size() > 1 ? run.out.rfind('\n', run.out.size() - 2) : std::string::npos;
  if (lastLine != std::string::npos) {
    auto storeJson = nlohmann::json::parse(run.out.substr(0, lastLine), nullptr, false);
    auto platformJson = nlohmann::json::parse(run.out.substr(lastLine + 1), nullptr, false);
    MaskWallClock(storeJson);
    MaskWallClock(platformJson);
    store = storeJson.dump(2);
    platform = platformJson.dump(2);
    ReplaceAll(platform, data.string(), "<data>");
  }
  return "== log\n" + logText + "== store\n" + store + "\n== platform\n" + platform + "\n";
}

class WholeGame : public testing::TestWithParam<Case> {};

TEST_P(WholeGame, LeavesTheExpectedLogStoreAndStandIns) {
  const Case& c = GetParam();
  TempDir dir;
  const std::string actual = Output(c, dir);
  const std::filesystem::path expectedFile = std::filesystem::path(TEST_DATA_DIR) / (std::string(c.name) + ".expected");
  if (const char* regenerate = std::getenv("BANANORBIT_REGENERATE"); regenerate && *regenerate) {
    std::ofstream(expectedFile, std::ios::binary) << actual;
    GTEST_SKIP() << "expectation rewritten: " << expectedFile;
  }
  const std::string expected = Read(expectedFile);
  ASSERT_FALSE(expected.empty()) << "no expectation in " << expectedFile;
  if (actual == expected) return;

  const std::filesystem::path actualFile = std::filesystem::absolute(std::string(c.name) + ".actual");
  std::ofstream(actualFile, std::ios::binary) << actual;
  const auto diff = RunProcess({"diff", "-u", expectedFile.string(), actualFile.string()});
  constexpr std::size_t kShown = 12000;
  ADD_FAILURE() << "the run differs from " << expectedFile << "; its output is in " << actualFile
                << " (if the change is meant, rewrite the expectation as the comment at the top of "
                << "tests/app/WholeGameTest.cpp says)\n"
                << diff.out.substr(0, kShown) << (diff.out.size() > kShown ? "\n[... more in the files]" : "");
}

// The scripted minute of play (shots, a pass, a loss, the map, the settings), and the aiming player
// left to itself in the demo mode (it passes worlds, closes the house card and the sign-in window).
INSTANTIATE_TEST_SUITE_P(
    Runs, WholeGame,
    testing::Values(Case{"whole_game",
                         {"--seconds", "120", "--seed", "7", "--consent-region", "eea", "--script",
                          std::string(TEST_DATA_DIR) + "/whole_game.script"}},
                    Case{"demo", {"--seconds", "100", "--seed", "11", "--consent-region", "other", "--autoplay"}}),
    [](const testing::TestParamInfo<Case>& run) { return std::string(run.param.name); });

}  // namespace
