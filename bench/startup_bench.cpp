// Cold start of the game up to the first frame of the loading scene, headless (goal: under
// 150 ms). Two measurements:
//   ProcessColdStart  the built binary spawned with `--headless --frames 2` on a fresh data
//                     folder each time: process start, store creation, the start-up scene's
//                     frame and the loading scene's first frame, then exit.
//   SessionColdStart  the same inside this process: a new session on a fresh data folder, stepped
//                     until the loading scene has drawn its first frame.
// After the runs it prints the median of each against the goal.
//   startup_bench [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Paths.hpp"
#include "app/Session.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/log/Log.hpp"

extern char** environ;

namespace {

constexpr double kGoalMs = 150.0;
// The start-up scene hands over at the end of its first frame; the second frame is the loading
// scene's first.
constexpr int kFramesToLoadingScene = 2;

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "startup-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  // Inside the temporary folder: the game keeps its developer screenshots beside its data folder.
  std::filesystem::path Data() const { return root_ / "data"; }

 private:
  std::filesystem::path root_;
};

std::vector<double> processMs, sessionMs;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the binary with its output thrown away; its exit status, or -1 when it could not start.
int Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ProcessColdStart(benchmark::State& state) {
  for (auto _ : state) {
    TempDataDir dir;
    const std::vector<std::string> args = {
        BANANORBIT_BINARY, "--headless", "--frames",   std::to_string(kFramesToLoadingScene),
        "--seed",          "1",          "--data-dir", dir.Data().string()};
    const auto t0 = std::chrono::steady_clock::now();
    const int status = Spawn(args);
    const auto t1 = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError(("the game exited with status " + std::to_string(status)).c_str());
      break;
    }
    const std::chrono::duration<double> took = t1 - t0;
    state.SetIterationTime(took.count());  // the folder is made and removed outside the measurement
    processMs.push_back(took.count() * 1000);
  }
}
BENCHMARK(ProcessColdStart)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

void SessionColdStart(benchmark::State& state) {
  std::string searched;
  const auto assets = app::FindAssetsDir(std::nullopt, searched);
  if (!assets) {
    state.SkipWithError(("no assets folder in " + searched).c_str());
    return;
  }
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  for (auto _ : state) {
    TempDataDir dir;
    platform::Log::Clear();
    const auto t0 = std::chrono::steady_clock::now();
    {
      app::SessionOptions so;
      so.dataDir = dir.Data();
      so.assetsDir = *assets;
      so.seed = 1;
      so.video = std::make_unique<platform::NullVideo>(540, 960);
      so.audio = std::make_unique<platform::NullAudio>();
      app::Session session(std::move(so));
      for (int i = 0; i < kFramesToLoadingScene; ++i) session.Step(1.0 / 60.0);
      if (session.GetEngine().ActiveSceneIndex() != 1) {
        state.SkipWithError("the loading scene was not reached");
        break;
      }
      session.GetEngine().Shutdown();
    }
    const auto t1 = std::chrono::steady_clock::now();
    const std::chrono::duration<double> took = t1 - t0;
    state.SetIterationTime(took.count());
    sessionMs.push_back(took.count() * 1000);
  }
}
BENCHMARK(SessionColdStart)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

void Report(const char* what, const std::vector<double>& ms) {
  if (ms.empty()) {
    std::printf("%s: no runs\n", what);
    return;
  }
  const double m = Median(ms);
  std::printf("%s: median %.1f ms over %zu runs (goal: under %.0f ms, %s)\n", what, m, ms.size(), kGoalMs,
              m < kGoalMs ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Report("cold start to the loading scene's first frame, process", processMs);
  Report("cold start to the loading scene's first frame, in process", sessionMs);
  return 0;
}
