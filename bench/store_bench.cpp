/*
 * Measures the key-value store on disk in two ways: a frame of ten writes closed by EndFrame, and
 * a single integer read. Each benchmark opens its own store in a new temporary folder and does its
 * set-up before the timed loop. The main function silences the log first, so that messages to
 * stderr do not disturb the timings.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"

namespace {

// A fresh data folder for one benchmark, removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDataDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a busy frame of the game does: ten writes of mixed types, then the end-of-frame commit.
// The values change every frame so that no write is skipped as unchanged.
void BM_FrameWritingTenKeysAndCommitting(benchmark::State& state) {
  // Declared before the store, so it is destroyed after it: the store is closed by the time its
  // folder goes.
  TempDataDir dir;
  auto store = platform::Store::Open(dir.Path());
  std::int32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    store->SetInt("BrojIspaljeniBanana", frame);
    // The remainder wraps from 54 to 0, which still differs from the frame before.
    store->SetInt("brojSmanjivanja", frame % 55);
    store->SetString("Music", frame % 2 == 0 ? "da" : "ne");
    store->SetString("Sound", frame % 2 == 0 ? "ne" : "da");
    store->SetFloat("USER_TOTAL_EARNINGS_PREFS_KEY", static_cast<float>(frame) * 0.01f);
    store->SetFloat("TotalEarningsPrefsKey", static_cast<float>(frame) * 0.02f);
    store->SetInt("ScoreSvet1", frame);
    store->SetInt("SessionsCount", frame);
    store->SetString("TimeSpentInApplication", std::to_string(frame));
    store->SetString("EndSessionTimestamp", std::to_string(frame * 7));
    store->EndFrame();
  }
  // Ten items per iteration, one for each Set call, so the reported rate counts writes and not
  // commits.
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_FrameWritingTenKeysAndCommitting)->Unit(benchmark::kMicrosecond);

void BM_GetIntOfPresentKey(benchmark::State& state) {
  TempDataDir dir;
  auto store = platform::Store::Open(dir.Path());
  for (int i = 0; i < 50; ++i) store->SetInt("filler" + std::to_string(i), i);
  store->SetInt("BrojSesija", 3);
  // Saved before the loop so that the writes above are not left pending while reads are timed.
  store->Save();
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt("BrojSesija"));
  }
}
BENCHMARK(BM_GetIntOfPresentKey);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetStderrEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
