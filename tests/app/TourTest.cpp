// The screenshot tour in the real window under Xvfb: the tour's script visits every screen and
// overlay of the game on the tour's own levels and takes a picture of each; every picture must
// hold its screen (not blank, not the screen before it), and the run must leave behind what the
// player did.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "Process.hpp"
#include "TempDir.hpp"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEnv = {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};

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

std::size_t DistinctColours(SDL_Surface* s) {
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < s->h; y += 3) {
    for (int x = 0; x < s->w; x += 3) {
      const Rgb p = PixelAt(s, x, y);
      colours.insert({p.r, p.g, p.b});
    }
  }
  return colours.size();
}

// Mean difference of two pictures of the same size, 0 to 255.
double MeanDifference(SDL_Surface* a, SDL_Surface* b) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < a->h; y += 3) {
    for (int x = 0; x < a->w; x += 3) {
      const Rgb p = PixelAt(a, x, y);
      const Rgb q = PixelAt(b, x, y);
      sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
      ++n;
    }
  }
  return sum / n;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TourTest, EveryScreenOfTheTourIsPicturedAndThePlayersChoicesStay) {
  harness::TempDir dir;
  // The game's assets with the tour's levels in place of the real ones.
  const fs::path assets = dir.Path() / "assets";
  fs::create_directories(assets);
  for (const auto& entry : fs::directory_iterator(ASSETS_DIR)) {
    if (entry.path().filename() == "levels.json") continue;
    fs::create_symlink(entry.path(), assets / entry.path().filename());
  }
  fs::copy_file(fs::path(TOUR_DIR) / "levels.json", assets / "levels.json");
  const fs::path data = dir.Path() / "data";
  for (int launch = 1; launch <= 3; ++launch) {
    auto run = harness::RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "2", "--assets", assets.string(),
                                    "--data-dir", data.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }

  // The tour's pictures go into the test's folder.
  const fs::path shots = dir.Path() / "shots";
  fs::create_directories(shots);
  std::istringstream tour(ReadFile(fs::path(TOUR_DIR) / "tour.script"));
  std::ostringstream script;
  std::vector<std::string> names;
  const std::string command = " screenshot ";
  for (std::string line; std::getline(tour, line);) {
    const std::size_t at = line.find(command);
    if (line.rfind("at ", 0) == 0 && at != std::string::npos) {
      names.push_back(line.substr(at + command.size()));
      line = line.substr(0, at + command.size()) + (shots / names.back()).string();
    }
    script << line << "\n";
  }
  const fs::path scriptFile = dir.Path() / "tour.script";
  std::ofstream(scriptFile) << script.str();
  ASSERT_GE(names.size(), 18u);

  auto run = harness::RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", BANANORBIT_BINARY, "--window",
                                  "540x960", "--seed", "7", "--seconds", "150", "--assets", assets.string(),
                                  "--data-dir", data.string(), "--script", scriptFile.string(), "--dump-store"},
                                 kEnv);
  ASSERT_EQ(run.exitStatus, 0) << run.err;

  SDL_Surface* previous = nullptr;
  for (const std::string& name : names) {
    const fs::path file = shots / name;
    ASSERT_TRUE(fs::exists(file)) << name << " was not taken; the run said:\n" << run.err;
    SDL_Surface* picture = IMG_Load(file.string().c_str());
    ASSERT_NE(picture, nullptr) << name << ": " << IMG_GetError();
    EXPECT_EQ(picture->w, 540) << name;
    EXPECT_EQ(picture->h, 960) << name;
    EXPECT_GE(DistinctColours(picture), 6u) << name << " is nearly blank";
    if (previous != nullptr) {
      EXPECT_GT(MeanDifference(previous, picture), 1.0) << name << " shows the same as the picture before it";
      SDL_FreeSurface(previous);
    }
    previous = picture;
  }
  if (previous != nullptr) SDL_FreeSurface(previous);

  // What the player did on the tour is in the store when the game ends.
  const std::size_t json = run.out.find('{');
  ASSERT_NE(json, std::string::npos) << run.out;
  const auto store = nlohmann::json::parse(run.out.substr(json));
  EXPECT_EQ(store["jezik"]["value"], "Tajlandski");
  EXPECT_TRUE(store.contains("Svet2")) << "world 1 was passed";
  EXPECT_EQ(store["BrojSesija"]["value"], 5) << "the fourth launch showed the rating prompt";
  EXPECT_TRUE(store.contains("tutSvet1") && store.contains("tutSvet2"));
}

}  // namespace
