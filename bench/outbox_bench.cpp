// The analytics outbox at the first event of a start: opening a file left far over its cap by an
// older version (24 MB) must cost a read of its newest part, not of the whole file; and the
// append and batch of a normal start on a full (1 MiB) outbox.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/sdk/AnalyticsOutbox.hpp"

namespace {

namespace analytics = platform::sdk::analytics;

constexpr std::int64_t kNow = 1'800'000'000'000;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "outbox-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

analytics::OutboxEvent Event(std::uint64_t seq) {
  analytics::OutboxEvent e;
  e.seq = seq;
  e.timeMs = kNow - 1000;
  e.consented = true;
  e.name = "ltv_total";
  e.parameters = {{"value", 0.0125}, {"currency", "USD"}};
  return e;
}

// A file of `bytes` of events, written once and copied for each iteration.
std::filesystem::path Fixture(const std::filesystem::path& dir, std::size_t bytes) {
  const std::filesystem::path file = dir / "fixture.jsonl";
  std::ofstream out(file, std::ios::binary);
  std::size_t written = 0;
  for (std::uint64_t seq = 1; written < bytes; ++seq) {
    const std::string line = analytics::OutboxLineText(Event(seq)) + "\n";
    out << line;
    written += line.size();
  }
  return file;
}

void BM_OpenAn24MBOutbox(benchmark::State& state) {
  platform::Log::SetStderrEnabled(false);
  TempDir dir;
  const std::filesystem::path fixture = Fixture(dir.Path(), 24u * 1024 * 1024);
  const std::filesystem::path file = dir.Path() / "analytics-outbox.jsonl";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(fixture, file, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    analytics::OutboxFile outbox(file, {});
    outbox.Open(kNow);
    benchmark::DoNotOptimize(outbox.Bytes());
  }
}
BENCHMARK(BM_OpenAn24MBOutbox)->Unit(benchmark::kMillisecond);

void BM_OpenAFullOutboxAppendAndTakeABatch(benchmark::State& state) {
  platform::Log::SetStderrEnabled(false);
  TempDir dir;
  const std::filesystem::path fixture = Fixture(dir.Path(), 1000u * 1024);
  const std::filesystem::path file = dir.Path() / "analytics-outbox.jsonl";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(fixture, file, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    analytics::OutboxFile outbox(file, {});
    outbox.Open(kNow);
    outbox.Append(Event(outbox.LastSeq() + 1));
    benchmark::DoNotOptimize(outbox.Oldest(100).size());
  }
}
BENCHMARK(BM_OpenAFullOutboxAppendAndTakeABatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
