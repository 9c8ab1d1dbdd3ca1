// The kill test's side-file mode: the game is killed at a chosen moment of writing one of the
// files it keeps beside its store, and the next start must work with nothing committed lost.
//
// Each file has a flow that writes it: a headless first start that answers the year question and
// the consent form and then plays by itself (consent-platform.json, ads.json, the analytics
// files, notifications.json), or a short window start (fonts.txt, texts.bin, pictures/*.pic,
// renderer.txt; needs $DISPLAY, e.g. under xvfb-run). One unkilled run of each flow is watched
// with inotify in a fresh folder, and once more as a later start on a copy of that folder: they
// give the complete version of each file and the number of file-system events (create, write,
// close, rename) writing it makes in each kind of start. Then, round after round, the flow runs
// again in a fresh folder or, every other round, as a later start in a copy of the complete
// folder (so that there is an older version to lose), and the game is killed right after the
// k-th event of the file's writing, k going through the events in turn. A kind of start that
// does not write the file is left out.
//
// The game and this program share one processor, this program at a real-time priority: each
// event wakes it before the game runs on, so that the kill lands right after that event's system
// call. Without the right to a real-time priority (not root) the kill lands a little later, by
// chance; the summary says which.
//
// After each kill:
//   - the file is absent, its older version, or complete (JSON files parse; the window's files
//     are byte for byte those of the unkilled run), else it counts as a corruption;
//   - leftovers of the write (temporary files named after it) are counted, before and after
//     the next start;
//   - the next start (the same flow, short) must exit 0 and log no warning or error naming the
//     file, and the store must open undamaged with every key of the older version.
#include "side_file_kills.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/Store.hpp"

extern char** environ;

namespace killtest {
namespace {

enum class Flow { Headless, Window };
enum class Check { Json, JsonLines, Reference };

struct Target {
  const char* name;  // in the data folder; "pictures/" stands for every file in that folder
  Flow flow;
  Check check;
};

const Target kTargets[] = {
    {"consent-platform.json", Flow::Headless, Check::Json},
    {"ads.json", Flow::Headless, Check::Json},
    {"analytics.json", Flow::Headless, Check::Json},
    {"analytics-outbox.jsonl", Flow::Headless, Check::JsonLines},
    {"notifications.json", Flow::Headless, Check::Json},
    {"fonts.txt", Flow::Window, Check::Reference},
    {"texts.bin", Flow::Window, Check::Reference},
    {"pictures/", Flow::Window, Check::Reference},
    {"renderer.txt", Flow::Window, Check::Reference},
};

// The first start's answers: a year of birth a few years back, and the consent form's options
// with analytics turned on; then the aiming player plays, and the game goes to the background
// and back once (reminders are set when the player leaves).
constexpr const char* kFirstStartScript =
    "at 0.8 key Down\n"
    "at 1.3 key Down\n"
    "at 1.8 key Down\n"
    "at 2.7 key Return\n"
    "at 2.8 await ConsentButton\n"
    "at 3.6 tap-object ManageOptionsButton\n"
    "at 3.9 tap-object AnalyticsSwitch\n"
    "at 4.6 tap-object ConfirmChoicesButton\n"
    "at 20 background\n"
    "at 22 foreground\n";

// A later start on the same folder: no questions; the aiming player plays, and the player leaves
// and comes back twice.
constexpr const char* kLaterStartScript =
    "at 5 background\n"
    "at 6 foreground\n"
    "at 40 background\n"
    "at 41 foreground\n";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsPictures(const Target& t) { return std::string(t.name) == "pictures/"; }

// The folder a target's file lives in and the test a file-system event's name must pass.
std::filesystem::path TargetFolder(const Target& t, const std::filesystem::path& data) {
  return IsPictures(t) ? data / "pictures" : data;
}
bool NameBelongs(const Target& t, const std::string& name) {
  if (IsPictures(t)) return true;
  // The file itself and any temporary file named after it.
  return name.find(t.name) != std::string::npos;
}

// ---- Running the game -------------------------------------------------------------------

struct Launched {
  pid_t pid = -1;
};

std::vector<std::string> FlowArguments(Flow flow, const std::string& binary,
                                       const std::filesystem::path& data, const std::filesystem::path& script,
                                       bool shortRun, unsigned seed) {
  std::vector<std::string> args = {binary, "--data-dir", data.string(), "--seed", std::to_string(seed)};
  if (flow == Flow::Headless) {
    args.insert(args.end(), {"--headless", "--consent-region", "eea"});
    if (shortRun) {
      args.insert(args.end(), {"--frames", "120"});
    } else {
      args.insert(args.end(), {"--autoplay", "--seconds", "90", "--script", script.string()});
    }
  } else {
    args.insert(args.end(), {"--frames", shortRun ? "20" : "60"});
  }
  return args;
}

// Starts the game on processor `cpu` (all its threads), its output to /dev/null.
pid_t Start(const std::vector<std::string>& args, int cpu) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  // The child runs at the ordinary priority whatever this program has.
  sched_param normal{};
  sched_setscheduler(0, SCHED_OTHER, &normal);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  dup2(null, 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  env.emplace_back("ALSOFT_DRIVERS=null");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

int WaitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Watches a folder for the events of writing a target's file.
class Watch {
 public:
  Watch(const Target& target, const std::filesystem::path& folder) : target_(target) {
    fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd_ >= 0) {
      inotify_add_watch(fd_, folder.c_str(),
                        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM);
    }
  }
  ~Watch() {
    if (fd_ >= 0) close(fd_);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  bool Ok() const { return fd_ >= 0; }

  // Events belonging to the target that have arrived; waits up to `waitMs` for the first.
  int Take(int waitMs) {
    int count = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
      alignas(inotify_event) char buffer[16384];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        for (ssize_t at = 0; at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          const std::string name = event->len > 0 ? event->name : "";
          if (!(event->mask & IN_ISDIR) && NameBelongs(target_, name)) ++count;
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        if (count > 0) return count;
        continue;
      }
      if (count > 0 || std::chrono::steady_clock::now() >= deadline) return count;
      pollfd p{fd_, POLLIN, 0};
      poll(&p, 1, 5);
    }
  }

  int Fd() const { return fd_; }

 private:
  const Target& target_;
  int fd_ = -1;
};

// Runs the game until it ends, counting the target's events. -1 when the game failed.
int CountEvents(const Target& target, const std::vector<std::string>& args, const std::filesystem::path& data,
                int cpu) {
  std::filesystem::create_directories(TargetFolder(target, data));
  Watch watch(target, TargetFolder(target, data));
  const pid_t pid = Start(args, cpu);
  int events = 0;
  for (;;) {
    events += watch.Take(20);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      events += watch.Take(0);
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? events : -1;
    }
  }
}

// Runs the game and kills it right after the target's k-th event. True when the kill came
// before the game ended by itself.
bool KillAtEvent(const Target& target, const std::vector<std::string>& args,
                 const std::filesystem::path& data, int cpu, int k) {
  std::filesystem::create_directories(TargetFolder(target, data));
  Watch watch(target, TargetFolder(target, data));
  const pid_t pid = Start(args, cpu);
  int seen = 0;
  // Blocking reads: each event wakes this program at once (see the top of the file).
  fcntl(watch.Fd(), F_SETFL, 0);
  bool killed = false;
  while (!killed) {
    pollfd p{watch.Fd(), POLLIN, 0};
    const int ready = poll(&p, 1, 50);
    if (ready > 0) {
      alignas(inotify_event) char buffer[16384];
      const ssize_t n = read(watch.Fd(), buffer, sizeof buffer);
      for (ssize_t at = 0; n > 0 && at < n && !killed;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = event->len > 0 ? event->name : "";
        if (!(event->mask & IN_ISDIR) && NameBelongs(target, name) && ++seen >= k) {
          kill(pid, SIGKILL);
          killed = true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    int status = 0;
    if (!killed && waitpid(pid, &status, WNOHANG) == pid) return false;
  }
  return WaitStatus(pid) == 128 + SIGKILL;
}

// ---- Checks -----------------------------------------------------------------------------

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  std::filesystem::copy(
      from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::error_code ec;
  std::filesystem::remove(to / "bananorbit.log", ec);
}

// Every file of the target (one, or each picture), by name.
std::map<std::string, std::string> TargetFiles(const Target& t, const std::filesystem::path& data) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  if (IsPictures(t)) {
    for (const auto& e : std::filesystem::directory_iterator(data / "pictures", ec)) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file() && name.ends_with(".pic")) files[name] = ReadFile(e.path());
    }
  } else if (std::filesystem::is_regular_file(data / t.name, ec)) {
    files[t.name] = ReadFile(data / t.name);
  }
  return files;
}

int Leftovers(const Target& t, const std::filesystem::path& data) {
  int count = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(TargetFolder(t, data), ec)) {
    const std::string name = e.path().filename().string();
    if (IsPictures(t) ? !name.ends_with(".pic") : (NameBelongs(t, name) && name != t.name)) ++count;
  }
  return count;
}

bool Complete(const Target& t, const std::string& name, const std::string& content,
              const std::map<std::string, std::string>& reference) {
  switch (t.check) {
    case Check::Json: return !content.empty() && nlohmann::json::accept(content);
    case Check::JsonLines: {
      std::istringstream lines(content);
      for (std::string line; std::getline(lines, line);) {
        if (!nlohmann::json::accept(line)) return false;
      }
      return content.empty() || content.back() == '\n';
    }
    case Check::Reference: {
      const auto it = reference.find(name);
      return it != reference.end() && it->second == content;
    }
  }
  return false;
}

// Warning and error lines of the log that name the file (the log is appended to by each start).
std::vector<std::string> Complaints(const Target& t, const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  const std::string name = IsPictures(t) ? "pictures" : t.name;
  for (std::string line; std::getline(in, line);) {
    if ((line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) &&
        line.find(name) != std::string::npos)
      lines.push_back(line);
  }
  return lines;
}

std::set<std::string> StoreKeys(const std::filesystem::path& data, std::string& problem) {
  std::set<std::string> keys;
  if (!std::filesystem::exists(data / platform::Store::kFileName)) return keys;
  try {
    auto store = platform::Store::Open(data);
    for (const auto& e : store->Entries()) keys.insert(e.key);
  } catch (const platform::StoreError& e) {
    problem += std::string(" the store does not open: ") + e.what();
  }
  for (const auto& e : std::filesystem::directory_iterator(data)) {
    if (e.path().filename().string().find(".damaged-") != std::string::npos) {
      problem += " moved aside as damaged: " + e.path().filename().string();
    }
  }
  return keys;
}

struct Figures {
  int rounds = 0;
  int kills = 0;        // kills that came before the game ended
  int insideWrite = 0;  // of those, before the run's last event of the file
  int corruptions = 0;  // the file neither old nor complete after the kill
  int leftoversAfterKill = 0;
  int leftoversAfterNextStart = 0;
  int nextStartFailures = 0;  // exit status, complaints naming the file, store trouble
};

}  // namespace

int RunSideFiles(const std::string& binary, int rounds, const std::filesystem::path& root) {
  // One processor for the game and this program, this program first in line.
  int cpu = sched_getcpu();
  bool exact = false;
  {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
    sched_param high{};
    high.sched_priority = 10;
    exact = sched_setscheduler(0, SCHED_FIFO, &high) == 0;
  }
  const bool haveDisplay = std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0';
  const std::filesystem::path script = root / "first-start.script";
  std::ofstream(script) << kFirstStartScript;
  const std::filesystem::path laterScript = root / "later-start.script";
  std::ofstream(laterScript) << kLaterStartScript;

  int failures = 0;
  std::printf("side files: %s\n", exact
                                      ? "each kill right after its event (real-time priority, one processor)"
                                      : "no real-time priority: each kill lands a little after its event");
  for (const Target& target : kTargets) {
    if (target.flow == Flow::Window && !haveDisplay) {
      std::printf("%-24s not tried: no $DISPLAY (run under xvfb-run)\n", target.name);
      continue;
    }
    const std::string slug = IsPictures(target) ? "pictures" : target.name;
    const std::filesystem::path referenceDir = root / (slug + "-reference");
    const std::filesystem::path laterDir = root / (slug + "-reference-later");
    const int freshEvents = CountEvents(
        target, FlowArguments(target.flow, binary, referenceDir, script, false, 1), referenceDir, cpu);
    CopyFolder(referenceDir, laterDir);
    const int laterEvents =
        freshEvents < 0
            ? -1
            : CountEvents(target, FlowArguments(target.flow, binary, laterDir, laterScript, false, 1),
                          laterDir, cpu);
    if (freshEvents < 0 || laterEvents < 0) {
      std::printf("%-24s the unkilled run failed\n", target.name);
      ++failures;
      continue;
    }
    if (freshEvents == 0 && laterEvents == 0) {
      std::printf("%-24s not tried: the flow does not write it\n", target.name);
      continue;
    }
    const auto reference = TargetFiles(target, referenceDir);
    Figures f;
    for (int r = 0; r < rounds; ++r) {
      const std::filesystem::path data = root / (slug + "-" + std::to_string(r));
      const bool seeded = r % 2 == 1;
      const int events = seeded ? laterEvents : freshEvents;
      if (events == 0) continue;
      if (seeded) CopyFolder(referenceDir, data);
      std::string problem;
      const auto before = TargetFiles(target, data);
      const auto keysBefore = StoreKeys(data, problem);
      // The fresh and the seeded rounds each sweep the write's events evenly, first to last.
      const int sweep = std::max(1, (rounds + 1) / 2);
      const int k = 1 + static_cast<int>((static_cast<long long>(r / 2 % sweep) * events) / sweep);
      ++f.rounds;
      if (!KillAtEvent(target,
                       FlowArguments(target.flow, binary, data, seeded ? laterScript : script, false,
                                     2 + static_cast<unsigned>(r)),
                       data, cpu, k)) {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        continue;  // this start wrote the file fewer times than the unkilled one, or not at all
      }
      ++f.kills;
      if (k < events) ++f.insideWrite;
      for (const auto& [name, content] : TargetFiles(target, data)) {
        const auto old = before.find(name);
        if (old != before.end() && old->second == content) continue;
        if (!Complete(target, name, content, reference)) {
          ++f.corruptions;
          problem += " " + name + " is neither its older version nor complete (" +
                     std::to_string(content.size()) + " bytes)";
        }
      }
      f.leftoversAfterKill += Leftovers(target, data);

      const std::string logBefore = ReadFile(data / "bananorbit.log");
      const int status = WaitStatus(Start(FlowArguments(target.flow, binary, data, script, true, 3), -1));
      if (status != 0) problem += " the next start exited with status " + std::to_string(status);
      const std::string log = ReadFile(data / "bananorbit.log").substr(logBefore.size());
      for (const std::string& line : Complaints(target, log)) problem += " next start: " + line;
      f.leftoversAfterNextStart += Leftovers(target, data);
      const auto keysAfter = StoreKeys(data, problem);
      for (const std::string& key : keysBefore) {
        if (!keysAfter.contains(key)) problem += " lost the store key " + key;
      }
      if (problem.find("next start") != std::string::npos || problem.find("store") != std::string::npos ||
          problem.find("damaged") != std::string::npos || problem.find("status") != std::string::npos) {
        ++f.nextStartFailures;
      }
      if (!problem.empty()) {
        ++failures;
        std::printf("  %s round %d (%s, killed after event %d of %d):%s\n", target.name, r + 1,
                    seeded ? "older version present" : "fresh folder", k, events, problem.c_str());
      }
      std::error_code ec;
      std::filesystem::remove_all(data, ec);
    }
    std::printf(
        "%-24s %d rounds, %d kills (%d before the last of the start's %d/%d events: first/later start), "
        "%d corruptions, %d leftovers after the kill, %d after the next start, %d next starts in trouble\n",
        target.name, f.rounds, f.kills, f.insideWrite, freshEvents, laterEvents, f.corruptions,
        f.leftoversAfterKill, f.leftoversAfterNextStart, f.nextStartFailures);
    std::fflush(stdout);
  }
  return failures;
}

}  // namespace killtest
