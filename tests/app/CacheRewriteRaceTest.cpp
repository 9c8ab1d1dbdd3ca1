// The real binary in a window under Xvfb (the test runs under xvfb-run) while something rewrites
// the data folder's caches in place, as a copy over them, rsync --inplace or a backup put back
// would: every start ends normally, never killed by a signal, whatever it read of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Process.hpp"
#include "TempDir.hpp"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEnvironment{"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy",
                                            "ALSOFT_DRIVERS=null"};

harness::ProcessResult Start(const fs::path& data, const char* frames) {
  return harness::RunProcess({BANANORBIT_BINARY, "--frames", frames, "--seed", "3", "--window", "480x320",
                              "--data-dir", data.string(), "--log-file", (data / "run.log").string()},
                             kEnvironment);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Cache {
  fs::path path;
  std::string bytes;
};

// Cuts the file to nothing and writes it back a piece at a time, again and again: at most
// moments it is shorter than it was.
void Rewrite(const Cache& cache) {
  const int fd = ::open(cache.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  constexpr std::size_t kPiece = 16 * 1024;
  for (std::size_t at = 0; at < cache.bytes.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, cache.bytes.size() - at);
    if (::write(fd, cache.bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
    std::this_thread::yield();
  }
  ::close(fd);
}

TEST(CacheRewriteRaceTest, AStartNeverDiesOfACacheRewrittenUnderIt) {
  harness::TempDir dir;
  const fs::path data = dir.Path() / "data";
  const auto first = Start(data, "30");
  ASSERT_EQ(first.exitStatus, 0) << first.err;

  std::vector<Cache> caches;
  if (fs::exists(data / "texts.bin")) caches.push_back({data / "texts.bin", Read(data / "texts.bin")});
  for (const auto& entry : fs::directory_iterator(data / "pictures"))
    caches.push_back({entry.path(), Read(entry.path())});
  ASSERT_GE(caches.size(), 2u) << "the first start kept its texts and pictures";

  std::atomic<bool> stop{false};
  std::thread rewriter([&] {
    while (!stop.load()) {
      for (const Cache& cache : caches) Rewrite(cache);
    }
  });
  std::vector<int> statuses;
  for (int start = 0; start < 8; ++start) statuses.push_back(Start(data, "3").exitStatus);
  stop = true;
  rewriter.join();
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    EXPECT_EQ(statuses[i], 0) << "start " << i << " ended with status " << statuses[i]
                              << (statuses[i] > 128 ? " (killed by a signal)" : "");
  }
  // Once left alone, the caches serve the next start again.
  for (const Cache& cache : caches) Rewrite(cache);
  const auto after = Start(data, "3");
  EXPECT_EQ(after.exitStatus, 0) << after.err;
}

}  // namespace
