// The real binary in a real window under Xvfb, with SDL's software renderer: the play screen is
// drawn with its art, and the screenshot shows it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Pixels.hpp"
#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/store/Store.hpp"

namespace {

using pixels::PixelAt;
using pixels::Rgb;

bool Near(Rgb a, Rgb b, int tolerance = 10) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Text(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

void ExpectColour(SDL_Surface* s, int x, int y, Rgb want, const char* what) {
  const Rgb got = PixelAt(s, x, y);
  EXPECT_TRUE(Near(got, want)) << what << " at " << x << "," << y << " is " << Text(got) << ", not "
                               << Text(want);
}

// Pixels of the box [x0, x1) x [y0, y1) near the colour.
int CountNear(SDL_Surface* s, int x0, int y0, int x1, int y1, Rgb colour, int tolerance = 12) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += Near(PixelAt(s, x, y), colour, tolerance) ? 1 : 0;
  }
  return n;
}

// Colours of the drawings (assets/art) where they are flat.
constexpr Rgb kKrzno{141, 90, 43};   // the first skin's fur
constexpr Rgb kLice{246, 215, 176};  // every monkey's face
constexpr Rgb kDrvo{168, 115, 63};   // the counter's wooden sign
// The sphere's blue gradient at its centre, which stays where it is while the sphere turns.
constexpr Rgb kSfera{158, 216, 245};

struct Shot {
  SDL_Surface* surface = nullptr;
  ~Shot() {
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
};

// Runs world `svet` for 20 frames in a 540x960 window and loads the screenshot. The world's
// tutorial overlay was seen before, so the play screen shows unveiled.
void Snimi(int svet, Shot& shot) {
  harness::TempDir dir;
  const auto data = dir.Path() / "data";
  {
    auto store = platform::Store::Open(data);
    store->SetString("tutSvet" + std::to_string(svet), "sss");
    store->Save();
  }
  const auto png = dir.Path() / "shot.png";
  auto run =
      harness::RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--frames",
                           "20", "--window", "540x960", "--world", std::to_string(svet), "--seed", "5",
                           "--screenshot", png.string(), "--data-dir", data.string()},
                          {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  ASSERT_TRUE(std::filesystem::exists(png)) << run.err;
  EXPECT_EQ(run.err.find("not found"), std::string::npos) << "every picture was there:\n" << run.err;
  EXPECT_EQ(run.err.find("cannot load"), std::string::npos) << "every picture was read:\n" << run.err;
  shot.surface = IMG_Load(png.string().c_str());
  ASSERT_NE(shot.surface, nullptr) << IMG_GetError();
  EXPECT_EQ(shot.surface->w, 540);
  EXPECT_EQ(shot.surface->h, 960);
}

// What every play screen shows: the sphere's drawing at the centre, a monkey in each lane, the
// counter's sign, the tree trunks at the sides and a background.
void ExpectPlayScreen(SDL_Surface* shot, const Rgb& sphereCentre) {
  ExpectColour(shot, 270, 480, sphereCentre, "the sphere's centre");
  // The monkeys walk in some worlds, so their colours are counted along their lanes.
  EXPECT_GE(CountNear(shot, 0, 90, 540, 200, kKrzno), 1500) << "the upper monkey's fur";
  EXPECT_GE(CountNear(shot, 0, 90, 540, 200, kLice), 400) << "the upper monkey's face";
  EXPECT_GE(CountNear(shot, 0, 740, 540, 870, kKrzno), 1500) << "the lower monkey's fur";
  EXPECT_GE(CountNear(shot, 0, 740, 540, 870, kLice), 400) << "the lower monkey's face";
  EXPECT_GE(CountNear(shot, 30, 10, 200, 100, kDrvo), 2000) << "the counter's sign";
  int zuto = 0;
  for (int y = 15; y < 65; ++y) {
    for (int x = 30; x < 110; ++x) {
      const Rgb p = PixelAt(shot, x, y);
      zuto += (p.r > 220 && p.g > 170 && p.b < 150) ? 1 : 0;
    }
  }
  EXPECT_GE(zuto, 80) << "the counter's banana";
  // Bark browns fill the trunks' visible halves (a liana crosses them here and there).
  int kora = 0;
  for (int y = 300; y < 700; y += 2) {
    for (int x : {2, 10, 18, 26, 515, 522, 530, 537}) {
      const Rgb p = PixelAt(shot, x, y);
      kora += (p.r > p.g && p.g > p.b && p.r >= 70 && p.r <= 190) ? 1 : 0;
    }
  }
  EXPECT_GE(kora, 1200) << "the tree trunks at the sides (of 1600 samples)";
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < shot->h; y += 4) {
    for (int x = 0; x < shot->w; x += 4) {
      const Rgb p = PixelAt(shot, x, y);
      colours.insert({p.r, p.g, p.b});
    }
  }
  EXPECT_GE(colours.size(), 500u) << "drawings with gradients and outlines, not flat shapes";
}

// One of the four backgrounds (day, jungle, sunset, night), chosen at random when the attempt is
// set up, as its sky's gradient is drawn at the point (270, 300) between the upper monkey and the
// sphere.
void ExpectBackground(SDL_Surface* shot) {
  const Rgb pozadina = PixelAt(shot, 270, 300);
  bool poznata = false;
  for (Rgb b : {Rgb{125, 200, 241}, Rgb{145, 199, 139}, Rgb{255, 161, 104}, Rgb{42, 42, 97}})
    poznata |= Near(pozadina, b);
  EXPECT_TRUE(poznata) << "background " << Text(pozadina);
}

TEST(WindowRunTest, WorldOneIsRenderedWithItsArt) {
  Shot shot;
  ASSERT_NO_FATAL_FAILURE(Snimi(1, shot));
  ExpectPlayScreen(shot.surface, kSfera);
  ExpectBackground(shot.surface);
  EXPECT_GE(CountNear(shot.surface, 455, 30, 490, 66, {74, 44, 23}), 20) << "the pause button's drawn bars";
}

TEST(WindowRunTest, WorldTwoIsRenderedWithItsArt) {
  Shot shot;
  ASSERT_NO_FATAL_FAILURE(Snimi(2, shot));
  ExpectPlayScreen(shot.surface, kSfera);
  ExpectBackground(shot.surface);
}

// The developer screenshot tool in the loading scene: a release of S in the window writes a PNG
// of the screen into "Screen" beside the data folder (at the screen's own resolution: the
// renderer captures no larger).
TEST(WindowRunTest, TheSKeyInTheLoadingSceneSavesAScreenshotBesideTheDataFolder) {
  harness::TempDir dir;
  const auto data = dir.Path() / "data";
  const auto script = dir.Path() / "s.script";
  // A player who has told the year of birth, outside the EEA: the start-up scene goes on by itself.
  {
    auto store = platform::Store::Open(data);
    store->SetInt("userAgePrefsKey", 30);
    store->Save();
  }
  std::ofstream(script) << "at 0.8 key S\n";  // the start-up scene has handed over by then
  auto run = harness::RunProcess(
      {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--frames", "90", "--window",
       "540x960", "--consent-region", "other", "--script", script.string(), "--data-dir", data.string()},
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

// In a window of another shape than the pictures (a square one), nothing of the loading scene
// lies beside its picture: the bars on either side are the bars' colour from top to bottom.
TEST(WindowRunTest, InASquareWindowTheLoadingSceneKeepsToItsPicture) {
  harness::TempDir dir;
  const auto png = dir.Path() / "shot.png";
  auto run = harness::RunProcess(
      {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--frames", "60", "--window",
       "400x400", "--seed", "5", "--screenshot", png.string(), "--data-dir", (dir.Path() / "data").string()},
      {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  Shot shot;
  shot.surface = IMG_Load(png.string().c_str());
  ASSERT_NE(shot.surface, nullptr) << IMG_GetError();
  ASSERT_EQ(shot.surface->w, 400);
  // 10 units of height in 400 pixels: the 6.2 units of the picture span x 76 to 324.
  const Rgb traka{24, 32, 64};
  int drugih = 0;
  for (int y = 0; y < 400; y += 2) {
    for (int x : {0, 10, 20, 30, 40, 50, 60, 70, 330, 340, 350, 360, 370, 380, 390, 399}) {
      if (!Near(PixelAt(shot.surface, x, y), traka)) ++drugih;
    }
  }
  EXPECT_EQ(drugih, 0) << "pixels beside the picture that are not the bars' colour";
  EXPECT_FALSE(Near(PixelAt(shot.surface, 200, 380), traka)) << "the picture itself is drawn";
}

}  // namespace

// SDL_image, OpenAL, fontconfig and FriBidi are opened when first needed. A machine whose copies
// of them lack their functions (here a library of the tests' own, found first under each of
// their names) still runs the game in Arabic: every feature that needs one logs why it does
// not work and does without it, and the run ends without a crash.
TEST(WindowRunTest, WithoutTheLibrariesItOpensLateTheGameStillRuns) {
  harness::TempDir dir;
  const auto libraries = dir.Path() / "lib";
  std::filesystem::create_directories(libraries);
  for (const char* soname : {"libSDL2_image-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libopenal.so.1",
                             "libfontconfig.so.1", "libfribidi.so.0"}) {
    std::filesystem::create_symlink(NO_FUNCTIONS_LIBRARY, libraries / soname);
  }
  const auto png = dir.Path() / "shot.png";
  auto run = harness::RunProcess(
      {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--frames", "20", "--window",
       "540x960", "--seed", "5", "--screenshot", png.string(), "--data-dir", (dir.Path() / "data").string()},
      {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null", "LANG=ar_EG.UTF-8",
       "LC_ALL=", "LC_MESSAGES=", "LD_LIBRARY_PATH=" + libraries.string()});
  // The screenshot cannot be written without SDL_image, and the exit status says so.
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_FALSE(std::filesystem::exists(png));
  for (const char* line : {
           "[error] video: libSDL2_image-2.0.so.0 has no IMG_Load; pictures are neither read nor written",
           "drawing its rectangle instead",
           "[error] video: cannot write screenshot " /* followed by the path */,
           "[error] audio: libopenal.so.1 has no alcOpenDevice; running silent",
           "[error] text: libfontconfig.so.1 has no FcPatternCreate; font families cannot be looked up",
           "[error] text: libSDL2_ttf-2.0.so.0 has no TTF_Init; only texts kept from an earlier start are "
           "drawn",
           "[error] text: libfribidi.so.0 has no fribidi_get_bidi_types; Arabic texts are shown unjoined",
           "stopped after 20 frames",
       }) {
    EXPECT_NE(run.err.find(line), std::string::npos) << "no \"" << line << "\" in:\n" << run.err;
  }
  // Each library is tried once, not at every picture or text.
  EXPECT_EQ(run.err.find("pictures are neither read"), run.err.rfind("pictures are neither read"));
}
