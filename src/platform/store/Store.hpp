#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class StoreType { String, Int, Float };

std::string_view StoreTypeName(StoreType type);  // "string", "int", "float"

// What kind of trouble stopped the store from opening, so that the caller can say what to do.
enum class StoreProblem { Other, ReadOnly, DiskFull, DiskError, Locked };

// Raised when the store cannot be opened at all: the data folder cannot be created or written,
// or SQLite refuses the file for a reason other than damage. The message names the file (or the
// folder, when the file was never reached) and ends with what the player can do about it.
class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& message, StoreProblem problem = StoreProblem::Other)
      : runtime_error(message), problem_(problem) {}
  StoreProblem Problem() const { return problem_; }

 private:
  StoreProblem problem_;
};

struct StoreDatabase;  // the SQLite side of a Store, private to Store.cpp

// The game's persistent key-value store: every key maps to one string, 32-bit integer or 32-bit
// float. Held in one SQLite database file (`kFileName` in the data folder) in WAL mode with
// synchronous=NORMAL: a killed process never loses a committed frame, a power cut may lose the
// last moments but never corrupts the file.
//
// Reads come from an in-memory copy of every entry, so they cost a map lookup and never touch
// the disk. Writes update the copy at once and are noted as pending changes (the keys written or
// deleted, not the whole table); `EndFrame` (called by the engine at the end of every frame) or
// `Save` writes the pending changes in one transaction, so everything a completed frame wrote is
// durable. The destructor commits whatever is pending.
//
// Another writer on the same file (a second connection or process) keeps every key it committed:
// a commit writes only the keys this store changed, and `SetIntAtLeast` compares with the value
// in the file inside the writing transaction, so a lower score never replaces a higher one that
// the other writer committed in the meantime.
//
// Typing rules:
// - A write of one type replaces any earlier value of any type under that key.
// - A read with a type other than the stored one returns the default, as if the key were absent;
//   `HasKey` still answers true, whatever the type.
//
// Damage: a file that is not a database, fails SQLite's quick check, or does not hold the
// expected table is moved aside as "prefs.sqlite3.damaged-<UTC yyyymmddThhmmss>" (with its -wal,
// -shm and -journal companions, named after it), a warning names both paths, and the store
// starts empty.
//
// Disk trouble while running (disk full, another process holding the file locked past the
// 100 ms busy time-out) never throws into the game: the transaction is rolled back, the pending
// changes are kept, an error is logged once, and later commits try them again (the end of a
// frame at most once a second, `Save` at once) until one succeeds. Nothing else in the file is
// touched.
//
// Main thread only. Not copyable.
class Store {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  using Value = std::variant<std::string, std::int32_t, float>;  // index matches StoreType

  struct Entry {
    std::string key;
    StoreType type;
    Value value;
  };

  // Opens or creates dataDir/kFileName, creating dataDir and its parents. Throws StoreError
  // naming the folder when the folder cannot be created or written.
  static std::unique_ptr<Store> Open(const std::filesystem::path& dataDir);

  ~Store();  // NOLINT(bugprone-exception-escape): see Store.cpp
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool HasKey(std::string_view key) const;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);  // NaN and infinities are kept as they are
  // Stores the greater of `value` and the integer stored under `key` (a key that is absent or
  // holds another type counts as holding nothing). The comparison is made twice: with the copy in
  // memory now (true when `value` is greater, i.e. it is a new best here), and with the file when
  // the change is committed, inside the writing transaction; after that commit the copy in memory
  // holds what the file holds, which may be a greater value another writer committed.
  bool SetIntAtLeast(std::string_view key, std::int32_t value);

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits now whatever has been written since the last commit.
  void Save();
  // Called by the engine at the end of every frame; commits what the frame wrote.
  void EndFrame();

  // Every entry, sorted by key (byte order).
  std::vector<Entry> Entries() const;

  // Every entry as pretty JSON, keys sorted:
  //   {"key": {"type": "string"|"int"|"float", "value": ...}, ...}
  // Bytes that are not valid UTF-8 become U+FFFD; a float is written in its shortest form that
  // reads back to the same float, and NaN or an infinity (which JSON cannot hold) as null.
  std::string DumpJson() const;

  // The file this store lives in.
  const std::filesystem::path& FilePath() const { return filePath_; }

  // The store the running game uses; set by the engine, null when none is open.
  static Store* Current();
  static void SetCurrent(Store* store);

 private:
  explicit Store(std::filesystem::path filePath, std::unique_ptr<StoreDatabase> database,
                 std::map<std::string, Value, std::less<>> entries);

  // What a commit does with a key that changed since the last commit.
  enum class Change { Put, Erase, AtLeast };

  void Write(std::string_view key, Value value);
  void Note(std::string_view key, Change change);
  void Commit();
  bool WritePending();
  void ReportFailure(std::string_view what);

  std::filesystem::path filePath_;
  std::unique_ptr<StoreDatabase> db_;
  std::map<std::string, Value, std::less<>> entries_;
  std::map<std::string, Change, std::less<>> pending_;
  bool eraseAllPending_ = false;  // DeleteAll was called: the commit empties the table first
  bool failing_ = false;          // the last commit failed; its changes are still pending
};

}  // namespace platform
