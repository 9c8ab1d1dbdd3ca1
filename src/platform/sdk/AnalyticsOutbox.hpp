#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The analytics stand-in's outbox file ("analytics-outbox.jsonl"): one event a line, oldest
// first, each with its running number, the time it was recorded and the consent it was recorded
// under. Only lines that say they were recorded under consent are ever handed out for upload;
// lines of an older file without that mark never are.
//
// The file is never read whole: opening it reads its last line (a line cut short by a crash
// during an append is cut off and set aside) and the lines at its head that are past the age
// limit; a batch reads lines from the head until it has enough. Appends go to the end with one
// write and a sync; every other change (dropping what was uploaded, what is too old, what is
// over the size cap) writes a new file beside it, syncs it and renames it over the old one, then
// syncs the folder, so that the rename itself survives a power loss.
// Lines that cannot be read are moved to "analytics-outbox.damaged.jsonl" with a warning that
// names it. Main thread.
namespace platform::sdk::analytics {

// Syncs the folder that holds `file`, so that a rename or removal in it is on the disk. False
// when the folder could not be opened or synced.
bool SyncFolderOf(const std::filesystem::path& file);

struct OutboxEvent {
  std::uint64_t seq = 0;    // running number, rising through the file
  std::int64_t timeMs = 0;  // recorded at, milliseconds since 1970 UTC
  bool consented = false;   // recorded while the player's consent allowed analytics to leave
  std::string name;
  nlohmann::json parameters = nlohmann::json::object();
};

struct OutboxLimits {
  std::size_t maxBytes = 1024 * 1024;                  // the file's cap
  std::int64_t maxAgeMs = 30LL * 24 * 60 * 60 * 1000;  // 30 days
  std::size_t maxLineBytes = 16 * 1024;                // a longer line is damage
};

// One line (without its newline) as an event; nothing when it is damaged: not a JSON object, a
// member missing or of the wrong type, longer than `maxLineBytes`.
std::optional<OutboxEvent> ParseOutboxLine(std::string_view line, std::size_t maxLineBytes);
// "2026-12-25T04:30:00.250Z" for milliseconds since 1970.
std::string OutboxTimeText(std::int64_t ms);
// The line for an event, without its newline.
std::string OutboxLineText(const OutboxEvent& event);

class OutboxFile {
 public:
  static constexpr const char* kDamagedName = "analytics-outbox.damaged.jsonl";

  OutboxFile() = default;
  OutboxFile(std::filesystem::path file, OutboxLimits limits);

  // Checks the file as described above; `nowMs` decides what is too old.
  void Open(std::int64_t nowMs);
  // Appends one line; over the cap, the oldest lines are dropped down to three quarters of it
  // first. False (with a warning) when the line could not be written.
  bool Append(const OutboxEvent& event);
  // The oldest events recorded under consent with a number of at least `fromSeq`, at most
  // `count` of them.
  std::vector<OutboxEvent> Oldest(std::size_t count, std::uint64_t fromSeq = 0) const;
  // Every readable event of the file (for --dump-platform and tests; reads the whole file).
  std::vector<OutboxEvent> All() const;
  // Drops the lines at the head up to and including number `lastSeq` (an uploaded batch), and
  // the damaged lines among them.
  void DropThrough(std::uint64_t lastSeq);
  // Deletes every line, and the damaged lines set aside (the player withdrew consent). False,
  // with a warning, when a file could not be removed.
  bool DeleteAll();

  std::uint64_t Bytes() const { return bytes_; }
  // The highest number in the file, 0 when it holds none.
  std::uint64_t LastSeq() const { return lastSeq_; }
  const std::filesystem::path& Path() const { return file_; }
  std::filesystem::path DamagedPath() const { return file_.parent_path() / kDamagedName; }

 private:
  // Rewrites the file without its first `offset` bytes.
  bool DropHead(std::uint64_t offset, std::string_view why);
  void SetAside(std::string_view text, std::string_view why);
  // The byte offset after the head lines that `drop(event, line length)` says go (damaged lines
  // always go, set aside when asked), reading only those lines and the one after them.
  template <typename Drop>
  std::uint64_t HeadEnd(Drop drop, bool setAsideDamage);

  std::filesystem::path file_;
  OutboxLimits limits_;
  std::uint64_t bytes_ = 0;
  std::uint64_t lastSeq_ = 0;
};

}  // namespace platform::sdk::analytics
