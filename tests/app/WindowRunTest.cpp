// The real binary in a real window under Xvfb, with SDL's software renderer: the play screen of
// world 1 is drawn, and the screenshot shows it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <set>
#include <tuple>

#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/store/Store.hpp"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
  Uint8 r = 0, g = 0, b = 0;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

void ExpectColour(SDL_Surface* s, int x, int y, Rgb want, const char* what) {
  const Rgb got = PixelAt(s, x, y);
  EXPECT_NEAR(got.r, want.r, 8) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, 8) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, 8) << what << " at " << x << "," << y;
}

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

TEST(WindowRunTest, WorldOneIsRenderedAndTheScreenshotHasItsColours) {
  harness::TempDir dir;
  const auto data = dir.Path() / "data";
  {
    // World 1's tutorial overlay was seen before, so the play screen shows unveiled.
    auto store = platform::Store::Open(data);
    store->SetString("tutSvet1", "sss");
    store->Save();
  }
  const auto png = dir.Path() / "shot.png";
  auto run = harness::RunProcess(
      {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--frames", "20", "--window",
       "540x960", "--world", "1", "--seed", "5", "--screenshot", png.string(), "--data-dir", data.string()},
      {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  ASSERT_TRUE(std::filesystem::exists(png)) << run.err;

  SDL_Surface* shot = IMG_Load(png.string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  // One of the four backgrounds, chosen at random when the attempt is set up.
  const Rgb pozadina = PixelAt(shot, 100, 300);
  bool poznata = false;
  for (Rgb b : {Rgb{110, 190, 230}, Rgb{90, 160, 95}, Rgb{235, 150, 90}, Rgb{70, 60, 120}}) poznata |= Near(pozadina, b);
  EXPECT_TRUE(poznata) << "background " << pozadina.r << "," << pozadina.g << "," << pozadina.b;
  ExpectColour(shot, 270, 480, {70, 160, 230}, "the sphere");
  ExpectColour(shot, 308, 156, {140, 90, 50}, "the upper monkey's fur");
  ExpectColour(shot, 308, 829, {140, 90, 50}, "the lower monkey's fur");
  ExpectColour(shot, 470, 48, {255, 255, 255}, "the pause button's bars");
  ExpectColour(shot, 535, 480, {120, 85, 55}, "the right pillar");
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < shot->h; y += 4) {
    for (int x = 0; x < shot->w; x += 4) {
      const Rgb p = PixelAt(shot, x, y);
      colours.insert({p.r, p.g, p.b});
    }
  }
  EXPECT_GE(colours.size(), 8u) << "background, hills, clouds, pillars, sphere, monkeys, HUD and text";
  SDL_FreeSurface(shot);
}

// The developer screenshot tool in the loading scene: a release of S in the window writes a PNG
// of the screen into "Screen" beside the data folder (at the screen's own resolution: the
// renderer captures no larger).
TEST(WindowRunTest, TheSKeyInTheLoadingSceneSavesAScreenshotBesideTheDataFolder) {
  harness::TempDir dir;
  const auto data = dir.Path() / "data";
  const auto script = dir.Path() / "s.script";
  std::ofstream(script) << "at 0.5 key S\n";
  auto run = harness::RunProcess(
      {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--frames", "45", "--window", "540x960",
       "--script", script.string(), "--data-dir", data.string()},
      {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto folder = dir.Path() / "Screen";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << run.err;
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u) << run.err;
  const std::string name = shots[0].filename().string();
  EXPECT_EQ(name.rfind("Screen", 0), 0u) << name;
  EXPECT_EQ(shots[0].extension(), ".png") << name;

  SDL_Surface* shot = IMG_Load(shots[0].string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  // The loading scene's drawn backdrop: the dark leaf green of its front hill at the bottom left.
  ExpectColour(shot, 5, 950, {46, 125, 50}, "the loading scene's background");
  SDL_FreeSurface(shot);
}

}  // namespace
