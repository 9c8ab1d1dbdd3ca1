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
// the disk. Writes update the copy at once and go into a transaction that the first write of a
// frame opens; `EndFrame` (called by the engine at the end of every frame) or `Save` commits it,
// so everything a completed frame wrote is durable. The destructor commits whatever is pending.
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
// Disk trouble while running (disk full, another process holding the file locked) never throws
// into the game: the in-memory copy stays authoritative, an error is logged once, and the next
// commit rewrites the whole table from memory until one succeeds.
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

  void Write(std::string_view key, Value value);
  void Commit();
  bool BeginIfNeeded();
  bool RewriteAll();
  void ReportFailure(std::string_view what);

  std::filesystem::path filePath_;
  std::unique_ptr<StoreDatabase> db_;
  std::map<std::string, Value, std::less<>> entries_;
  bool inTransaction_ = false;
  bool rewritePending_ = false;  // the file no longer matches memory after a failed write
};

}  // namespace platform
