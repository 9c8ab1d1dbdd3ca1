#include "platform/store/Store.hpp"

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"

namespace platform {
namespace {

constexpr int kBusyTimeoutMs = 100;
// While the file refuses writes, the end of a frame retries at most this often, so that a
// locked or full disk does not stall every frame by the busy timeout.
constexpr auto kRetryInterval = std::chrono::seconds(1);

Store* currentStore = nullptr;

std::string Quoted(const std::filesystem::path& path) {
  // Appending, not "'" + text + "'": GCC 12 at -O3 reports a false -Wrestrict on the latter.
  std::string text = "'";
  text += path.string();
  text += '\'';
  return text;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

StoreProblem ProblemOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH: return StoreProblem::ReadOnly;
    case SQLITE_FULL: return StoreProblem::DiskFull;
    case SQLITE_IOERR: return StoreProblem::DiskError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreProblem::Locked;
    default: return StoreProblem::Other;
  }
}

std::string Advice(StoreProblem problem) {
  switch (problem) {
    case StoreProblem::ReadOnly:
      return "the data folder or the file in it cannot be written; make both writable for this user";
    case StoreProblem::DiskFull: return "the disk is full; free some space";
    case StoreProblem::DiskError:
      return "the disk could not be written (it may be full, removed or failing); free some space or "
             "check the disk";
    case StoreProblem::Locked: return "another copy of the game may be using it; close that one";
    case StoreProblem::Other: break;
  }
  return "check that the data folder is a writable folder on a working disk";
}

// Every refusal at start names the file and says what to do, whatever SQLite said.
[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& why, int rc) {
  const StoreProblem problem = ProblemOf(rc);
  throw StoreError(
      "Cannot open the saved game " + Quoted(file) + ": " + why + ". To play, " + Advice(problem) + ".",
      problem);
}

// Thrown while opening when the file is there but is not a sound store; Open moves it aside.
struct DamagedFile {
  std::string reason;
};

class Connection {
 public:
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  ~Connection() { sqlite3_close(handle_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* Get() const { return handle_; }
  std::string Message() const { return sqlite3_errmsg(handle_); }

 private:
  sqlite3* handle_;
};

class Statement {
 public:
  Statement() = default;
  Statement(const Connection& connection, const char* sql) {
    const int rc = sqlite3_prepare_v3(connection.Get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
      if (IsDamage(rc)) throw DamagedFile{connection.Message()};
      throw StoreError("Cannot prepare a store statement: " + connection.Message(), ProblemOf(rc));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&& other) noexcept {
    std::swap(stmt_, other.stmt_);
    return *this;
  }

  sqlite3_stmt* Get() const { return stmt_; }

  void BindText(int index, std::string_view text) {
    // A null pointer would bind SQL NULL, not the empty string.
    sqlite3_bind_text(stmt_, index, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }

  // Runs a statement that returns no rows; true on success. Always leaves it ready to run again.
  bool Run() {
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// Runs a pragma or other one-off statement, returning the first column of its first row ("" when
// it returns none). Damage becomes DamagedFile, anything else StoreError.
std::string QueryText(const Connection& connection, const char* sql, const std::filesystem::path& file) {
  Statement statement(connection, sql);
  const int rc = sqlite3_step(statement.Get());
  if (rc == SQLITE_ROW) return ColumnBytes(statement.Get(), 0);
  if (rc == SQLITE_DONE) return {};
  if (IsDamage(rc)) throw DamagedFile{connection.Message()};
  Refuse(file, connection.Message(), rc);
}

bool SameValue(const Store::Value& a, const Store::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // Bitwise, so that -0 replaces 0 and a NaN payload is kept.
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &parts);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

// A leftover journal must go with its file: SQLite would replay it into the fresh store.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames the file and its journal companions to a free "damaged-<stamp>" name and returns it.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
  const std::string base = file.filename().string() + ".damaged-" + UtcStamp();
  std::filesystem::path target;
  for (int attempt = 1;; ++attempt) {
    target = file.parent_path() / (attempt == 1 ? base : base + "." + std::to_string(attempt));
    std::error_code ec;
    bool taken = std::filesystem::exists(target, ec);
    for (std::string_view suffix : kCompanions) {
      taken = taken || std::filesystem::exists(WithSuffix(target, suffix), ec);
    }
    if (!taken) break;
  }
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    throw StoreError("The saved game " + Quoted(file) + " is damaged and cannot be moved aside: " +
                         ec.message() + ". To play, " + Advice(StoreProblem::ReadOnly) + ".",
                     StoreProblem::ReadOnly);
  }
  for (std::string_view suffix : kCompanions) {
    const std::filesystem::path companion = WithSuffix(file, suffix);
    if (!std::filesystem::exists(companion, ec)) continue;
    std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
    if (ec) {
      throw StoreError("Cannot move " + Quoted(companion) + " aside: " + ec.message() + ". To play, " +
                           Advice(StoreProblem::ReadOnly) + ".",
                       StoreProblem::ReadOnly);
    }
  }
  return target;
}

// Reads one row into a value; false when the row does not hold a value this store could have
// written (an unknown type code, or an integer out of 32-bit range).
bool ReadValue(sqlite3_stmt* stmt, std::int64_t typeCode, Store::Value& value) {
  const int storage = sqlite3_column_type(stmt, 2);
  switch (typeCode) {
    case static_cast<int>(StoreType::String):
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return false;
      value = ColumnBytes(stmt, 2);
      return true;
    case static_cast<int>(StoreType::Int): {
      if (storage != SQLITE_INTEGER) return false;
      const sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
      if (number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        return false;
      }
      value = static_cast<std::int32_t>(number);
      return true;
    }
    case static_cast<int>(StoreType::Float):
      // SQLite keeps no NaN; it is written as NULL.
      if (storage == SQLITE_NULL) {
        value = std::numeric_limits<float>::quiet_NaN();
      } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
        value = static_cast<float>(sqlite3_column_double(stmt, 2));
      } else {
        return false;
      }
      return true;
    default: return false;
  }
}

}  // namespace

struct StoreDatabase {
  explicit StoreDatabase(sqlite3* handle) : connection(handle) {}

  Connection connection;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement select;
  Statement upsert;
  Statement upsertAtLeast;
  Statement selectOne;
  Statement erase;
  Statement eraseAll;
  std::chrono::steady_clock::time_point lastFailure{};

  std::string Message() const { return connection.Message(); }
};

namespace {

struct Opened {
  std::unique_ptr<StoreDatabase> database;
  std::map<std::string, Store::Value, std::less<>> entries;
};

// The statements over the entries table. A table of that name that they do not fit was written
// by something else, and the file is not ours to use.
void PrepareTableStatements(StoreDatabase& db) {
  const Connection& connection = db.connection;
  try {
    db.select = Statement(connection, "SELECT key, type, value FROM entries");
    db.upsert = Statement(connection,
                          "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                          "value = excluded.value");
    // The stored integer wins when it is greater; anything else under the key is replaced.
    db.upsertAtLeast =
        Statement(connection,
                  "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = "
                  "CASE WHEN entries.type = excluded.type AND typeof(entries.value) = 'integer' "
                  "AND entries.value > excluded.value THEN entries.value ELSE excluded.value END");
    db.selectOne = Statement(connection, "SELECT key, type, value FROM entries WHERE key = ?1");
    db.erase = Statement(connection, "DELETE FROM entries WHERE key = ?1");
    db.eraseAll = Statement(connection, "DELETE FROM entries");
  } catch (const StoreError&) {
    throw DamagedFile{"no usable entries table: " + connection.Message()};
  }
}

Opened OpenFileOrThrow(const std::filesystem::path& file);

Opened OpenFile(const std::filesystem::path& file) {
  try {
    return OpenFileOrThrow(file);
  } catch (const StoreError& error) {
    // A statement that could not be prepared for a reason other than damage (a read-only or
    // full disk noticed late) still names the file and says what to do.
    const std::string what = error.what();
    if (what.rfind("Cannot open the saved game ", 0) == 0) throw;
    const StoreProblem problem = error.Problem();
    throw StoreError(
        "Cannot open the saved game " + Quoted(file) + ": " + what + ". To play, " + Advice(problem) + ".",
        problem);
  }
}

Opened OpenFileOrThrow(const std::filesystem::path& file) {
  const std::string folder = Quoted(file.parent_path());
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto database = std::make_unique<StoreDatabase>(handle);
  if (rc != SQLITE_OK) {
    const std::string why = handle != nullptr ? database->Message() : sqlite3_errstr(rc);
    if (IsDamage(rc)) throw DamagedFile{why};
    Refuse(file, why, rc);
  }
  sqlite3_extended_result_codes(handle, 1);
  if (sqlite3_db_readonly(handle, "main") == 1) {
    Refuse(file, "it can only be read, not written", SQLITE_READONLY);
  }
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);

  // Closing normally checkpoints the WAL into the file and deletes it; a damaged file must be
  // moved aside with its WAL untouched, so that stays off until the file has passed the checks.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  const Connection& connection = database->connection;
  // Everything that can find the file damaged runs before anything writes to it, so that a
  // damaged file is moved aside exactly as it was found.
  const std::string check = QueryText(connection, "PRAGMA quick_check", file);
  if (check != "ok") throw DamagedFile{"quick check: " + check};
  const bool tableExists =
      !QueryText(connection, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'entries'", file)
           .empty();
  if (tableExists) PrepareTableStatements(*database);

  const std::string mode = QueryText(connection, "PRAGMA journal_mode=WAL", file);
  if (mode != "wal") {
    Log::Warning("Store: the file system of " + folder +
                 " does not allow a WAL journal; using journal mode '" + mode + "'");
  }
  QueryText(connection, "PRAGMA synchronous=NORMAL", file);
  if (!tableExists) {
    // Keys compare byte by byte (BINARY), like the in-memory map, so both agree on identity.
    // Another connection (a tool reading the folder, a test) may have made the table since the
    // check above, so making it again is not an error.
    QueryText(connection,
              "CREATE TABLE IF NOT EXISTS entries ("
              "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
              file);
    PrepareTableStatements(*database);
  }

  Opened opened;
  sqlite3_stmt* select = database->select.Get();
  int step = 0;
  while ((step = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = ColumnBytes(select, 0);
    Store::Value value;
    if (!ReadValue(select, sqlite3_column_int64(select, 1), value)) {
      Log::Warning("Store: ignoring the entry '" + key + "' of " + Quoted(file) +
                   ", which holds no value of a known type");
      continue;
    }
    opened.entries.insert_or_assign(std::move(key), std::move(value));
  }
  sqlite3_reset(select);
  if (step != SQLITE_DONE) {
    if (IsDamage(step)) throw DamagedFile{connection.Message()};
    Refuse(file, connection.Message(), step);
  }

  sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  database->begin = Statement(connection, "BEGIN IMMEDIATE");
  database->commit = Statement(connection, "COMMIT");
  database->rollback = Statement(connection, "ROLLBACK");
  opened.database = std::move(database);
  return opened;
}

bool WriteRow(Statement& upsert, std::string_view key, const Store::Value& value) {
  upsert.BindText(1, key);
  sqlite3_bind_int(upsert.Get(), 2, static_cast<int>(value.index()));
  if (const auto* text = std::get_if<std::string>(&value)) {
    upsert.BindText(3, *text);
  } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(upsert.Get(), 3, *number);
  } else {
    const float real = std::get<float>(value);
    if (std::isnan(real)) {
      sqlite3_bind_null(upsert.Get(), 3);
    } else {
      sqlite3_bind_double(upsert.Get(), 3, real);
    }
  }
  return upsert.Run();
}

}  // namespace

std::string_view StoreTypeName(StoreType type) {
  switch (type) {
    case StoreType::String: return "string";
    case StoreType::Int: return "int";
    case StoreType::Float: return "float";
  }
  return "?";
}

std::unique_ptr<Store> Store::Open(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec || !std::filesystem::is_directory(dataDir)) {
    throw StoreError("Cannot create the data folder " + Quoted(dataDir) + ": " +
                         (ec ? ec.message() : std::string("a file of that name is in the way")) +
                         ". To play, " + Advice(ec ? ProblemOf(SQLITE_CANTOPEN) : StoreProblem::Other) + ".",
                     ec ? StoreProblem::ReadOnly : StoreProblem::Other);
  }
  const std::filesystem::path file = dataDir / kFileName;
  Opened opened;
  try {
    opened = OpenFile(file);
  } catch (const DamagedFile& damage) {
    // OpenFile has closed the file by now (its connection died with the exception).
    const std::filesystem::path aside = MoveAside(file);
    Log::Warning("Store: the file " + Quoted(file) + " is damaged (" + damage.reason + "); moved it to " +
                 Quoted(aside) + " and starting with an empty store");
    try {
      opened = OpenFile(file);
    } catch (const DamagedFile& again) {
      throw StoreError("Cannot create a fresh store file " + Quoted(file) + ": " + again.reason);
    }
  }
  return std::unique_ptr<Store>(new Store(file, std::move(opened.database), std::move(opened.entries)));
}

Store::Store(std::filesystem::path filePath, std::unique_ptr<StoreDatabase> database,
             std::map<std::string, Value, std::less<>> entries)
    : filePath_(std::move(filePath)), db_(std::move(database)), entries_(std::move(entries)) {}

// Only a failed allocation in a log line can throw here, and ending the process is then right.
Store::~Store() {  // NOLINT(bugprone-exception-escape)
  Commit();
  if (!pending_.empty() || eraseAllPending_) {
    Log::Error("Store: closing " + Quoted(filePath_) + " with " + std::to_string(pending_.size()) +
               " changed keys that could not be written; they are lost");
  }
  if (currentStore == this) currentStore = nullptr;
}

bool Store::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  }
  return std::string(defaultValue);
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
  }
  return defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const auto* real = std::get_if<float>(&it->second)) return *real;
  }
  return defaultValue;
}

void Store::SetString(std::string_view key, std::string_view value) {
  Write(key, Value(std::in_place_type<std::string>, value));
}

void Store::SetInt(std::string_view key, std::int32_t value) { Write(key, Value(value)); }

void Store::SetFloat(std::string_view key, float value) { Write(key, Value(value)); }

bool Store::SetIntAtLeast(std::string_view key, std::int32_t value) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const auto* stored = std::get_if<std::int32_t>(&it->second); stored != nullptr && *stored >= value) {
      return false;
    }
    it->second = value;
  } else {
    it = entries_.emplace(std::string(key), Value(value)).first;
  }
  Note(key, Change::AtLeast);
  return true;
}

void Store::Write(std::string_view key, Value value) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    // Games write the same value every frame; leaving the file alone then keeps frames cheap.
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
  Note(key, Change::Put);
}

void Store::Note(std::string_view key, Change change) {
  const auto it = pending_.find(key);
  if (it == pending_.end()) {
    pending_.emplace(std::string(key), change);
    return;
  }
  // A key erased and then raised this frame holds only the new value: a plain write. A plain
  // write followed by a raise in the same frame stays a plain write of the greater value.
  if (change == Change::AtLeast && it->second != Change::AtLeast) change = Change::Put;
  it->second = change;
}

void Store::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  Note(key, Change::Erase);
}

void Store::DeleteAll() {
  entries_.clear();
  pending_.clear();
  eraseAllPending_ = true;
}

void Store::Save() { Commit(); }

void Store::EndFrame() {
  if (failing_ && std::chrono::steady_clock::now() - db_->lastFailure < kRetryInterval) return;
  Commit();
}

void Store::Commit() {
  if (pending_.empty() && !eraseAllPending_) return;
  if (!WritePending()) return;
  pending_.clear();
  eraseAllPending_ = false;
  if (failing_) {
    failing_ = false;
    Log::Info("Store: " + Quoted(filePath_) + " is written again; the changes kept since are in it");
  }
}

// One transaction holding every pending change and nothing else. On any failure it is rolled
// back whole and the changes stay pending, so that the next try writes exactly the same.
bool Store::WritePending() {
  StoreDatabase& db = *db_;
  if (!db.begin.Run()) {
    ReportFailure("start a transaction");
    return false;
  }
  if (eraseAllPending_ && !db.eraseAll.Run()) {
    ReportFailure("delete every entry");
    return false;
  }
  std::vector<std::string_view> raised;
  for (const auto& [key, change] : pending_) {
    bool ok = true;
    switch (change) {
      case Change::Put: ok = WriteRow(db.upsert, key, entries_.find(key)->second); break;
      case Change::AtLeast:
        ok = WriteRow(db.upsertAtLeast, key, entries_.find(key)->second);
        raised.push_back(key);
        break;
      case Change::Erase:
        db.erase.BindText(1, key);
        ok = db.erase.Run();
        break;
    }
    if (!ok) {
      ReportFailure((change == Change::Erase ? "delete '" : "write '") + std::string(key) + "'");
      return false;
    }
  }
  // What the file now holds under a raised key may be another writer's greater value.
  std::vector<std::pair<std::string_view, Value>> stored;
  for (std::string_view key : raised) {
    Statement& select = db.selectOne;
    select.BindText(1, key);
    Value value;
    const int step = sqlite3_step(select.Get());
    const bool read =
        step == SQLITE_ROW && ReadValue(select.Get(), sqlite3_column_int64(select.Get(), 1), value);
    sqlite3_reset(select.Get());
    sqlite3_clear_bindings(select.Get());
    if (read) stored.emplace_back(key, std::move(value));
  }
  if (!db.commit.Run()) {
    ReportFailure("commit");
    return false;
  }
  for (auto& [key, value] : stored) entries_.find(key)->second = std::move(value);
  return true;
}

void Store::ReportFailure(std::string_view what) {
  db_->lastFailure = std::chrono::steady_clock::now();
  if (!failing_) {
    Log::Error("Store: could not " + std::string(what) + " in " + Quoted(filePath_) + ": " + db_->Message() +
               "; the changes stay in memory and are written at a later commit");
  }
  if (sqlite3_get_autocommit(db_->connection.Get()) == 0) db_->rollback.Run();
  failing_ = true;
}

std::vector<Store::Entry> Store::Entries() const {
  std::vector<Entry> result;
  result.reserve(entries_.size());
  for (const auto& [key, value] : entries_) {
    result.push_back(Entry{key, static_cast<StoreType>(value.index()), value});
  }
  return result;
}

std::string Store::DumpJson() const {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : entries_) {
    nlohmann::json item;
    item["type"] = std::string(StoreTypeName(static_cast<StoreType>(value.index())));
    if (const auto* text = std::get_if<std::string>(&value)) {
      item["value"] = *text;
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
      item["value"] = *number;
    } else {
      const float real = std::get<float>(value);
      if (!std::isfinite(real)) {
        item["value"] = nullptr;
      } else {
        // Widening 0.1f gives 0.10000000149011612; go through the float's shortest text instead.
        char shortest[32];
        const auto result = std::to_chars(shortest, shortest + sizeof shortest, real);
        item["value"] = std::strtod(std::string(shortest, result.ptr).c_str(), nullptr);
      }
    }
    document[key] = std::move(item);
  }
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

Store* Store::Current() { return currentStore; }

void Store::SetCurrent(Store* store) { currentStore = store; }

}  // namespace platform
