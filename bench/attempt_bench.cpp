// The game scene headless, on the null backends: one frame mid-attempt, the reload between two
// attempts, and a whole attempt of world 1 played by the aiming player.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Paths.hpp"
#include "app/Session.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"
#include "play/AutoIgrac.hpp"
#include "play/kontrola.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

std::filesystem::path Assets() {
  std::string searched;
  const auto assets = app::FindAssetsDir(std::nullopt, searched);
  if (!assets) throw std::runtime_error("no assets folder in " + searched);
  return *assets;
}

// A data folder of its own for one run, removed when the run ends.
class Folder {
 public:
  explicit Folder(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(path_);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// `drawn`: whether each frame's draw list is built and kept, as the test harness does; a
// headless run of the binary builds none.
std::unique_ptr<app::Session> Boot(const std::filesystem::path& dataDir, int world, std::uint64_t seed,
                                   bool drawn) {
  platform::Log::SetStderrLevel(platform::LogLevel::Warning);
  platform::Log::Clear();
  app::SessionOptions so;
  so.dataDir = dataDir;
  so.assetsDir = Assets();
  so.seed = seed;
  auto video = std::make_unique<platform::NullVideo>(540, 960);
  video->SetRecording(drawn);
  so.video = std::move(video);
  so.audio = std::make_unique<platform::NullAudio>();
  so.world = world;
  return std::make_unique<app::Session>(std::move(so));
}

// The aiming player, kept across the reloads of the game scene.
AutoIgrac* AddPlayer(app::Session& session) {
  platform::GameObject* o = session.GetEngine().CreateObject("AutoIgrac");
  auto* player = o->AddComponent<AutoIgrac>();
  player->igraSam = true;
  platform::GameObject::DontDestroyOnLoad(o);
  return player;
}

bool BananaInFlight(const platform::Engine& engine) {
  return kontrola::blokirajPucanje && !kontrola::krajIgre && !kontrola::pauza &&
         (engine.Find("Banana") || engine.Find("BananaSmanjivanje") || engine.Find("Bomba"));
}

// (a) One frame of world 2 mid-attempt: both monkeys walking, a banana in flight. The aiming
// player keeps firing at the monkeys; frames without a banana in the air, and a new attempt when
// one ends, are stepped outside the timing.
void BM_FrameMidAttemptWorld2(benchmark::State& state) {
  Folder folder("bananorbit-bench-frame");
  std::unique_ptr<app::Session> session = Boot(folder.Path(), 2, 1, state.range(0) != 0);
  AddPlayer(*session);
  std::int64_t attempts = 1;
  std::int64_t framesStepped = 0;
  auto ready = [&] {
    for (int i = 0; i < 60 * 60 && !BananaInFlight(session->GetEngine()); ++i) {
      if (kontrola::krajIgre) {
        session.reset();
        session = Boot(folder.Path(), 2, static_cast<std::uint64_t>(++attempts), state.range(0) != 0);
        AddPlayer(*session);
      }
      session->Step(kFrame);
    }
    if (!BananaInFlight(session->GetEngine()))
      throw std::runtime_error("no banana took off in a minute of play");
  };
  ready();
  if (!kontrola::KretanjeMajmuna) state.SkipWithError("world 2's monkeys do not walk");
  for (auto _ : state) {
    session->Step(kFrame);
    ++framesStepped;
    if (!BananaInFlight(session->GetEngine())) {
      state.PauseTiming();
      ready();
      state.ResumeTiming();
    }
  }
  state.counters["attempts"] = static_cast<double>(attempts);
  state.counters["objects"] = static_cast<double>(session->GetEngine().ObjectCount());
}
BENCHMARK(BM_FrameMidAttemptWorld2)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// (b) The reload at the end of an attempt (the end screen's restart): the load request, the
// frame at whose end it takes effect, and the next attempt's first frame.
void BM_ReloadToTheNextAttemptsFirstFrame(benchmark::State& state) {
  Folder folder("bananorbit-bench-reload");
  std::unique_ptr<app::Session> session = Boot(folder.Path(), 1, 1, state.range(0) != 0);
  platform::Engine& engine = session->GetEngine();
  for (int i = 0; i < 30; ++i) session->Step(kFrame);
  const int scene = engine.ActiveSceneIndex();
  std::size_t setUps = 0;
  std::int64_t reloads = 0;
  for (auto _ : state) {
    kontrola::restart = true;
    engine.LoadScene(scene);
    session->Step(kFrame);
    session->Step(kFrame);
    ++reloads;
    if ((reloads & 1023) == 0) {
      state.PauseTiming();
      setUps += platform::Log::Count("Biram Svet");
      platform::Log::Clear();
      state.ResumeTiming();
    }
  }
  // Every reload must have set a new attempt up (the first boot set up one more).
  setUps += platform::Log::Count("Biram Svet");
  if (setUps != static_cast<std::size_t>(reloads) + 1)
    state.SkipWithError("a reload did not set a new attempt up");
  if (!engine.Find("GamePlay")) state.SkipWithError("the reload did not open the play screen");
  state.counters["scene"] = scene;
  state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}
BENCHMARK(BM_ReloadToTheNextAttemptsFirstFrame)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// (c) A whole attempt of world 1 (passed) or 9 (the endless world: played until lost) by the
// aiming player, boot included, from a fresh data folder each time (so the tutorial overlay
// opens and is closed). `x_realtime` is the real time of play the attempts took divided by the
// wall time they ran in; the label says it against the goal of 10,000 times real time.
constexpr double kRealTimeGoal = 10000;

void BM_WholeAttemptByTheAimingPlayer(benchmark::State& state) {
  const int world = static_cast<int>(state.range(1));
  Folder folder("bananorbit-bench-attempt");
  double playSeconds = 0;
  double bootWall = 0;
  double timedWall = 0;  // boot and play, as the benchmark times them
  std::int64_t passed = 0;
  std::int64_t attempts = 0;
  for (auto _ : state) {
    const auto bootStart = std::chrono::steady_clock::now();
    std::unique_ptr<app::Session> session =
        Boot(folder.Path(), world, static_cast<std::uint64_t>(attempts + 1), state.range(0) != 0);
    AddPlayer(*session);
    bootWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - bootStart).count();
    const int maxFrames = 60 * 600;
    for (int i = 0; i < maxFrames && !kontrola::krajIgre; ++i) session->Step(kFrame);
    if (!kontrola::krajIgre) {
      state.SkipWithError("the attempt did not end in ten minutes of play");
      break;
    }
    playSeconds += session->GetEngine().RealTime();
    if (platform::Log::Contains("Prosao Svet - Kraj Igre")) ++passed;
    ++attempts;
    timedWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - bootStart).count();
    state.PauseTiming();
    session.reset();
    std::filesystem::remove_all(folder.Path());
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(playSeconds, benchmark::Counter::kIsRate);
  const double rate = timedWall > 0 ? playSeconds / timedWall : 0;
  state.SetLabel("world " + std::to_string(world) + ": " + std::to_string(static_cast<long>(rate)) +
                 " x real time (goal: at least " + std::to_string(static_cast<long>(kRealTimeGoal)) + ", " +
                 (rate >= kRealTimeGoal ? "met" : "missed") + ")");
  state.counters["play_s_per_attempt"] = attempts ? playSeconds / static_cast<double>(attempts) : 0;
  state.counters["passed"] = static_cast<double>(passed);
  // The share of the wall time spent booting the game (the rest is the frames of play).
  state.counters["boot_ms_per_attempt"] = attempts ? 1000 * bootWall / static_cast<double>(attempts) : 0;
  state.counters["attempts"] = static_cast<double>(attempts);
}
BENCHMARK(BM_WholeAttemptByTheAimingPlayer)
    ->ArgNames({"drawn", "world"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 9})
    ->Args({1, 9})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
