// The kill test: the real game, playing by itself in a fresh data folder, is killed with SIGKILL
// at a random moment, again and again, each time relaunched on the same folder with the highest
// world it has unlocked. After every kill the store must pass SQLite's
// integrity check, open with the game's own store code without being moved aside as damaged, and
// still hold every world that was unlocked and every best score at least as high as before: as
// high as the last check found, and as high as a reader saw it an instant before the kill.
//
//   kill_test [--kills N (200)] [--per-folder M (4)] [--max-ms T (700)] [--seed S] [--binary PATH]
//   kill_test --side-files [--rounds R (24)] [--binary PATH]
//
// The second form kills the game while it writes each of the files beside the store instead
// (side_file_kills.cpp); run it under xvfb-run for the window's files.
//
// Each kill comes 5 to T milliseconds after its launch; the game passes worlds 1 to 8 in well
// under a second, so `--per-folder 1 --max-ms 400` puts nearly every kill in the middle of them.
//
// Not a test of CI's run (it takes a few minutes); prints one line per folder and a summary, and
// exits with status 1 when anything was lost.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"
#include "side_file_kills.hpp"

extern char** environ;

namespace {

// Unlocked worlds ("Svet2".."Svet10", markers) and best scores ("ScoreSvet1".."ScoreSvet9").
struct Progress {
  std::map<std::string, bool> worlds;
  std::map<std::string, long long> scores;
};

bool IsWorldKey(const std::string& key) { return key.rfind("Svet", 0) == 0; }
bool IsScoreKey(const std::string& key) { return key.rfind("ScoreSvet", 0) == 0; }

// What a second reader sees in the file right now (committed transactions only).
Progress Peek(const std::filesystem::path& file) {
  Progress p;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return p;
  }
  sqlite3_busy_timeout(db, 200);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (IsWorldKey(key)) p.worlds[key] = true;
      if (IsScoreKey(key)) p.scores[key] = sqlite3_column_int64(stmt, 1);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return p;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

bool AnyDamagedFile(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  }
  return false;
}

// Starts the game on the highest world unlocked so far, as the demo goes on from there (the
// start-up scene would first ask a fresh player's age, which the demo does not answer).
pid_t Launch(const std::string& binary, const std::filesystem::path& data, unsigned seed, int world) {
  std::vector<std::string> args = {binary,        "--headless", "--autoplay",         "--seconds",
                                   "1000000000",  "--seed",     std::to_string(seed), "--data-dir",
                                   data.string(), "--world",    std::to_string(world)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 200;
  int perFolder = 4;
  unsigned seed = 1;
  int maxMs = 700;
  std::string binary = BANANORBIT_BINARY;
  bool sideFiles = false;
  int rounds = 24;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--side-files") {
      sideFiles = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "kill_test: %s needs a value\n", option.c_str());
      return 2;
    }
    if (option == "--rounds")
      rounds = std::atoi(argv[i + 1]);
    else if (option == "--kills")
      kills = std::atoi(argv[i + 1]);
    else if (option == "--per-folder")
      perFolder = std::atoi(argv[i + 1]);
    else if (option == "--max-ms")
      maxMs = std::atoi(argv[i + 1]);
    else if (option == "--seed")
      seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else if (option == "--binary")
      binary = argv[i + 1];
    else {
      std::fprintf(stderr,
                   "usage: kill_test [--kills N] [--per-folder M] [--max-ms T] [--seed S] [--binary PATH]\n"
                   "       kill_test --side-files [--rounds R] [--binary PATH]\n");
      return 2;
    }
  }
  platform::Log::SetStderrEnabled(false);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pause(5, std::max(5, maxMs));  // milliseconds until the kill

  char pattern[] = "/tmp/bananorbit-kill-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path root = pattern;
  if (sideFiles) {
    const int troubled = killtest::RunSideFiles(binary, rounds, root);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::printf("kill_test: %d side-file rounds with a problem\n", troubled);
    return troubled == 0 ? 0 : 1;
  }
  int done = 0, failures = 0, folder = 0;
  // How far the game had got when it was killed: worlds unlocked, as the reader saw them.
  std::map<std::size_t, int> killsAtProgress;
  while (done < kills) {
    const std::filesystem::path data = root / ("folder-" + std::to_string(++folder));
    const std::filesystem::path file = data / platform::Store::kFileName;
    Progress floor;  // what must never be lost from here on
    int inFolder = 0;
    for (; inFolder < perFolder && done < kills; ++inFolder, ++done) {
      int world = 1;
      while (world < 9 && floor.worlds.contains("Svet" + std::to_string(world + 1))) ++world;
      const pid_t pid = Launch(binary, data, seed * 1000 + static_cast<unsigned>(done), world);
      if (pid < 0) {
        std::fprintf(stderr, "kill_test: cannot start %s\n", binary.c_str());
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
      const Progress before = std::filesystem::exists(file) ? Peek(file) : Progress{};
      kill(pid, SIGKILL);
      ++killsAtProgress[before.worlds.size()];
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFSIGNALED(status)) {
        std::printf("kill %d: the game had already ended (status %d)\n", done + 1, status);
        ++failures;
        continue;
      }
      for (const auto& [key, unlocked] : before.worlds) floor.worlds[key] = unlocked;
      for (const auto& [key, score] : before.scores) floor.scores[key] = std::max(floor.scores[key], score);
      if (!std::filesystem::exists(file)) continue;  // killed before the store was first written

      std::string problem;
      const std::string integrity = IntegrityCheck(file);
      if (integrity != "ok") problem = "integrity check: " + integrity;
      Progress after;
      try {
        auto store = platform::Store::Open(data);
        for (const auto& entry : store->Entries()) {
          if (IsWorldKey(entry.key)) after.worlds[entry.key] = true;
          if (IsScoreKey(entry.key) && entry.type == platform::StoreType::Int) {
            after.scores[entry.key] = std::get<std::int32_t>(entry.value);
          }
        }
      } catch (const platform::StoreError& e) {
        problem += std::string(" store does not open: ") + e.what();
      }
      if (AnyDamagedFile(data)) problem += " the store was moved aside as damaged";
      for (const auto& [key, unlocked] : floor.worlds) {
        if (!after.worlds.contains(key)) problem += " lost " + key;
      }
      for (const auto& [key, score] : floor.scores) {
        if (after.scores[key] < score) {
          problem +=
              " " + key + " fell from " + std::to_string(score) + " to " + std::to_string(after.scores[key]);
        }
      }
      if (!problem.empty()) {
        ++failures;
        std::printf("kill %d (folder %d): %s\n", done + 1, folder, problem.c_str());
      }
      floor = after;
    }
    std::printf("folder %d: %d kills, %zu worlds unlocked, best scores:", folder, inFolder,
                floor.worlds.size());
    for (const auto& [key, score] : floor.scores) std::printf(" %s=%lld", key.c_str() + 9, score);
    std::printf("\n");
    std::fflush(stdout);
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  std::printf("kill_test: kills by worlds unlocked at the moment of the kill:");
  for (const auto& [worlds, n] : killsAtProgress) std::printf(" %zu:%d", worlds, n);
  std::printf("\nkill_test: %d kills in %d fresh folders, %d with a loss or a damaged store\n", done, folder,
              failures);
  return failures == 0 ? 0 : 1;
}
