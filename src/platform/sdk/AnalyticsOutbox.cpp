/*
 * Keeps waiting analytics events on disk as one JSON object per line, with new events added at the
 * end and old ones taken off the front. Open comes first: it mends a cut last line, applies the
 * size and age limits and finds the highest sequence number. Append then syncs each event to disk,
 * Oldest reads events for a batch, and DropThrough removes them once acknowledged. Removal from
 * the front is two steps: HeadEnd finds a byte offset, DropHead rewrites the file from there.
 * bytes_ follows the file's size between calls, and no lock is taken.
 */
#include "platform/sdk/AnalyticsOutbox.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/SideFile.hpp"

namespace platform::sdk::analytics {
namespace {

// Nesting allowed in a whole line, counted before it is parsed. A line nested deeper is treated as
// unreadable, so lowering this would turn such stored lines into damage.
constexpr int kMaxDepth = 8;

}  // namespace

// A file's own fsync does not cover its directory entry, so a rename or removal is only sure to
// survive a power loss once the folder is synced too. A bare file name has no parent path, hence
// the current folder.
bool SyncFolderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// UTC text with milliseconds: 1500 gives 1970-01-01T00:00:01.500Z.
std::string OutboxTimeText(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(((ms % 1000) + 1000) % 1000));
  return full;
}

namespace {

// Writes all of `text` to `fd`; false on any error.
bool WriteAll(int fd, std::string_view text) {
  // write may take only part of the text, or be interrupted by a signal before taking any; the
  // loop goes on with what is left.
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A missing or unreadable file counts as 0 bytes, which callers treat like an empty one.
std::uint64_t FileSize(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// Reads lines of `in` one by one without keeping more than one; a line longer than `cap` is
// read through to its end and handed over cut to `cap + 1` bytes (so that it counts as damage).
// Gives false at the end of the file. `complete` says whether the line ended with a newline.
bool NextLine(std::istream& in, std::size_t cap, std::string& line, std::uint64_t& length, bool& complete) {
  line.clear();
  length = 0;
  complete = false;
  char c = 0;
  while (in.get(c)) {
    ++length;
    if (c == '\n') {
      complete = true;
      return true;
    }
    if (line.size() <= cap) line.push_back(c);
  }
  return length > 0;
}

}  // namespace

// Parsing does not throw: bad JSON comes back as a discarded value, which fails the object test.
// The "time" text is not read, since timeMs holds the same moment. `line` comes without its
// newline.
std::optional<OutboxEvent> ParseOutboxLine(std::string_view line, std::size_t maxLineBytes) {
  if (line.size() > maxLineBytes || CheckJsonDepth(line, kMaxDepth)) return std::nullopt;
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const auto seq = j.find("seq");
  const auto time = j.find("timeMs");
  const auto consent = j.find("consent");
  const auto name = j.find("name");
  const auto parameters = j.find("parameters");
  if (seq == j.end() || !seq->is_number_unsigned() || time == j.end() || !time->is_number_integer() ||
      consent == j.end() || !consent->is_boolean() || name == j.end() || !name->is_string() ||
      parameters == j.end() || !parameters->is_object()) {
    return std::nullopt;
  }
  OutboxEvent event;
  event.seq = seq->get<std::uint64_t>();
  event.timeMs = time->get<std::int64_t>();
  event.consented = consent->get<bool>();
  event.name = name->get<std::string>();
  event.parameters = *parameters;
  return event;
}

// Written without indentation, and JSON escapes newlines inside strings, so an event always fills
// exactly one line. Invalid UTF-8 is replaced instead of making dump throw.
std::string OutboxLineText(const OutboxEvent& event) {
  return nlohmann::json{
      {"seq", event.seq},           {"timeMs", event.timeMs}, {"time", OutboxTimeText(event.timeMs)},
      {"consent", event.consented}, {"name", event.name},     {"parameters", event.parameters}}
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

OutboxFile::OutboxFile(std::filesystem::path file, OutboxLimits limits)
    : file_(std::move(file)), limits_(limits) {}

void OutboxFile::SetAside(std::string_view text, std::string_view why) {
  const std::filesystem::path damaged = DamagedPath();
  // The damaged lines are kept for a look, not for ever: past the outbox's own cap the file
  // starts again.
  const bool fresh = FileSize(damaged) + text.size() + 1 > limits_.maxBytes;
  // With a cap of 4096, 4000 bytes already there and a line of 100, 4000 + 100 + 1 is over the
  // cap, so the file is emptied first. Mode 0600 keeps a newly created file to its owner.
  const int fd = ::open(damaged.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (fresh ? O_TRUNC : O_APPEND), 0600);
  std::string line(text.substr(0, limits_.maxBytes - 1));
  line.push_back('\n');
  const bool written = fd >= 0 && WriteAll(fd, line) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  Log::Warning("analytics stand-in: " + std::string(why) + " in " + file_.string() +
               (written ? "; it is set aside in " + damaged.string()
                        : "; it is dropped (" + damaged.string() + " cannot be written)"));
}

// Removes the first `offset` bytes, which must end at a line's end, or the first line left would
// be damaged. False means nothing was dropped and bytes_ is unchanged.
bool OutboxFile::DropHead(std::uint64_t offset, std::string_view why) {
  if (offset == 0) return true;
  std::ifstream in(file_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  // The rest goes through a side file's writer: a new file beside it, synced and renamed over,
  // then the folder synced.
  SideFileWriter writer(file_, "analytics stand-in");
  bool ok = in.good();
  char buffer[64 * 1024];
  // The last read normally comes up short and sets the stream's fail state, which ends the loop;
  // its bytes still count through gcount.
  while (ok && in) {
    in.read(buffer, sizeof buffer);
    const std::streamsize got = in.gcount();
    if (got > 0) ok = writer.Append(buffer, static_cast<std::size_t>(got));
  }
  // A read that failed part way must not replace the file with the part read.
  if (!ok || in.bad() || !writer.Commit()) {
    Log::Warning("analytics stand-in: " + file_.string() + " could not be rewritten (" + std::string(why) +
                 "); it stays as it was");
    return false;
  }
  bytes_ = FileSize(file_);
  return true;
}

// A file that does not exist is no error for remove. One failure does not stop the other
// deletions, and bytes_ is read from disk afterwards because the outbox itself may still be there.
bool OutboxFile::DeleteAll() {
  bool ok = true;
  for (const std::filesystem::path& path : {file_, DamagedPath(), std::filesystem::path(file_.string() + ".tmp")}) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
      ok = false;
      Log::Warning("analytics stand-in: " + path.string() + " cannot be deleted (" + error.message() + ")");
    }
  }
  if (!SyncFolderOf(file_)) ok = false;
  bytes_ = FileSize(file_);
  return ok;
}

// Gives the offset just past the leading lines to remove; it changes nothing in the outbox itself.
// It stops at the first readable event `drop` refuses, so later events stay even if they would
// match. Unreadable lines on the way are included: lines of 120 and 80 bytes dropped and a third
// refused give 200.
template <typename Drop>
std::uint64_t OutboxFile::HeadEnd(Drop drop, bool setAsideDamage) {
  std::ifstream in(file_, std::ios::binary);
  std::uint64_t end = 0;
  std::string line;
  std::uint64_t length = 0;
  bool complete = false;
  while (NextLine(in, limits_.maxLineBytes, line, length, complete) && complete) {
    const std::optional<OutboxEvent> event = ParseOutboxLine(line, limits_.maxLineBytes);
    if (!event) {
      if (setAsideDamage) SetAside(line, "a line that cannot be read");
    } else if (!drop(*event, length)) {
      break;
    }
    end += length;
  }
  return end;
}

void OutboxFile::Open(std::int64_t nowMs) {
  bytes_ = FileSize(file_);
  lastSeq_ = 0;
  if (bytes_ == 0) return;
  // The last line: read back from the end, at most one line's length.
  const std::uint64_t window = std::min<std::uint64_t>(bytes_, limits_.maxLineBytes + 2);
  std::string tail(window, '\0');
  {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(bytes_ - window));
    in.read(tail.data(), static_cast<std::streamsize>(window));
    tail.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  }
  if (!tail.empty() && tail.back() != '\n') {
    // Cut short by a stop during an append: the whole lines before it stay.
    std::uint64_t keep = 0;
    const std::size_t lastNewline = tail.rfind('\n');
    if (lastNewline != std::string::npos) {
      // Turns a position in the tail into one in the file: 5000 bytes, a tail of 1026 and its last
      // newline at 900 give 5000 - 1026 + 900 + 1 = 4875 bytes kept.
      keep = bytes_ - tail.size() + lastNewline + 1;
    } else if (window < bytes_) {
      // A last line longer than any whole line may be: find where it starts.
      std::ifstream in(file_, std::ios::binary);
      std::uint64_t at = 0;
      for (char c = 0; in.get(c); ++at) {
        if (c == '\n') keep = at + 1;
      }
    }
    SetAside(tail.substr(lastNewline == std::string::npos ? 0 : lastNewline + 1), "a last line cut short");
    if (::truncate(file_.c_str(), static_cast<off_t>(keep)) != 0) {
      Log::Warning("analytics stand-in: " + file_.string() + " cannot be mended (" + std::strerror(errno) +
                   "); it starts again");
      std::error_code error;
      std::filesystem::remove(file_, error);
      bytes_ = 0;
      return;
    }
    bytes_ = keep;
    tail.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
  }
  // The number is taken before anything is dropped for size or age, so numbering goes on even if
  // every event is then removed. Searching from size - 2 passes over the line's own newline: in
  // "a\nb\n" it finds the one after "a".
  if (tail.size() >= 2) {
    const std::size_t start = tail.rfind('\n', tail.size() - 2);
    const std::string_view last = std::string_view(tail).substr(start == std::string::npos ? 0 : start + 1);
    if (const auto event = ParseOutboxLine(last.substr(0, last.size() - 1), limits_.maxLineBytes)) {
      lastSeq_ = event->seq;
    }
  }
  // An older or outside file may be far over the cap: only its newest part is kept, cut at a
  // line's start.
  if (bytes_ > limits_.maxBytes) {
    std::ifstream in(file_, std::ios::binary);
    // With a cap of 4000 and a file of 10000, reading starts at 7000; a newline at 7050 makes 7051
    // the new start.
    const std::uint64_t from = bytes_ - limits_.maxBytes * 3 / 4;
    in.seekg(static_cast<std::streamoff>(from));
    std::uint64_t skipped = 0;
    for (char c = 0; in.get(c) && c != '\n';) ++skipped;
    in.close();
    if (DropHead(from + skipped + 1, "over its cap"))
      Log::Warning("analytics stand-in: " + file_.string() + " was over its cap of " +
                   DescribeBytes(limits_.maxBytes) + "; its oldest events are dropped");
  }
  // Only the run of old events at the front goes; an old event behind a younger one waits until it
  // reaches the front.
  const std::int64_t oldest = nowMs - limits_.maxAgeMs;
  const std::uint64_t old =
      HeadEnd([oldest](const OutboxEvent& e, std::uint64_t) { return e.timeMs < oldest; }, true);
  if (old > 0) DropHead(old, "events past their age");
  if (lastSeq_ == 0 && bytes_ > 0) {
    // The last line was damaged: the numbers go on from the highest readable one.
    for (const OutboxEvent& e : All()) lastSeq_ = std::max(lastSeq_, e.seq);
  }
}

bool OutboxFile::Append(const OutboxEvent& event) {
  std::string line = OutboxLineText(event);
  // Measured without the newline, as ParseOutboxLine does, so a line accepted here is not too long
  // when read back.
  if (line.size() > limits_.maxLineBytes) {
    Log::Warning("analytics stand-in: the event \"" + event.name.substr(0, 64) + "\" is longer than " +
                 DescribeBytes(limits_.maxLineBytes) + " and is not kept");
    return false;
  }
  line.push_back('\n');
  if (bytes_ + line.size() > limits_.maxBytes) {
    // Down to three quarters of the cap, so that the file is not rewritten at every event.
    const std::uint64_t target = limits_.maxBytes * 3 / 4;
    std::uint64_t dropped = 0;
    const std::uint64_t end = HeadEnd(
        [&](const OutboxEvent&, std::uint64_t length) {
          // bytes_ stays fixed during the walk and `dropped` counts up. With a cap of 4000, 3900
          // bytes held, a new line of 200 and old lines of 200, six go: 3900 - 1200 + 200 = 2900,
          // within the target of 3000.
          if (bytes_ - dropped + line.size() <= target) return false;
          dropped += length;
          return true;
        },
        true);
    if (DropHead(end, "over its cap"))
      Log::Warning("analytics stand-in: " + file_.string() + " reached its cap of " +
                   DescribeBytes(limits_.maxBytes) + "; its oldest events are dropped");
  }
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const bool ok = fd >= 0 && WriteAll(fd, line) && ::fdatasync(fd) == 0;
  // Saved at once, since close may overwrite errno before the warning is built.
  const int savedErrno = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    Log::Warning("analytics stand-in: " + file_.string() + " cannot be written (" +
                 std::strerror(savedErrno) + "); the event is not kept");
    bytes_ = FileSize(file_);
    return false;
  }
  bytes_ += line.size();
  lastSeq_ = std::max(lastSeq_, event.seq);
  return true;
}

// Only events that match count towards `count`; unreadable, unconsented and earlier ones are
// passed over and left in the file. Upload uses `fromSeq` to gather a kept batch again, and takes
// an empty result to mean its events are gone.
std::vector<OutboxEvent> OutboxFile::Oldest(std::size_t count, std::uint64_t fromSeq) const {
  std::vector<OutboxEvent> events;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  std::uint64_t length = 0;
  bool complete = false;
  while (events.size() < count && NextLine(in, limits_.maxLineBytes, line, length, complete)) {
    if (!complete) break;
    std::optional<OutboxEvent> event = ParseOutboxLine(line, limits_.maxLineBytes);
    if (event && event->consented && event->seq >= fromSeq) events.push_back(std::move(*event));
  }
  return events;
}

std::vector<OutboxEvent> OutboxFile::All() const {
  std::vector<OutboxEvent> events;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  std::uint64_t length = 0;
  bool complete = false;
  while (NextLine(in, limits_.maxLineBytes, line, length, complete) && complete) {
    if (auto event = ParseOutboxLine(line, limits_.maxLineBytes)) events.push_back(std::move(*event));
  }
  return events;
}

// Relies on numbers rising through the file: with 3, 4, 5, 6 and lastSeq 5, three lines go and 6
// stays. Events appended while the upload was under way have higher numbers and are kept.
void OutboxFile::DropThrough(std::uint64_t lastSeq) {
  const std::uint64_t end =
      HeadEnd([lastSeq](const OutboxEvent& e, std::uint64_t) { return e.seq <= lastSeq; }, true);
  DropHead(end, "events uploaded");
}

}  // namespace platform::sdk::analytics
