// Two real game processes on one data folder, and a headless game stopped by a signal.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/store/Store.hpp"

extern char** environ;

namespace {

using harness::RunProcess;
using harness::TempDir;
using namespace std::chrono_literals;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A game running in the background, its standard error in a file; killed if a test leaves it.
class RunningGame {
 public:
  RunningGame(const std::filesystem::path& dataDir, const std::filesystem::path& errFile)
      : dataDir_(dataDir) {
    const std::vector<std::string> argv = {
        BANANORBIT_BINARY, "--headless", "--frames", "100000000", "--data-dir", dataDir.string(),
        "--seed",          "1",          "--world",  "1",         "--autoplay"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) pid_ = -1;
  }
  ~RunningGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  bool Started() const { return pid_ > 0; }

  // True once the game's store is open (its WAL is there): the game holds its folder by then.
  bool WaitUntilPlaying() {
    return WaitUntil([this] { return std::filesystem::exists(dataDir_ / "prefs.sqlite3-wal"); });
  }

  // True once the game has committed the first key of a played level: its frames are running.
  bool WaitUntilLevelPlayed() {
    return WaitUntil([this] {
      if (!std::filesystem::exists(dataDir_ / "prefs.sqlite3-wal")) return false;
      try {
        return platform::Store::Open(dataDir_)->HasKey("tutSvet1");
      } catch (const platform::StoreError&) {
        return false;  // the game held the file for a moment; look again
      }
    });
  }

  template <typename Condition>
  bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  void Signal(int signal) const { kill(pid_, signal); }

  // The exit status (128 + N for a signal), or -1 when the game does not end within the limit.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

 private:
  std::filesystem::path dataDir_;
  pid_t pid_ = -1;
};

harness::ProcessResult ShortRun(const std::filesystem::path& dataDir) {
  return RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "3", "--data-dir", dataDir.string()});
}

TEST(InstanceTest, SecondStartOnTheSameFolderIsRefusedAndTheFirstGoesOn) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  RunningGame first(data, dir.Path() / "first.err");
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.WaitUntilPlaying()) << Read(dir.Path() / "first.err");

  const harness::ProcessResult second = ShortRun(data);
  EXPECT_EQ(second.exitStatus, 3) << second.err;
  EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find(data.string()), std::string::npos) << "names the folder: " << second.err;
  EXPECT_EQ(Occurrences(Read(data / "bananorbit.log"), " starting; seed"), 1u)
      << "the refused start wrote nothing into the running game's log";

  // Another folder is another game.
  const harness::ProcessResult elsewhere = ShortRun(dir.Path() / "other");
  EXPECT_EQ(elsewhere.exitStatus, 0) << elsewhere.err;

  first.Signal(SIGTERM);
  ASSERT_EQ(first.Wait(), 128 + SIGTERM);
  const harness::ProcessResult after = ShortRun(data);
  EXPECT_EQ(after.exitStatus, 0) << "the lock went with the game: " << after.err;
}

TEST(InstanceTest, KilledGameDoesNotBlockTheNextStart) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  {
    RunningGame game(data, dir.Path() / "game.err");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitUntilPlaying()) << Read(dir.Path() / "game.err");
    game.Signal(SIGKILL);
    ASSERT_EQ(game.Wait(), 128 + SIGKILL);
  }
  ASSERT_TRUE(std::filesystem::exists(data / "bananorbit.lock")) << "the file stays; only the lock goes";
  const harness::ProcessResult next = ShortRun(data);
  EXPECT_EQ(next.exitStatus, 0) << next.err;
}

// A headless game told to stop closes its store as the window does when it is closed: the last
// frame's writes are committed and SQLite folds its WAL back into the file and removes it, which
// it does only when the store is closed.
TEST(InstanceTest, HeadlessGameStoppedBySignalClosesItsStore) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    const auto data = dir.Path() / "data";
    RunningGame game(data, dir.Path() / "game.err");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitUntilLevelPlayed()) << Read(dir.Path() / "game.err");
    game.Signal(signal);
    EXPECT_EQ(game.Wait(), 128 + signal) << Read(dir.Path() / "game.err");
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3-wal")) << "the store was not closed";
    const std::string log = Read(data / "bananorbit.log");
    EXPECT_NE(log.find(std::string("stopping: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM")),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("stopped after"), std::string::npos) << log;
    EXPECT_TRUE(platform::Store::Open(data)->HasKey("tutSvet1")) << "the played level's keys are kept";
  }
}

}  // namespace
