#include "platform/log/Log.hpp"

#include <atomic>
#include <cstdio>
#include <deque>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  std::FILE* file = nullptr;
  LogLevel stderrLevel = LogLevel::Info;
  bool stderrEnabled = true;
  std::atomic<std::int64_t> frame{-1};
  Log::Tap tap = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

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
  if (s.stderrEnabled && level >= s.stderrLevel) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
  }
  if (s.file != nullptr) {
    std::fprintf(s.file, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
  }
  if (s.tap != nullptr) s.tap(level, text);
  s.lines.push_back(LogLine{level, std::string(text), s.frame.load()});
  if (s.lines.size() > kMaxKeptLines) s.lines.pop_front();
}

void Log::SetTap(Tap tap) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.tap = tap;
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (f == nullptr) return false;
  if (s.file != nullptr) std::fclose(s.file);
  s.file = f;
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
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
