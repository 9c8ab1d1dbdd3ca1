// The system libraries the game opens when first needed instead of linking them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "localization/FribidiFunkcije.hpp"
#include "platform/backend/sdl/FontconfigLibrary.hpp"
#include "platform/backend/sdl/OpenAlAudio.hpp"
#include "platform/backend/sdl/OpenAlLibrary.hpp"
#include "platform/backend/sdl/SdlImageLibrary.hpp"
#include "platform/backend/sdl/SdlText.hpp"
#include "platform/backend/sdl/SdlTtfLibrary.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

struct Loader {
  const char* name;
  const char* soname;
  const char* firstFunction;
  std::function<std::string(const char*)> errorOf;  // the loader's error for that library
};

const std::vector<Loader>& Loaders() {
  static const std::vector<Loader> loaders = {
      {"SDL_image", kSdlImageSoname, "IMG_Load", [](const char* s) { return LoadSdlImage(s).error; }},
      {"SDL_ttf", kSdlTtfSoname, "TTF_Init", [](const char* s) { return LoadSdlTtf(s).error; }},
      {"OpenAL", kOpenAlSoname, "alcOpenDevice", [](const char* s) { return LoadOpenAl(s).error; }},
      {"fontconfig", kFontconfigSoname, "FcPatternCreate",
       [](const char* s) { return LoadFontconfig(s).error; }},
      {"FriBidi", lokalizacija::kFribidiSoname, "fribidi_get_bidi_types",
       [](const char* s) { return lokalizacija::UcitajFribidi(s).greska; }},
  };
  return loaders;
}

TEST(LateLibraries, EachIsFoundByItsNameOrTellsWhyNot) {
  constexpr const char* kMissing = "libbananorbit-missing.so.0";
  for (const Loader& loader : Loaders()) {
    SCOPED_TRACE(loader.name);
    EXPECT_EQ(loader.errorOf(loader.soname), "") << "the installed library has every function";
    const std::string missing = loader.errorOf(kMissing);
    EXPECT_EQ(missing.rfind(std::string(kMissing) + " cannot be loaded: ", 0), 0u) << missing;
    EXPECT_EQ(loader.errorOf(NO_FUNCTIONS_LIBRARY),
              std::string(NO_FUNCTIONS_LIBRARY) + " has no " + loader.firstFunction);
  }
}

TEST(LateLibraries, WithoutOpenAlTheSoundBackendIsNotOpenedAndSaysWhy) {
  Log::Clear();
  const OpenAlLibrary al = LoadOpenAl(NO_FUNCTIONS_LIBRARY);
  EXPECT_EQ(OpenAlAudio::Open(al), nullptr);
  std::string line = "audio: ";
  line += NO_FUNCTIONS_LIBRARY;
  line += " has no alcOpenDevice; running silent";
  EXPECT_TRUE(Log::Contains(line)) << line;
}

// The sound device is opened on a thread of its own and the backend then runs on the main
// thread; whichever asks first loads the libraries, and every thread sees the same table.
TEST(LateLibraries, ThreadsAskingAtOnceShareOneLoad) {
  constexpr int kThreads = 4;
  std::vector<const OpenAlLibrary*> al(kThreads);
  std::vector<const SdlImageLibrary*> img(kThreads);
  std::vector<const SdlTtfLibrary*> ttf(kThreads);
  std::vector<const FontconfigLibrary*> fc(kThreads);
  std::vector<const lokalizacija::FribidiFunkcije*> bidi(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      al[i] = &OpenAl();
      img[i] = &SdlImage();
      ttf[i] = &SdlTtf();
      fc[i] = &Fontconfig();
      bidi[i] = &lokalizacija::Fribidi();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(al[i], &OpenAl());
    EXPECT_EQ(img[i], &SdlImage());
    EXPECT_EQ(ttf[i], &SdlTtf());
    EXPECT_EQ(fc[i], &Fontconfig());
    EXPECT_EQ(bidi[i], &lokalizacija::Fribidi());
  }
  EXPECT_EQ(OpenAl().error, "");
  EXPECT_EQ(SdlImage().error, "");
  EXPECT_EQ(SdlTtf().error, "");
  EXPECT_TRUE(SdlTtfOpened());
  EXPECT_EQ(Fontconfig().error, "");
  EXPECT_EQ(lokalizacija::Fribidi().greska, "");
}

// A window whose first frames drew only kept texts has not opened SDL_ttf: after the second
// frame it is opened on a thread of its own, and a later frame takes it up, so that the next
// text to be set finds it ready. (A software renderer on a surface stands in for the window.)
TEST(LateLibraries, TextOpensSdlTtfInTheBackgroundAfterTheSecondFrame) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    SdlText text(renderer);
    text.EndFrame();
    EXPECT_FALSE(SdlTtfOpened()) << "not during the first frames";
    text.EndFrame();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!SdlTtfOpened() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(SdlTtfOpened());
    text.EndFrame();  // takes the opened library up
    EXPECT_GT(text.Measure("Hh", "Noto Sans", 20, 0, false).lines, 0);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace platform
