#include "platform/sdk/CrashReports.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/resources/SideFile.hpp"

namespace platform::sdk {
namespace {

// A ring of fixed lines: written under a lock by the game, read without one by the signal
// handler (a torn line in a crash report is better than a handler that could block).
struct Ring {
  std::array<std::array<char, CrashReports::kLineBytes>, CrashReports::kLines> lines{};
  // Counts the lines ever added and is not wrapped; the slot is this value modulo kLines.
  std::atomic<std::size_t> next{0};
  std::mutex mutex;

  void Add(std::string_view text) {
    std::lock_guard lock(mutex);
    // The 65th line finds next at 64, and 64 % 64 is slot 0, so it replaces the oldest line.
    const std::size_t at = next.load(std::memory_order_relaxed) % CrashReports::kLines;
    // Longer text is cut to 239 bytes to leave room for the terminator; the cut counts bytes, so
    // it can split a UTF-8 character.
    const std::size_t n = std::min(text.size(), CrashReports::kLineBytes - 1);
    std::memcpy(lines[at].data(), text.data(), n);
    lines[at][n] = '\0';
    // Stored after the text with release order, so a reader that loads the new count with acquire
    // also sees the finished line.
    next.store(next.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
};

Ring gLog;
Ring gCrashLog;
// A plain array, so the handler can read the path without touching the heap.
char gFolder[1024] = {};
std::atomic<bool> gInstalled{false};
std::filesystem::path gDataFolder;
std::vector<std::string> gAnnounced;

void LogTap(LogLevel /*level*/, std::string_view text) { gLog.Add(text); }

// ---- async-signal-safe writing -----------------------------------------------------------

void Put(int fd, const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  // write may take only part of the text, so the loop goes on with the rest; on an error the
  // remainder is dropped.
  while (n > 0) {
    const ssize_t w = ::write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

// `value` in decimal, written from the end of `digits` without allocating (the signal handler
// may not); returns where the text starts.
const char* Decimal(long long value, char (&digits)[24]) {
  int i = 23;
  digits[i] = '\0';
  const bool negative = value < 0;
  // Adding 1 before negating avoids overflow for the smallest long long: -5 becomes -(-4) = 4,
  // then 4 + 1 = 5.
  unsigned long long v =
      negative ? static_cast<unsigned long long>(-(value + 1)) + 1 : static_cast<unsigned long long>(value);
  // The body runs at least once, so zero gives "0" and not an empty text.
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && i > 1);
  if (negative) digits[--i] = '-';
  return digits + i;
}

void PutNumber(int fd, long long value) {
  char digits[24];
  Put(fd, Decimal(value, digits));
}

void PutRing(int fd, const Ring& ring) {
  const std::size_t end = ring.next.load(std::memory_order_acquire);
  const std::size_t begin = end > CrashReports::kLines ? end - CrashReports::kLines : 0;
  for (std::size_t i = begin; i < end; ++i) {
    const auto& line = ring.lines[i % CrashReports::kLines];
    Put(fd, "  ");
    // Put measures the text and then writes it, so it gets a private copy that a thread still
    // logging cannot change in between.
    char copy[CrashReports::kLineBytes];
    std::size_t n = 0;
    while (n + 1 < sizeof copy && line[n] != '\0') {
      copy[n] = line[n];
      ++n;
    }
    copy[n] = '\0';
    Put(fd, copy);
    Put(fd, "\n");
  }
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

void OnFatalSignal(int sig) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char path[1200];
  std::size_t n = 0;
  // Stops one byte short of the buffer's end, which keeps room for the terminator set below.
  auto add = [&](const char* part) {
    while (*part != '\0' && n + 1 < sizeof path) path[n++] = *part++;
  };
  add(gFolder);
  add("/crash-");
  char digits[24];
  add(Decimal(now.tv_sec, digits));
  add("-");
  add(Decimal(::getpid(), digits));
  add(".txt");
  path[n] = '\0';
  ::mkdir(gFolder, 0700);
  // If the file cannot be opened, the report is skipped but the signal is still raised below.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    Put(fd, "Bananorbit crash report\nsignal: ");
    Put(fd, SignalName(sig));
    Put(fd, " (");
    PutNumber(fd, sig);
    Put(fd, ")\ntime: ");
    PutNumber(fd, static_cast<long long>(now.tv_sec));
    Put(fd, " seconds since 1970-01-01 UTC\nbacktrace:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    Put(fd, "crash log:\n");
    PutRing(fd, gCrashLog);
    Put(fd, "last log lines:\n");
    PutRing(fd, gLog);
    ::close(fd);
  }
  // SA_RESETHAND put the default action back: raising again ends the process as the signal would.
  ::raise(sig);
}

void Install() {
  // Later calls change nothing here; the installed handler picks up a new folder through gFolder.
  if (gInstalled.exchange(true)) return;
  // backtrace() loads its unwinder on first use, which is not safe inside a handler; load it now.
  void* warm[2];
  ::backtrace(warm, 2);
  // A stack overflow leaves no room to run the handler on the normal stack. The buffer is static
  // because it must outlive this call, and sigaltstack applies to the calling thread only.
  static char altStack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = altStack;
  stack.ss_size = sizeof altStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = &OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  // No extra signals are blocked, but the one being handled is, so the copy raised at the
  // handler's end arrives when the handler returns.
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::sigaction(sig, &action, nullptr);
  Log::SetTap(&LogTap);
}

// "crash-<seconds>-<process>.txt", as OnFatalSignal names them.
bool IsReportName(std::string_view name) {
  if (!name.starts_with("crash-") || !name.ends_with(".txt")) return false;
  const std::string_view middle = name.substr(6, name.size() - 10);
  const std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size()) return false;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return false;
  }
  return true;
}

// The time a report was written, from its name "crash-<seconds>-<pid>.txt"; 0 when it has none.
long long ReportTime(const std::filesystem::path& report) {
  const std::string name = report.filename().string();
  long long seconds = 0;
  for (std::size_t i = 6;
       i < name.size() && name[i] >= '0' && name[i] <= '9' && seconds < 1'000'000'000'000LL; ++i)
    seconds = seconds * 10 + (name[i] - '0');
  return seconds;
}

// Oldest first: by the time in the name, then by name.
std::vector<std::filesystem::path> Reports(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && IsReportName(name))
      found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    const long long ta = ReportTime(a);
    const long long tb = ReportTime(b);
    return ta != tb ? ta < tb : a < b;
  });
  return found;
}

// Removes all but the newest kKeptReports reports; returns the ones kept, oldest first.
std::vector<std::filesystem::path> TrimReports(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> reports = Reports(folder);
  if (reports.size() <= CrashReports::kKeptReports) return reports;
  const std::size_t excess = reports.size() - CrashReports::kKeptReports;
  std::error_code ec;
  for (std::size_t i = 0; i < excess; ++i) std::filesystem::remove(reports[i], ec);
  Log::Info("crash reports: removed the " + std::to_string(excess) + " oldest, keeping the newest " +
            std::to_string(CrashReports::kKeptReports) + " in " + folder.string());
  reports.erase(reports.begin(), reports.begin() + static_cast<std::ptrdiff_t>(excess));
  return reports;
}

// The index names exactly the reports kept, so it never grows past them. Written whole, so
// that a start killed while writing leaves the old index or the new one.
void WriteIndex(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& reports) {
  std::string lines;
  for (const auto& report : reports) lines += report.filename().string() + "\n";
  WriteSideFile(folder / "announced.txt", lines, "crash reports");
}

}  // namespace

void CrashReports::Start(const std::filesystem::path& dataFolder) {
  gDataFolder = dataFolder;
  gAnnounced.clear();
  const std::filesystem::path folder = dataFolder / kFolder;
  const std::string text = folder.string();
  if (text.size() >= sizeof gFolder) {
    Log::Warning("crash reports: the data folder's path is too long, crashes are not reported");
    return;
  }
  // Reports already announced by an earlier start are listed in "announced.txt".
  const std::filesystem::path index = folder / "announced.txt";
  const SideFileRead read = ReadSideFile(index, kCrashIndexMaxBytes, "crash reports");
  std::vector<std::string> known;
  for (std::size_t start = 0; read.Ok() && start < read.bytes.size();) {
    const std::size_t end = read.bytes.find('\n', start);
    const std::string name = read.bytes.substr(start, end == std::string::npos ? end : end - start);
    // One report's name a line, each line ended: anything else was cut short or is not ours,
    // and every report is announced again rather than one never.
    if (end == std::string::npos || !IsReportName(name)) {
      SetSideFileAside(index, "is not a list of crash reports", "crash reports");
      known.clear();
      break;
    }
    known.push_back(name);
    start = end + 1;
  }
  const std::vector<std::filesystem::path> kept = TrimReports(folder);
  std::vector<std::string> fresh;
  for (const auto& report : kept) {
    const std::string name = report.filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) fresh.push_back(name);
  }
  for (const std::string& name : fresh) {
    Log::Error("The last run crashed; its report is " + (folder / name).string());
    gAnnounced.push_back((folder / name).string());
  }
  if (!fresh.empty() || known.size() != kept.size()) WriteIndex(folder, kept);
  std::memcpy(gFolder, text.c_str(), text.size() + 1);
  Install();
}

void CrashReports::AddCrashLogLine(const std::string& line) { gCrashLog.Add(line); }

// Lists the folder as it is now, while "announcedAtStart" holds what the latest Start found to be
// new.
nlohmann::json CrashReports::DumpState() {
  nlohmann::json reports = nlohmann::json::array();
  if (!gDataFolder.empty()) {
    for (const auto& report : Reports(gDataFolder / kFolder)) reports.push_back(report.string());
  }
  return nlohmann::json{{"reports", reports}, {"announcedAtStart", gAnnounced}};
}

}  // namespace platform::sdk
