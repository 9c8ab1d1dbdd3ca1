#include "platform/log/Log.hpp"

#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  std::FILE* file = nullptr;
  std::string filePath;
  std::uintmax_t fileBytes = 0;
  std::uintmax_t maxFileBytes = Log::kDefaultMaxFileBytes;
  LogLevel fileLevel = LogLevel::Info;
  LogLevel stderrLevel = LogLevel::Info;
  bool stderrEnabled = true;
  bool recording = true;
  std::atomic<std::int64_t> frame{-1};
  Log::Tap tap = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

std::string OldFile(const std::string& path) { return path + ".1"; }

// One line as both standard error and the file get it: "[level] text\n".
void WriteLine(std::FILE* to, LogLevel level, std::string_view text) {
  const std::string_view name = LogLevelName(level);
  std::fprintf(to, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(text.size()),
               text.data());
}

// The bytes WriteLine writes.
std::size_t LineBytes(LogLevel level, std::string_view text) {
  return LogLevelName(level).size() + text.size() + 4;  // "[" "] " "\n"
}

// With the state locked: closes the file, if one is open.
void CloseLocked(LogState& s) {
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
}

// Moves the file (closed) aside as its one old copy; true when the path is free afterwards.
bool SetAside(const std::string& path) {
  std::error_code ec;
  std::filesystem::rename(path, OldFile(path), ec);
  if (!ec) return true;
  std::filesystem::remove(path, ec);
  return !ec;
}

// With the state locked: starts the file afresh when `more` bytes would take it past the limit.
void RotateIfNeeded(LogState& s, std::size_t more) {
  if (s.file == nullptr || s.fileBytes + more <= s.maxFileBytes || s.fileBytes == 0) return;
  CloseLocked(s);
  SetAside(s.filePath);
  s.file = std::fopen(s.filePath.c_str(), "a");
  s.fileBytes = 0;
}

}  // namespace

std::optional<LogLevel> LogLevelFromName(std::string_view name) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (LogLevelName(level) == name) return level;
  }
  return std::nullopt;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.stderrEnabled && level >= s.stderrLevel) WriteLine(stderr, level, text);
  if (s.file != nullptr && level >= s.fileLevel) {
    const std::size_t bytes = LineBytes(level, text);
    RotateIfNeeded(s, bytes);
    if (s.file != nullptr) {
      WriteLine(s.file, level, text);
      std::fflush(s.file);
      s.fileBytes += bytes;
    }
  }
  if (s.tap != nullptr) s.tap(level, text);
  if (!s.recording) return;
  s.lines.push_back(LogLine{level, std::string(text), s.frame.load()});
  if (s.lines.size() > kMaxKeptLines) s.lines.pop_front();
}

void Log::SetTap(Tap tap) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.tap = tap;
}

bool Log::OpenFile(const std::string& path, std::uintmax_t maxBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
  std::error_code ec;
  std::uintmax_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (ec) size = 0;
  // A log left over the limit (by an older build, or a limit lowered since) is set aside before
  // anything is added, so that it cannot keep a full disk full.
  if (size >= maxBytes && size > 0 && SetAside(path)) size = 0;
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (f == nullptr) return false;
  s.file = f;
  s.filePath = path;
  s.fileBytes = size;
  s.maxFileBytes = maxBytes;
  return true;
}

void Log::SetFileLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.fileLevel = level;
}

void Log::SetRecording(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.recording = enabled;
  if (!enabled) s.lines.clear();
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

void Log::SetFrame(std::int64_t frame) { State().frame.store(frame); }

std::vector<LogLine> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

std::size_t Log::Count(std::string_view fragment) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::size_t n = 0;
  for (const LogLine& line : s.lines) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

}  // namespace platform
