// The analytics outbox (analytics-outbox.jsonl in the data folder) as any crash or outside hand
// may leave it: opened, mended and capped, batched, appended to and dropped through. Never a
// crash; after opening, the file holds whole lines only and keeps to its cap; only events
// recorded under consent are handed out for upload.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.hpp"
#include "platform/sdk/AnalyticsOutbox.hpp"

namespace {

namespace analytics = platform::sdk::analytics;

// A folder of this process's own, in memory where the system has one (the outbox syncs what it
// writes, which on a disk would slow every run to the disk's pace).
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm")
                                                   : std::filesystem::temp_directory_path().string()) +
        "/fuzz-outbox-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

std::uint64_t Size(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path file = Folder() / "analytics-outbox.jsonl";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  analytics::OutboxLimits limits;
  limits.maxBytes = 8192;
  limits.maxLineBytes = 1024;
  limits.maxAgeMs = 1000LL * 60 * 60 * 24 * 30;
  analytics::OutboxFile outbox(file, limits);
  outbox.Open(1'800'000'000'000);

  const std::uint64_t bytes = Size(file);
  if (outbox.Bytes() != bytes || bytes > limits.maxBytes) __builtin_trap();
  if (bytes > 0) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(bytes - 1));
    if (in.get() != '\n') __builtin_trap();  // whole lines only
  }
  for (const analytics::OutboxEvent& e : outbox.Oldest(100)) {
    if (!e.consented) __builtin_trap();
    if (!analytics::ParseOutboxLine(analytics::OutboxLineText(e), limits.maxLineBytes)) __builtin_trap();
  }
  analytics::OutboxEvent next;
  next.seq = outbox.LastSeq() + 1;
  next.timeMs = 1'800'000'000'000;
  next.consented = true;
  next.name = "Usao Prvi Svet";
  if (next.seq != 0 && !outbox.Append(next)) __builtin_trap();
  if (outbox.Bytes() > limits.maxBytes) __builtin_trap();
  const std::vector<analytics::OutboxEvent> batch = outbox.Oldest(1);
  if (!batch.empty()) outbox.DropThrough(batch.front().seq);
  if (outbox.Bytes() != Size(file)) __builtin_trap();
  std::error_code error;
  std::filesystem::remove(outbox.DamagedPath(), error);
  return 0;
}
