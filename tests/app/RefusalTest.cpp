// Bad input from outside, given to the real binary: each is refused at start with a message that
// names the file and what is wrong, and with the usual exit status, never a crash or a silent run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Process.hpp"
#include "TempDir.hpp"

namespace {

using harness::RunProcess;
using harness::TempDir;

// An assets folder that is the game's own except for levels.json, which the case supplies.
std::filesystem::path AssetsWithLevels(const std::filesystem::path& dir) {
  const std::filesystem::path assets = dir / "assets";
  std::filesystem::create_directories(assets);
  for (const auto& entry : std::filesystem::directory_iterator(ASSETS_DIR)) {
    if (entry.path().filename() == "levels.json") continue;
    std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
  }
  return assets;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LevelCase {
  const char* name;
  std::string text;      // written as levels.json; empty: levels.json is a folder
  std::string expected;  // in standard error, after the file's path
};

TEST(RefusalTest, ALevelFileThatCannotBeUsedIsRefusedByNameWithoutACrash) {
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  std::string levels = Read(std::string(ASSETS_DIR) + "/levels.json");
  std::string huge = levels;
  huge.resize(1024 * 1024 + 1, ' ');
  std::string tooBig = levels;
  tooBig.replace(tooBig.find("\"brojMetkova\": 30"), 17, "\"brojMetkova\": 1e999");
  std::string deepField = levels;
  deepField.replace(deepField.find("\"brojMetkova\": 30"), 17, "\"brojMetkova\": " + deep);
  const LevelCase cases[] = {
      {"a number too large for a double", tooBig, "levels.json: not valid JSON: "},
      {"a value nested 100000 deep", deepField,
       "levels.json: the file: nested deeper than the limit of 16 levels"},
      {"a whole file nested 100000 deep", deep,
       "levels.json: the file: nested deeper than the limit of 16 levels"},
      {"a file over the size limit", huge, "levels.json: larger than the limit of 1048576 bytes (1 MiB)"},
      {"a folder in place of the file", "", "levels.json: is a folder, not a file"},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto assets = AssetsWithLevels(dir.Path());
    if (c.text.empty()) {
      std::filesystem::create_directory(assets / "levels.json");
    } else {
      std::ofstream(assets / "levels.json", std::ios::binary) << c.text;
    }
    for (const char* world : {"1", ""}) {
      std::vector<std::string> args = {
          BANANORBIT_BINARY, "--headless",    "--frames",   "5",
          "--assets",        assets.string(), "--data-dir", (dir.Path() / "data").string()};
      if (*world) args.insert(args.end(), {"--world", world});
      auto run = RunProcess(args);
      EXPECT_EQ(run.exitStatus, 1) << run.err;
      EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
      EXPECT_NE(run.err.find((assets / "levels.json").string()), std::string::npos) << run.err;
      EXPECT_LT(run.err.size(), 2000u) << "the message quotes no whole value";
    }
  }
}

TEST(RefusalTest, ScriptsThatAreNoScriptFilesAndScreenshotsOfAHeadlessRunAreRefused) {
  TempDir dir;
  const auto folder = dir.Path() / "scripts";
  std::filesystem::create_directory(folder);
  const auto withShot = dir.Path() / "shot.script";
  std::ofstream(withShot) << "at 0.5 tap 10 10\nat 1 screenshot map.png\n";
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"--script", folder.string()},
       "cannot use the script " + folder.string() + ": is a folder, not a file"},
      {{"--script", "/dev/zero"},
       "cannot use the script /dev/zero: larger than the limit of 4194304 bytes (4 MiB)"},
      {{"--script", withShot.string()},
       withShot.string() + ": line 2: screenshot map.png needs a window and cannot be used with --headless"},
      {{"--screenshot", (dir.Path() / "end.png").string()},
       "--screenshot " + (dir.Path() / "end.png").string() +
           " needs a window and cannot be used with --headless"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {
        BANANORBIT_BINARY, "--headless", "--frames", "5", "--data-dir", (dir.Path() / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto run = RunProcess(args);
    EXPECT_EQ(run.exitStatus, 2) << c.expected << "\n" << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "refused before anything starts";
  }
}

// A read-only or full disk needs a file system of its own: the test mounts a small tmpfs inside
// a user and mount namespace of its own (unshare), where even an ordinary user may. Where the
// machine allows no such namespace, the case is reported as skipped, not passed.
bool CanMountPrivately() {
  TempDir probe;
  return RunProcess(
             {"unshare", "-rm", "mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", probe.Path().string()})
             .exitStatus == 0;
}

TEST(RefusalTest, AReadOnlyOrFullDiskAtStartNamesTheSavedGameAndSaysWhatToDo) {
  if (!CanMountPrivately()) GTEST_SKIP() << "no private mount namespace on this machine (unshare -rm)";
  TempDir dir;
  const auto mountPoint = dir.Path() / "disk";
  std::filesystem::create_directory(mountPoint);
  const auto data = mountPoint / "data";
  const std::string game = std::string(BANANORBIT_BINARY) + " --headless --frames 3 --data-dir " +
                           data.string() + " --log-file " + (dir.Path() / "log.txt").string();
  struct Case {
    const char* name;
    std::string steps;  // run inside the namespace with the tmpfs mounted on mountPoint
    std::string expected;
  };
  const Case cases[] = {
      {"read-only", game + " && mount -o remount,ro " + mountPoint.string() + " && " + game,
       "To play, the data folder or the file in it cannot be written; make both writable for this user."},
      {"full",
       "mkdir " + data.string() + " && (head -c 1048576 /dev/zero > " + mountPoint.string() +
           "/filler 2>/dev/null; true) && " + game,
       "To play, the disk is full; free some space."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = RunProcess({"unshare", "-rm", "sh", "-c",
                           "mount -t tmpfs -o size=256k tmpfs " + mountPoint.string() + " && " + c.steps});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find("Cannot open the saved game '" + (data / "prefs.sqlite3").string() + "'"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--data-dir DIR"), std::string::npos) << run.err;
  }
}

}  // namespace
