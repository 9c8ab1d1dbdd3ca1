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

#include "Pixels.hpp"
#include "Process.hpp"
#include "TempDir.hpp"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEnv = {"SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy",
                                       "ALSOFT_DRIVERS=null"};

using pixels::PixelAt;
using pixels::Rgb;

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

// Whether some pixel of the rectangle (x, y, w, h) is within `tolerance` of the colour.
bool Contains(SDL_Surface* s, SDL_Rect r, Rgb colour, int tolerance = 12) {
  for (int y = r.y; y < r.y + r.h; y += 2) {
    for (int x = r.x; x < r.x + r.w; x += 2) {
      const Rgb p = PixelAt(s, x, y);
      if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
          std::abs(p.b - colour.b) <= tolerance) {
        return true;
      }
    }
  }
  return false;
}

// What each screen puts where: a colour of its drawings that must (or must not) be found in a
// region of its picture.
struct Expected {
  const char* picture;
  SDL_Rect region;
  Rgb colour;
  bool present;
  const char* what;
};

const Expected kExpected[] = {
    {"tour-01-loading.png", {0, 850, 540, 110}, {0x2e, 0x7d, 0x32}, true, "the loading scene's jungle"},
    {"tour-05-map.png", {0, 780, 540, 60}, {0x4f, 0xa1, 0xda}, true, "the map's sea"},
    {"tour-05-map.png", {200, 628, 140, 36}, {0xff, 0xd4, 0x3b}, true, "the chosen world's best score"},
    {"tour-05-map.png", {0, 860, 110, 100}, {0x53, 0xb2, 0x49}, true, "the green play button"},
    {"tour-05-map.png", {430, 860, 110, 100}, {0xe6, 0x43, 0x3b}, true, "the red quit button"},
    {"tour-05-map.png", {200, 400, 140, 160}, {0x96, 0x96, 0xa1}, false, "no rocky island on the first page"},
    {"tour-06-map-worlds-4-6.png",
     {200, 400, 140, 160},
     {0x96, 0x96, 0xa1},
     true,
     "the rocky island of worlds 4-6"},
    {"tour-08-play.png", {230, 440, 80, 80}, {0x9e, 0xd7, 0xf5}, true, "the sphere"},
    {"tour-08-play.png", {230, 440, 80, 80}, {0xe5, 0x39, 0x35}, false, "no bomb loaded yet"},
    {"tour-08-play.png", {200, 100, 140, 120}, {0xe8, 0xc3, 0x9a}, true, "the upper monkey's face"},
    {"tour-08-play.png", {200, 770, 140, 120}, {0xe8, 0xc3, 0x9a}, true, "the lower monkey's face"},
    {"tour-09-pause.png", {150, 400, 240, 160}, {0xbc, 0x87, 0x4c}, true, "the pause panel's wood"},
    {"tour-09-pause.png",
     {106, 320, 20, 90},
     {0xa4, 0xad, 0x3b},
     true,
     "the keyboard's focus frame round Resume"},
    {"tour-09-pause.png", {106, 440, 20, 90}, {0xa4, 0xad, 0x3b}, false, "no frame round Restart"},
    // The titles are dark on the end screen's pale sunburst, where the light green of old vanished.
    {"tour-10-passed.png",
     {60, 240, 420, 60},
     {0x14, 0x5a, 0x1e},
     true,
     "the world-passed title, dark green"},
    {"tour-10-passed.png", {60, 240, 420, 60}, {0x78, 0xe6, 0x78}, false, "no light green title"},
    {"tour-10-passed.png", {60, 240, 420, 60}, {0x96, 0x1e, 0x19}, false, "no lost title on a passed world"},
    {"tour-10-passed.png", {100, 330, 340, 200}, {0xa8, 0x73, 0x3f}, true, "the score board"},
    {"tour-11-bomb.png", {230, 440, 80, 80}, {0xe5, 0x39, 0x35}, true, "the sphere's bomb look"},
    {"tour-12-lost.png", {60, 240, 420, 60}, {0x14, 0x5a, 0x1e}, false, "no world-passed title after a loss"},
    {"tour-12-lost.png", {60, 240, 420, 60}, {0x96, 0x1e, 0x19}, true, "the lost screen's own title"},
    {"tour-12-lost.png", {100, 330, 340, 200}, {0xa8, 0x73, 0x3f}, true, "the score board"},
    {"tour-12-lost.png",
     {100, 276, 340, 22},
     {0x96, 0x1e, 0x19},
     true,
     "why the attempt ended, under the title"},
    {"tour-20-lost-miss.png", {60, 200, 420, 60}, {0x96, 0x1e, 0x19}, true, "the lost screen's title"},
    {"tour-20-lost-miss.png", {100, 276, 340, 22}, {0x96, 0x1e, 0x19}, true, "the miss, under the title"},
    {"tour-22-lost-wrong-monkey.png",
     {100, 276, 340, 22},
     {0x96, 0x1e, 0x19},
     true,
     "the wrong monkey, under the title"},
    // A lost attempt has no next-level button: Restart stands in the middle of its row.
    {"tour-20-lost-miss.png", {255, 600, 30, 60}, {0xbc, 0x87, 0x4c}, true, "Restart in the middle"},
    {"tour-10-passed.png",
     {255, 600, 30, 60},
     {0xbc, 0x87, 0x4c},
     false,
     "the middle free beside Restart and Next"},
    // The explanation breaks between the Japanese characters and stays on the panel; as one line it
    // ran off both sides of the window.
    {"tour-21-consent-japanese.png", {70, 300, 400, 110}, {255, 246, 220}, true, "the explanation"},
    {"tour-21-consent-japanese.png",
     {0, 290, 16, 140},
     {255, 246, 220},
     false,
     "no text off the panel's left"},
    {"tour-21-consent-japanese.png",
     {524, 290, 16, 140},
     {255, 246, 220},
     false,
     "no text off the panel's right"},
    {"tour-10-passed.png", {100, 276, 340, 22}, {0x96, 0x1e, 0x19}, false, "no reason on a passed world"},
    {"tour-12a-sign-in.png", {120, 520, 300, 60}, {0x53, 0xb2, 0x49}, true, "the green sign-in button"},
    {"tour-12b-achievement-toast.png", {20, 40, 500, 60}, {40, 28, 18}, true, "the unlock toast at the top"},
    {"tour-12b-achievement-toast.png", {100, 615, 120, 40}, {189, 135, 76}, true, "the end screen's Restart"},
    {"tour-12b-achievement-toast.png", {320, 615, 130, 40}, {0x53, 0xb2, 0x49}, true, "the end screen's Next"},
    {"tour-12c-share-sheet.png", {10, 600, 60, 40}, {250, 240, 215}, true, "the share sheet"},
    {"tour-12d-leaderboard.png", {150, 60, 240, 50}, {255, 243, 160}, true, "the leaderboard's title"},
    {"tour-12e-achievements.png", {150, 60, 240, 50}, {255, 243, 160}, true, "the achievements' title"},
    {"tour-13-settings.png", {350, 160, 140, 80}, {0x63, 0xbe, 0x4c}, true, "the music switch, on"},
    {"tour-13-settings.png", {370, 310, 100, 45}, {0x9c, 0x9c, 0xa5}, true, "the reduced-motion switch, off"},
    {"tour-14-languages.png", {40, 160, 140, 90}, {0x01, 0x21, 0x69}, true, "the English flag's blue"},
    {"tour-14-languages.png", {40, 160, 140, 90}, {0xce, 0x20, 0x29}, true, "the English flag's red"},
    {"tour-14-languages.png", {40, 125, 130, 80}, {0xff, 0xd8, 0x4d}, true, "the frame of the chosen flag"},
    // Seven rows of three: the last row holds Japanese, Chinese and Korean.
    {"tour-14-languages.png", {60, 810, 90, 50}, {0xbc, 0x00, 0x2d}, true, "the Japanese flag's red disc"},
    {"tour-14-languages.png", {230, 810, 90, 50}, {0xff, 0xde, 0x00}, true, "the Chinese flag's stars"},
    {"tour-14-languages.png", {400, 810, 90, 50}, {0x00, 0x47, 0xa0}, true, "the Korean flag's blue"},
    {"tour-14-languages.png",
     {40, 205, 130, 25},
     {0xff, 0xff, 0xff},
     true,
     "the name under the English flag"},
    {"tour-16-tutorial-thai.png",
     {40, 170, 120, 30},
     {0xc9, 0xec, 0xfc},
     true,
     "the first world's rule picture"},
    {"tour-16-tutorial-thai.png",
     {40, 865, 120, 30},
     {0xc9, 0xec, 0xfc},
     true,
     "the ninth world's rule picture"},
    {"tour-18-map-thai.png", {0, 860, 110, 100}, {0x53, 0xb2, 0x49}, true, "the map again"},
    // 400 pixels show 10 units, the pictures 6.2 of them: bars 76 pixels wide either side.
    {"tour-19-map-square.png", {78, 330, 60, 60}, {0x53, 0xb2, 0x49}, true, "the play button, inside the pictures"},
    {"tour-19-map-square.png", {262, 330, 60, 60}, {0xe6, 0x43, 0x3b}, true, "the quit button, inside the pictures"},
    {"tour-19-map-square.png", {0, 0, 74, 400}, {0x53, 0xb2, 0x49}, false, "no play button in the left bar"},
    {"tour-19-map-square.png", {326, 0, 74, 400}, {0xe6, 0x43, 0x3b}, false, "no quit button in the right bar"},
    // Taps on the bars where the play and quit buttons would stand started nothing and did not quit.
    {"tour-19b-map-square-after-bar-taps.png",
     {78, 330, 60, 60},
     {0x53, 0xb2, 0x49},
     true,
     "still the map after the taps on the bars"},
    {"tour-19b-map-square-after-bar-taps.png",
     {262, 330, 60, 60},
     {0xe6, 0x43, 0x3b},
     true,
     "still the map's quit button after the taps on the bars"},
};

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

  // The tour's pictures go into the test's folder: each script's screenshot lines are pointed
  // there, in the order the pictures are taken.
  const fs::path shots = dir.Path() / "shots";
  fs::create_directories(shots);
  std::vector<std::string> names;
  auto pointToShots = [&](const std::string& scriptName) {
    std::istringstream tour(ReadFile(fs::path(TOUR_DIR) / scriptName));
    std::ostringstream script;
    const std::string command = " screenshot ";
    for (std::string line; std::getline(tour, line);) {
      const std::size_t at = line.find(command);
      if (line.rfind("at ", 0) == 0 && at != std::string::npos) {
        names.push_back(line.substr(at + command.size()));
        line = line.substr(0, at + command.size()) + (shots / names.back()).string();
      }
      script << line << "\n";
    }
    const fs::path file = dir.Path() / scriptName;
    std::ofstream(file) << script.str();
    return file;
  };

  // Three launches before the tour's: the first (in the window) answers the year of birth
  // question and the consent form; the tour's is the fourth, which shows the rating prompt.
  const fs::path firstLaunch = pointToShots("first-launch.script");
  const std::size_t firstLaunchPictures = names.size();
  ASSERT_GE(firstLaunchPictures, 4u);
  // The game in its window under a private display, playing a script into the tour's data folder.
  const auto playInWindowOn = [&](const fs::path& gameAssets, const fs::path& gameData, const char* seconds,
                                  const fs::path& script, std::vector<std::string> more,
                                  const std::vector<std::string>& env, const char* window = "540x960") {
    std::vector<std::string> args = {"xvfb-run",
                                     "-a",
                                     "-s",
                                     "-screen 0 1024x1024x24",
                                     BANANORBIT_BINARY,
                                     "--window",
                                     window,
                                     "--seed",
                                     "7",
                                     "--seconds",
                                     seconds,
                                     "--consent-region",
                                     "eea"};
    args.insert(args.end(), more.begin(), more.end());
    for (const std::string& a : {std::string("--assets"), gameAssets.string(), std::string("--data-dir"),
                                 gameData.string(), std::string("--script"), script.string(),
                                 std::string("--dump-store"), std::string("--dump-platform")}) {
      args.push_back(a);
    }
    return harness::RunProcess(args, env);
  };
  const auto playInWindow = [&](const char* seconds, const fs::path& script, std::vector<std::string> more,
                                const std::vector<std::string>& env, const char* window = "540x960") {
    return playInWindowOn(assets, data, seconds, script, std::move(more), env, window);
  };
  auto first = playInWindow("40", firstLaunch, {}, kEnv);
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  const std::size_t platformLine = first.out.rfind('\n', first.out.size() - 2);
  ASSERT_NE(platformLine, std::string::npos) << first.out;
  const auto consent = nlohmann::json::parse(first.out.substr(platformLine + 1))["consent"];
  EXPECT_EQ(consent["status"], "Obtained") << first.out;
  EXPECT_EQ(consent["choices"], (nlohmann::json{{"personalisedAds", false}, {"analytics", true}}));
  for (int launch = 2; launch <= 3; ++launch) {
    auto run = harness::RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "90", "--consent-region",
                                    "eea", "--assets", assets.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }

  const fs::path scriptFile = pointToShots("tour.script");
  ASSERT_GE(names.size() - firstLaunchPictures, 23u);

  // "Save picture" on the share sheet writes into the Pictures folder of this home.
  const fs::path home = dir.Path() / "home";
  std::vector<std::string> env = kEnv;
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  auto run = playInWindow("150", scriptFile, {"--network", "online"}, env);
  ASSERT_EQ(run.exitStatus, 0) << run.err;

  // Then the map in a square window: a shape where the pictures leave bars at the sides.
  const fs::path squareScript = pointToShots("square-window.script");
  auto square = playInWindow("40", squareScript, {"--network", "online"}, kEnv, "400x400");
  ASSERT_EQ(square.exitStatus, 0) << square.err;
  // Last, on the tour's data folder: the end screens of a miss and of the wrong monkey, each
  // started at once on levels of their own; between them, on a fresh data folder, the consent
  // form of a first launch with the desktop in Japanese.
  const fs::path endsAssets = dir.Path() / "ends-assets";
  fs::create_directories(endsAssets);
  for (const auto& entry : fs::directory_iterator(ASSETS_DIR)) {
    if (entry.path().filename() == "levels.json") continue;
    fs::create_symlink(entry.path(), endsAssets / entry.path().filename());
  }
  fs::copy_file(fs::path(TOUR_DIR) / "ends-levels.json", endsAssets / "levels.json");
  const fs::path missScript = pointToShots("end-miss.script");
  auto miss =
      playInWindowOn(endsAssets, data, "20", missScript, {"--network", "online", "--world", "1"}, env);
  ASSERT_EQ(miss.exitStatus, 0) << miss.err;
  const fs::path japaneseScript = pointToShots("consent-japanese.script");
  std::vector<std::string> japanese = kEnv;
  japanese.push_back("LC_ALL=ja_JP.UTF-8");
  japanese.push_back("LANG=ja_JP.UTF-8");
  auto consentJapanese = playInWindowOn(assets, dir.Path() / "data-ja", "20", japaneseScript, {}, japanese);
  ASSERT_EQ(consentJapanese.exitStatus, 0) << consentJapanese.err;
  const fs::path wrongScript = pointToShots("end-wrong-monkey.script");
  auto wrong =
      playInWindowOn(endsAssets, data, "20", wrongScript, {"--network", "online", "--world", "2"}, env);
  ASSERT_EQ(wrong.exitStatus, 0) << wrong.err;

  SDL_Surface* previous = nullptr;
  for (const std::string& name : names) {
    const fs::path file = shots / name;
    ASSERT_TRUE(fs::exists(file)) << name << " was not taken; the run said:\n" << run.err;
    SDL_Surface* picture = IMG_Load(file.string().c_str());
    ASSERT_NE(picture, nullptr) << name << ": " << IMG_GetError();
    const bool squareWindow = name.rfind("tour-19", 0) == 0;
    EXPECT_EQ(picture->w, squareWindow ? 400 : 540) << name;
    EXPECT_EQ(picture->h, squareWindow ? 400 : 960) << name;
    EXPECT_GE(DistinctColours(picture), 6u) << name << " is nearly blank";
    // The map after the taps on the bars is meant to be the map as before.
    const bool unchangedByDesign = name == "tour-19b-map-square-after-bar-taps.png";
    if (previous != nullptr && previous->w == picture->w && previous->h == picture->h && !unchangedByDesign) {
      EXPECT_GT(MeanDifference(previous, picture), 1.0) << name << " shows the same as the picture before it";
    }
    if (previous != nullptr) SDL_FreeSurface(previous);
    previous = picture;
  }
  if (previous != nullptr) SDL_FreeSurface(previous);

  for (const Expected& e : kExpected) {
    SDL_Surface* picture = IMG_Load((shots / e.picture).string().c_str());
    ASSERT_NE(picture, nullptr) << e.picture;
    EXPECT_EQ(Contains(picture, e.region, e.colour), e.present)
        << e.picture << ": " << e.what << (e.present ? " is missing" : " is there");
    SDL_FreeSurface(picture);
  }

  // The share sheet saved the end screen's picture, in the window's size.
  std::vector<fs::path> saved;
  if (fs::is_directory(home / "Pictures")) {
    for (const auto& e : fs::directory_iterator(home / "Pictures")) saved.push_back(e.path());
  }
  ASSERT_EQ(saved.size(), 1u) << "Save picture wrote one file";
  EXPECT_EQ(saved[0].filename().string().rfind("Bananorbit ", 0), 0u) << saved[0];
  SDL_Surface* savedPicture = IMG_Load(saved[0].string().c_str());
  ASSERT_NE(savedPicture, nullptr) << IMG_GetError();
  EXPECT_EQ(savedPicture->w, 540);
  EXPECT_EQ(savedPicture->h, 960);
  // It is the result the game shares: the score board, without the screen's buttons.
  EXPECT_TRUE(Contains(savedPicture, {100, 330, 340, 200}, {0xa8, 0x73, 0x3f})) << "the score board";
  EXPECT_FALSE(Contains(savedPicture, {100, 615, 120, 40}, {189, 135, 76})) << "the Restart button";
  EXPECT_FALSE(Contains(savedPicture, {320, 615, 130, 40}, {0x53, 0xb2, 0x49})) << "the Next button";
  SDL_FreeSurface(savedPicture);

  // What the player did on the tour is in the store when the game ends, and the platform's
  // state on the last line.
  const std::size_t json = run.out.find('{');
  ASSERT_NE(json, std::string::npos) << run.out;
  const std::size_t lastLine = run.out.rfind("\n{");
  ASSERT_NE(lastLine, std::string::npos) << run.out;
  const auto store = nlohmann::json::parse(run.out.substr(json, lastLine - json));
  const auto platformState = nlohmann::json::parse(run.out.substr(lastLine + 1));
  EXPECT_TRUE(platformState["gameServices"]["achievements"][0]["unlocked"].get<bool>())
      << "world 1's achievement";
  EXPECT_FALSE(platformState["gameServices"]["signedIn"].is_null());
  EXPECT_EQ(platformState["share"]["savedPicture"], saved[0].string());
  EXPECT_EQ(store["jezik"]["value"], "Tajlandski");
  EXPECT_TRUE(store.contains("Svet2")) << "world 1 was passed";
  EXPECT_EQ(store["BrojSesija"]["value"], 5) << "the fourth launch showed the rating prompt";
  EXPECT_TRUE(store.contains("tutSvet1") && store.contains("tutSvet2"));

  // The next-world button after the pass brought the house ad; closing it asked for the next one.
  const std::size_t shown = run.err.find("house ad: showing the card of world ");
  const std::size_t closed = run.err.find("house ad: closed by the player");
  ASSERT_NE(shown, std::string::npos) << run.err;
  ASSERT_NE(closed, std::string::npos) << run.err;
  EXPECT_LT(shown, closed);
  EXPECT_NE(run.err.find("state: InProcessOfLoading", closed), std::string::npos)
      << "the next ad was asked for";
}

}  // namespace
