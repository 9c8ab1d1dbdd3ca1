#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
  std::int64_t frame;  // the engine frame during which the line was written, -1 before the first
};

// The developer log. Every line goes to standard error (from `StderrLevel` up), to the log file
// when one is open, and to an in-memory record that tests read. Safe to call from any thread;
// the record keeps the newest `kMaxKeptLines` lines.
class Log {
 public:
  static constexpr std::size_t kMaxKeptLines = 200000;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Opens (appending) the file that receives every line from now on; false when it cannot.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  static void SetStderrLevel(LogLevel level);
  static void SetStderrEnabled(bool enabled);
  static void SetFrame(std::int64_t frame);

  // What was written since the last Clear, oldest first.
  static std::vector<LogLine> Lines();
  static bool Contains(std::string_view fragment);
  static std::size_t Count(std::string_view fragment);
  static void Clear();

  // One extra receiver of every line (the crash log keeps the newest ones), called with the
  // log's lock held, from whatever thread wrote; null removes it.
  using Tap = void (*)(LogLevel level, std::string_view text);
  static void SetTap(Tap tap);
};

}  // namespace platform
