#include "platform/backend/sdl/PictureStore.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestFiles.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A picture file of `megabytes` (sparse: no disk is used), written `ageSeconds` ago.
void Picture(const fs::path& path, std::uintmax_t megabytes, int ageSeconds) {
  std::ofstream(path, std::ios::binary) << "BOPICT02";
  fs::resize_file(path, megabytes << 20);
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
}

// The folder is kept under its cap when a store opens it, not only when the window closes: a
// browser tab is closed without its window closing, and a trim at the close alone never ran
// there, so the folder grew with every visit.
TEST(PictureStoreTest, OpeningAFolderOverTheCapRemovesTheOldestUntilThreeQuartersAndLeavesOneUnderIt) {
  struct Case {
    const char* name;
    std::uintmax_t sizes[3];  // oldest first, in MB
    bool kept[3];
  };
  const Case cases[] = {
      {"over the cap", {12, 12, 12}, {false, true, true}},
      {"over the cap by two pictures' worth", {10, 16, 10}, {false, false, true}},
      {"under the cap", {10, 10, 10}, {true, true, true}},
      // A file over the whole cap is damaged: it goes first, and the good pictures stay.
      {"one file over the whole cap", {4, 40, 4}, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path folder = dir.Path() / "pictures";
    fs::create_directories(folder);
    const fs::path files[3] = {folder / "a.pic", folder / "b.pic", folder / "c.pic"};
    for (int i = 0; i < 3; ++i) Picture(files[i], c.sizes[i], 300 - i * 100);
    { PictureStore store(folder.string()); }  // opened and closed without a picture kept
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fs::exists(files[i]), c.kept[i]) << files[i];
  }
}

}  // namespace
}  // namespace platform
