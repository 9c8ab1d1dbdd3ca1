// The real binary in a real window under Xvfb, with SDL's software renderer: the first scene is
// drawn, and the screenshot shows it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include "Process.hpp"
#include "TempDir.hpp"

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

TEST(WindowRunTest, TheFirstSceneIsRenderedAndTheScreenshotHasItsColours) {
  harness::TempDir dir;
  const auto png = dir.Path() / "shot.png";
  auto run = harness::RunProcess(
      {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--frames", "20", "--window",
       "540x960", "--screenshot", png.string(), "--data-dir", (dir.Path() / "data").string()},
      {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  ASSERT_TRUE(std::filesystem::exists(png)) << run.err;

  SDL_Surface* shot = IMG_Load(png.string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  ExpectColour(shot, 5, 5, {24, 32, 64}, "the camera's background");
  ExpectColour(shot, 270, 480, {70, 160, 230}, "the sphere");
  ExpectColour(shot, 200, 787, {60, 180, 90}, "the start button");
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < shot->h; y += 4) {
    for (int x = 0; x < shot->w; x += 4) {
      const Rgb p = PixelAt(shot, x, y);
      colours.insert({p.r, p.g, p.b});
    }
  }
  EXPECT_GE(colours.size(), 5u) << "background, sphere, muzzle, button, walls, box and text";
  SDL_FreeSurface(shot);
}

}  // namespace
