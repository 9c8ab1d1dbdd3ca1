/*
 * Keeps players, the sign-in state, achievement progress and best scores in one SQLite file. Open
 * goes through OpenFile and, when the failure means damage, moves the file aside and tries once
 * more; the object it returns owns the connection until its destructor. Queries build short-lived
 * Statement objects on that connection, bind values, step, and turn the result code into a return
 * value. Database failures do not throw: they are logged and come back as 0, false, an empty
 * optional or a shorter list.
 */
#include "platform/sdk/GameServicesDatabase.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "platform/log/Log.hpp"
#include "platform/resources/SideFile.hpp"

namespace platform::sdk {
namespace {

// Runs at every open, so each table is created only when absent. The primary keys on (player, id)
// and (player, leaderboard) are what the ON CONFLICT clauses below rely on to keep one row per
// pair. SQLite numbers players from 1, which leaves 0 free to mean no player.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS state (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS achievements (
  player INTEGER NOT NULL REFERENCES players(id),
  id TEXT NOT NULL,
  percent REAL NOT NULL,
  unlocked_at TEXT,
  PRIMARY KEY (player, id)
);
CREATE TABLE IF NOT EXISTS scores (
  player INTEGER NOT NULL REFERENCES players(id),
  leaderboard TEXT NOT NULL,
  score INTEGER NOT NULL,
  at TEXT NOT NULL,
  PRIMARY KEY (player, leaderboard)
);
)sql";

// One prepared statement, finalized when it goes.
class Statement {
 public:
  // A failed prepare is logged here and leaves the statement null; Bind then does nothing and Step
  // reports SQLITE_ERROR, so callers need only check the result of Step.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      Log::Error(std::string("Game services: cannot prepare a statement: ") + sqlite3_errmsg(db));
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  Statement& Bind(int i, const std::string& v) {
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string
    // may be bound.
    if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, std::int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, double v) {
    if (stmt_) sqlite3_bind_double(stmt_, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error (logged).
  int Step() {
    if (!stmt_) return SQLITE_ERROR;
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      Log::Error(std::string("Game services: the database refused: ") + sqlite3_errmsg(db_));
    }
    return rc;
  }
  // Columns count from 0, unlike parameters, and may be read only while the last Step returned
  // SQLITE_ROW.
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  double Real(int col) const { return sqlite3_column_double(stmt_, col); }
  bool Null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string Text(int col) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. SQL NULL becomes an empty string; use Null to tell them apart.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Only these say that the file is not a sound database. Anything else (permissions, a read-only
// file or folder, a busy or failing disk) leaves the file as it is: it may hold a player's
// sign-in and achievements that the next start, with the trouble mended, can read again.
bool IsDamage(int rc) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The open database, or null with `why` and the SQLite result code `rc` saying what stopped it.
sqlite3* OpenFile(const std::filesystem::path& path, std::string& why, int& rc) {
  sqlite3* db = nullptr;
  rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
    // SQLite can hand back a handle even when opening fails, and it must still be closed; the
    // message is copied first because it belongs to the handle.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  if (sqlite3_db_readonly(db, "main") == 1) {
    // SQLite falls back to reading alone when the file cannot be written; a platform that cannot
    // record a sign-in or an unlock would lose them without a word.
    rc = SQLITE_READONLY;
    why = "it can only be read, not written";
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 200 ms for another connection's lock before giving up with a busy error.
  sqlite3_busy_timeout(db, 200);
  char* err = nullptr;
  // Opening does not yet read the file's content, so a file that is no database is usually found
  // out here, by the first statements.
  rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &err);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

}  // namespace

std::unique_ptr<GameServicesDatabase> GameServicesDatabase::Open(const std::filesystem::path& dataDir) {
  const std::filesystem::path path = dataDir / kFileName;
  std::string why;
  int rc = SQLITE_OK;
  sqlite3* db = OpenFile(path, why, rc);
  if (db == nullptr) {
    std::error_code ec;
    // Only a file that exists and is damaged goes on to be replaced.
    if (!std::filesystem::exists(path, ec) || !IsDamage(rc)) {
      Log::Error("Game services: cannot use " + path.string() + " (" + why +
                 "); the game goes on without its players, sign-in and achievements and leaves the "
                 "file as it is. To have them back, make the file and the data folder readable and "
                 "writable for this user");
      return nullptr;
    }
    // Not a database of ours: keep it for a look under a name of its own, start a new one.
    if (SetSideFileAside(path, "cannot be used (" + why + ")", "Game services").empty()) {
      Log::Error("Game services: the game goes on without its players, sign-in and achievements");
      return nullptr;
    }
    // The write-ahead log and its index belong to the file just moved; left here, they would sit
    // beside the new database under its name. A missing one is no failure.
    for (const char* companion : {"-wal", "-shm"}) {
      std::filesystem::remove(path.string() + companion, ec);
    }
    db = OpenFile(path, why, rc);
    if (db == nullptr) {
      Log::Error("Game services: cannot open " + path.string() + ": " + why);
      return nullptr;
    }
  }
  // The constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<GameServicesDatabase>(new GameServicesDatabase(db, path));
}

// Statements live only inside the methods, so none is left open to make SQLite refuse the close.
GameServicesDatabase::~GameServicesDatabase() { sqlite3_close(db_); }

std::int64_t GameServicesDatabase::PlayerNamed(const std::string& name) {
  // A known name also ends in SQLITE_DONE without inserting, so the id is looked up afterwards for
  // new and old players alike.
  Statement insert(db_, "INSERT INTO players(name) VALUES (?1) ON CONFLICT(name) DO NOTHING");
  if (insert.Bind(1, name).Step() != SQLITE_DONE) return 0;
  Statement find(db_, "SELECT id FROM players WHERE name = ?1");
  return find.Bind(1, name).Step() == SQLITE_ROW ? find.Int(0) : 0;
}

std::optional<std::string> GameServicesDatabase::PlayerName(std::int64_t playerId) {
  Statement find(db_, "SELECT name FROM players WHERE id = ?1");
  if (find.Bind(1, playerId).Step() != SQLITE_ROW) return std::nullopt;
  return find.Text(0);
}

std::optional<std::string> GameServicesDatabase::State(const std::string& key) {
  Statement find(db_, "SELECT value FROM state WHERE key = ?1");
  if (find.Bind(1, key).Step() != SQLITE_ROW) return std::nullopt;
  return find.Text(0);
}

bool GameServicesDatabase::SetState(const std::string& key, const std::string& value) {
  Statement put(db_,
                "INSERT INTO state(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
  return put.Bind(1, key).Bind(2, value).Step() == SQLITE_DONE;
}

std::int64_t GameServicesDatabase::SignedInPlayer() {
  // Both a missing entry and text that is not a number, or is too large, count as nobody signed
  // in.
  const auto v = State("signed_in");
  if (!v) return 0;
  try {
    return std::stoll(*v);
  } catch (const std::exception&) {
    return 0;
  }
}

bool GameServicesDatabase::Remembered() { return State("remembered").value_or("0") == "1"; }

bool GameServicesDatabase::SetSignedIn(std::int64_t playerId, bool remembered) {
  return SetState("signed_in", std::to_string(playerId)) && SetState("remembered", remembered ? "1" : "0");
}

bool GameServicesDatabase::ReportProgress(std::int64_t playerId, const std::string& achievementId,
                                          double percent, const std::string& now, bool& newlyUnlocked) {
  newlyUnlocked = false;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  Statement find(db_, "SELECT percent, unlocked_at FROM achievements WHERE player = ?1 AND id = ?2");
  const int rc = find.Bind(1, playerId).Bind(2, achievementId).Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
  const bool known = rc == SQLITE_ROW;
  const bool wasUnlocked = known && !find.Null(1);
  if (wasUnlocked) return true;  // progress never goes back, and an unlock happens once
  // The higher value wins: with 40 stored, a report of 25 keeps 40, while 130 is clamped to 100
  // and unlocks.
  const double kept = known && find.Real(0) > percent ? find.Real(0) : percent;
  newlyUnlocked = kept >= 100;
  Statement put(db_,
                "INSERT INTO achievements(player, id, percent, unlocked_at) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT(player, id) DO UPDATE SET percent = ?3, unlocked_at = ?4");
  put.Bind(1, playerId).Bind(2, achievementId).Bind(3, kept);
  // A parameter left unbound is NULL in SQLite.
  if (newlyUnlocked) put.Bind(4, now);  // otherwise NULL: still locked
  return put.Step() == SQLITE_DONE;
}

std::vector<GameServicesDatabase::Achievement> GameServicesDatabase::Achievements(std::int64_t playerId) {
  std::vector<Achievement> out;
  Statement all(db_, "SELECT id, percent, unlocked_at FROM achievements WHERE player = ?1 ORDER BY id");
  all.Bind(1, playerId);
  // An error ends the loop just as the last row does, leaving the rows read so far.
  while (all.Step() == SQLITE_ROW) {
    Achievement a{all.Text(0), all.Real(1), std::nullopt};
    if (!all.Null(2)) a.unlockedAt = all.Text(2);
    out.push_back(std::move(a));
  }
  return out;
}

bool GameServicesDatabase::ReportScore(std::int64_t playerId, const std::string& leaderboardId,
                                       std::int64_t score, const std::string& now) {
  // An equal or lower score changes nothing yet still returns true. With 900 stored, another 900
  // keeps the earlier time, which decides ties in Scores.
  Statement put(db_,
                "INSERT INTO scores(player, leaderboard, score, at) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT(player, leaderboard) DO UPDATE SET score = ?3, at = ?4 WHERE ?3 > score");
  return put.Bind(1, playerId).Bind(2, leaderboardId).Bind(3, score).Bind(4, now).Step() == SQLITE_DONE;
}

std::vector<GameServicesDatabase::Score> GameServicesDatabase::Scores(const std::string& leaderboardId) {
  std::vector<Score> out;
  // Times compare as text, which follows time order for the fixed UTC form; the id settles what is
  // still equal, so the order is stable.
  Statement all(db_,
                "SELECT p.id, p.name, s.score FROM scores s JOIN players p ON p.id = s.player "
                "WHERE s.leaderboard = ?1 ORDER BY s.score DESC, s.at ASC, p.id ASC");
  all.Bind(1, leaderboardId);
  while (all.Step() == SQLITE_ROW) out.push_back({all.Int(0), all.Text(1), all.Int(2)});
  return out;
}

}  // namespace platform::sdk
