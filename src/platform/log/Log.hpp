#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);
// "debug", "info", "warning" or "error"; nothing for any other text.
std::optional<LogLevel> LogLevelFromName(std::string_view name);

struct LogLine {
  LogLevel level;
  std::string text;
  std::int64_t frame;  // the engine frame during which the line was written, -1 before the first
};

// The developer log. Every line goes to standard error (from the stderr level up), to the log
// file when one is open (from the file level up; debug lines, such as the aiming player's line
// per shot, only when asked for), and to an in-memory record that tests read. Safe to call from
// any thread; the record keeps the newest `kMaxKeptLines` lines and can be switched off.
//
// The file is bounded: when it would grow past its size limit it is renamed to "<file>.1"
// (replacing the one before) and a fresh one is started, so the log never takes more than
// twice the limit on disk, and a file already over the limit at start is set aside first.
class Log {
 public:
  static constexpr std::size_t kMaxKeptLines = 200000;
  static constexpr std::uintmax_t kDefaultMaxFileBytes = std::uintmax_t{4} * 1024 * 1024;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Opens (appending) the file that receives the lines from now on; false when it cannot.
  static bool OpenFile(const std::string& path, std::uintmax_t maxBytes = kDefaultMaxFileBytes);
  static void CloseFile();
  // Lines below this level stay out of the file (info by default).
  static void SetFileLevel(LogLevel level);
  static void SetStderrLevel(LogLevel level);
  // Whether lines are kept in memory for Lines(), Contains() and Count() (on by default; a
  // player's run has no use for them).
  static void SetRecording(bool enabled);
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
