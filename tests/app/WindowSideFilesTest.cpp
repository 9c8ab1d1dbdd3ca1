// The real binary in a window under Xvfb (the test runs under xvfb-run) with the window's side
// files damaged, and while something rewrites its caches in place, as a copy over them, rsync
// --inplace or a backup put back would: every start ends normally, never killed by a signal,
// whatever it read of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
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

// Each damage kind on every side file of the window at once: the start draws its frames, names
// each file it set aside, and the next start keeps its caches anew.
TEST(WindowSideFilesTest, DamagedWindowSideFilesAreSetAsideAndMadeAnew) {
  struct Damage {
    const char* kind;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Damage> kinds{
      {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
      {"zeroed", [](const fs::path& p) {
         const auto size = fs::file_size(p);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
       }},
      {"garbled", [](const fs::path& p) {
         std::string bytes = Read(p);
         for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
       }},
      {"a folder", [](const fs::path& p) {
         fs::remove(p);
         fs::create_directories(p);
       }},
      {"a named pipe", [](const fs::path& p) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       }},
      {"2 GB", [](const fs::path& p) { fs::resize_file(p, std::uintmax_t{2} << 30); }},
  };
  // One first start keeps the caches; each kind of damage starts from a copy of its folder.
  harness::TempDir kept;
  const auto first = Start(kept.Path() / "data", "30");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  for (const Damage& damage : kinds) {
    SCOPED_TRACE(damage.kind);
    harness::TempDir dir;
    const fs::path data = dir.Path() / "data";
    fs::copy(kept.Path() / "data", data, fs::copy_options::recursive);
    std::vector<fs::path> files{data / "fonts.txt", data / "texts.bin"};
    if (fs::exists(data / "renderer.txt")) files.push_back(data / "renderer.txt");
    fs::path picture;
    for (const auto& entry : fs::directory_iterator(data / "pictures"))
      if (picture.empty() || entry.file_size() > fs::file_size(picture)) picture = entry.path();
    ASSERT_FALSE(picture.empty());
    files.push_back(picture);
    for (const fs::path& file : files) {
      ASSERT_TRUE(fs::is_regular_file(file)) << file;
      damage.make(file);
    }
    const auto damaged = Start(data, "30");
    ASSERT_EQ(damaged.exitStatus, 0) << damaged.err;
    const std::string log = Read(data / "run.log");
    for (const fs::path& file : files) {
      EXPECT_NE(log.find(file.string() + " "), std::string::npos) << file << " is not named:\n" << log;
      int aside = 0;
      for (const auto& entry : fs::directory_iterator(file.parent_path()))
        aside += entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0 ? 1 : 0;
      // A damaged picture bigger than the pictures' 32 MB goes with the folder's cap at the end.
      const bool capped = file == picture && std::string(damage.kind) == "2 GB";
      EXPECT_EQ(aside, capped ? 0 : 1) << file;
    }
    const auto again = Start(data, "3");
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_TRUE(fs::is_regular_file(data / "texts.bin"));
    EXPECT_TRUE(fs::is_regular_file(data / "fonts.txt"));
    EXPECT_TRUE(fs::is_regular_file(picture)) << "drawn again and kept";
  }
}

}  // namespace
