#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// The game-services stand-in's own database (the platform's server, kept on this machine):
// "gameservices.sqlite3" in the data folder, apart from the game's store. It holds the players,
// who is signed in and whether a later start may sign in silently, achievement progress by
// identifier with the time of unlock, and leaderboard scores by identifier (the best of each
// player). Every statement is prepared with bound values; nothing is ever pasted into SQL.
// Main thread only.
namespace platform::sdk {

class GameServicesDatabase {
 public:
  static constexpr const char* kFileName = "gameservices.sqlite3";

  struct Achievement {
    std::string id;
    double percent = 0;
    std::optional<std::string> unlockedAt;  // UTC, "2026-12-25T04:30:00Z"
  };
  struct Score {
    std::int64_t playerId = 0;
    std::string player;
    std::int64_t score = 0;
  };

  // Opens or creates the file; null (with a log line) when it cannot be used. A damaged file (not
  // a database, or failing SQLite's checks) is moved aside and a new one started, as the
  // platform's server would forget nothing else; a file that cannot be read or written
  // (permissions, a read-only disk) is left as it is, and the caller goes on without it.
  static std::unique_ptr<GameServicesDatabase> Open(const std::filesystem::path& dataDir);
  ~GameServicesDatabase();
  GameServicesDatabase(const GameServicesDatabase&) = delete;
  GameServicesDatabase& operator=(const GameServicesDatabase&) = delete;

  // The player of that name, created when new; 0 when the database refuses.
  std::int64_t PlayerNamed(const std::string& name);
  std::optional<std::string> PlayerName(std::int64_t playerId);
  // The player signed in on this machine (0: none) and whether the next start signs in silently.
  std::int64_t SignedInPlayer();
  bool Remembered();
  bool SetSignedIn(std::int64_t playerId, bool remembered);

  // Progress in percent; reaching 100 unlocks at `now` (once: the first time of unlock stays).
  // False when the database refuses.
  bool ReportProgress(std::int64_t playerId, const std::string& achievementId, double percent,
                      const std::string& now, bool& newlyUnlocked);
  std::vector<Achievement> Achievements(std::int64_t playerId);
  // Keeps the better of the stored score and this one. False when the database refuses.
  bool ReportScore(std::int64_t playerId, const std::string& leaderboardId, std::int64_t score,
                   const std::string& now);
  // Best first; equal scores by who got there first.
  std::vector<Score> Scores(const std::string& leaderboardId);

  const std::filesystem::path& FilePath() const { return path_; }

 private:
  GameServicesDatabase(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
  std::optional<std::string> State(const std::string& key);
  bool SetState(const std::string& key, const std::string& value);

  sqlite3* db_;
  std::filesystem::path path_;
};

}  // namespace platform::sdk
