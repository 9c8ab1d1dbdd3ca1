#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::sdk {

// The crash-reporting stand-in. It keeps the newest developer log lines and the crash-log lines
// in fixed memory; on a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) it writes a
// report (signal, backtrace, those lines) into "crashes/" in the data folder using only
// async-signal-safe calls, then lets the signal end the process as it would have. At the next
// start the log says that the last run crashed and where its report is. Nothing is sent.
class CrashReports {
 public:
  static constexpr const char* kFolder = "crashes";
  static constexpr std::size_t kLines = 64;
  static constexpr std::size_t kLineBytes = 240;
  // Each start keeps the newest this many reports and removes older ones; the index of the
  // reports already announced ("announced.txt") names only the ones kept.
  static constexpr std::size_t kKeptReports = 20;

  // Announces reports left by an earlier run, then watches for fatal signals of this process,
  // writing into dataFolder/crashes. Main thread; may be called again for another data folder.
  static void Start(const std::filesystem::path& dataFolder);
  // A crash-log line (the analytics SDK's crash log); any thread.
  static void AddCrashLogLine(const std::string& line);
  // The reports in the data folder, newest last, and whether one was new at this start.
  static nlohmann::json DumpState();
};

}  // namespace platform::sdk
