/*
 * Checks that what is found out about the accelerated renderer is written to renderer.txt, read
 * back and trusted only while it is whole and its surroundings are unchanged. The first tests work
 * on the file and on the string naming the place, without a window; the last opens a real one
 * twice over one data folder, so it needs a display. Temporary folders keep the files of each test
 * apart, while environment variables and the log belong to the whole process. Variables are
 * therefore put back at scope end, and the log is cleared before the steps whose messages are
 * checked.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "TestFiles.hpp"
#include "platform/backend/sdl/RendererVerdict.hpp"
#include "platform/backend/sdl/SdlVideo.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope, which differs from setting it to an empty
  // string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, because the text getenv points to may be overwritten by setenv or
    // unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was not set before is removed again, not left empty. Nested scopes for one
  // name undo in reverse order, so the inner one restores the outer one's value.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RendererVerdict, IsKeptAndReadBack) {
  TempDir dir;
  const std::string path = dir.File("renderer.txt");
  EXPECT_FALSE(ReadRendererVerdict(path).has_value()) << "none yet";
  // The second round writes over the first one's file, so reading false also shows that the older
  // true was replaced.
  for (const bool software : {true, false}) {
    const RendererVerdict written{"video x11; DISPLAY=:5", software, "llvmpipe (LLVM 15)"};
    ASSERT_TRUE(WriteRendererVerdict(path, written));
    const std::optional<RendererVerdict> read = ReadRendererVerdict(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->where, written.where);
    EXPECT_EQ(read->softwareGl, software);
    EXPECT_EQ(read->glRenderer, written.glRenderer);
  }
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    EXPECT_EQ(entry.path().filename(), "renderer.txt") << "no temporary file is left";
}

TEST(RendererVerdict, ADamagedFileIsSaidAndFoundOutAgain) {
  TempDir dir;
  const std::string path = dir.File("renderer.txt");
  // In turn: an empty file, an unknown word on the third line, a wrong first line, and a file that
  // ends before the renderer's name.
  for (const char* text :
       {"", "bananorbit renderer verdict 1\nwhere\nmaybe\nname\n",
        "some other file\nwhere\nsoftware-gl\nname\n", "bananorbit renderer verdict 1\nwhere\n"}) {
    // The unnamed stream closes at the end of this statement, so the text is on file before it is
    // read.
    std::ofstream(path, std::ios::trunc) << text;
    Log::Clear();
    EXPECT_FALSE(ReadRendererVerdict(path).has_value()) << text;
    EXPECT_TRUE(Log::Contains(path + " is not a renderer verdict")) << text;
    // Set aside under a name that says so, and not read again.
    EXPECT_FALSE(std::filesystem::exists(path)) << text;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("renderer.txt.damaged-", 0) == 0) {
        ++aside;
        // Removed so that the next text's count starts from zero again.
        std::filesystem::remove(entry.path());
      }
    }
    EXPECT_EQ(aside, 1) << text;
  }
}

TEST(RendererVerdict, ItsPlaceChangesWithTheDisplayTheDriverVariablesAndTheDriverFiles) {
  TempDir dir;
  const std::string driver = dir.File("fake_dri.so");
  std::ofstream(driver) << "x";
  const std::string files = driver + ":" + dir.File("not-there.so");
  ScopedEnv display("DISPLAY", ":7");
  ScopedEnv gallium("GALLIUM_DRIVER", nullptr);
  const std::string before = RendererWhere("x11", files);
  EXPECT_EQ(RendererWhere("x11", files), before) << "the same machine, the same place";
  EXPECT_NE(RendererWhere("wayland", files), before);
  {
    // Ends with its block, putting back :7, so the next comparison differs from the first in one
    // thing only.
    ScopedEnv other("DISPLAY", ":8");
    EXPECT_NE(RendererWhere("x11", files), before);
  }
  {
    ScopedEnv forced("GALLIUM_DRIVER", "softpipe");
    EXPECT_NE(RendererWhere("x11", files), before);
  }
  // Only the file's time changes, not its content or size.
  std::filesystem::last_write_time(driver, std::filesystem::last_write_time(driver) - std::chrono::hours(24));
  EXPECT_NE(RendererWhere("x11", files), before) << "an upgraded driver";
}

// With no renderer asked for, the first start draws in software at once while a child process
// finds out beside the window what the accelerated renderer is, and keeps that; the second goes
// straight to the renderer chosen.
TEST(RendererVerdict, TheSecondStartChoosesWithoutLookingAgain) {
  TempDir assets;
  TempDir data;
  ScopedEnv driver("SDL_RENDER_DRIVER", nullptr);
  VideoOptions options;
  options.width = 64;
  options.height = 64;
  options.dataDir = data.Path().string();
  Log::Clear();
  {
    auto video = SdlVideo::Open(options, assets.Path().string());
    ASSERT_NE(video, nullptr) << "no window; is a display (Xvfb) there?";
    EXPECT_TRUE(Log::Contains("drawing in software while the accelerated renderer is looked at"));
    EXPECT_TRUE(Log::Contains("renderer software"));
    EXPECT_FALSE(ReadRendererVerdict(data.File("renderer.txt")).has_value()) << "kept before it was found out";
    // The answer is taken in a later frame; the frames go on meanwhile.
    const auto start = std::chrono::steady_clock::now();
    // Running out of the 20 seconds is no failure by itself: the checks after the window has
    // closed decide.
    while (!Log::Contains("beside the window (") && !Log::Contains("no accelerated renderer here") &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      video->Present(RenderFrame{});
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const std::optional<RendererVerdict> kept = ReadRendererVerdict(data.File("renderer.txt"));
  if (!kept) {
    ASSERT_TRUE(Log::Contains("no accelerated renderer")) << "no verdict, and no reason said";
    GTEST_SKIP() << "this display has no accelerated renderer: nothing to remember";
  }
  EXPECT_TRUE(Log::Contains("looked at in a child process"));
  // Without this the first start's messages would still be found by the checks below.
  Log::Clear();
  {
    auto video = SdlVideo::Open(options, assets.Path().string());
    ASSERT_NE(video, nullptr);
  }
  EXPECT_TRUE(Log::Contains("kept from an earlier start"));
  EXPECT_FALSE(Log::Contains("looked at in a child process"));
  // Compares two truths: a verdict of software must give the software renderer, and any other must
  // not.
  EXPECT_EQ(Log::Contains("renderer software"), kept->softwareGl);
}

}  // namespace
}  // namespace platform
