#include "platform/backend/sdl/TextStore.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.hpp"

namespace platform {
namespace {

// The versions of the text libraries a start that sets texts has open.
constexpr TextLibraryVersions kVersions{0x021401, 0x020c01, 0x060000};

// A software renderer on a surface of its own: the store's textures need a renderer, not a
// window. A start that sets a text (Add) has SDL_ttf open and tells the store its versions, as
// the text drawing does; one that only finds kept texts does not.
class TextStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    font_ = dir_.File("font.ttf");
    WriteFile(font_, "a font file");
  }
  void TearDown() override {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (target_ != nullptr) SDL_FreeSurface(target_);
  }

  static void WriteFile(const std::string& path, const std::string& contents) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(contents.data(), 1, contents.size(), out);
    std::fclose(out);
  }

  // A w x h picture whose pixels all differ, standing in for a rendered text.
  struct Block {
    Block(int w, int h, std::uint32_t seed)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < w; ++x)
          row[x] = seed * 2654435761u + static_cast<std::uint32_t>(y * w + x) * 40503u;
      }
    }
    ~Block() { SDL_FreeSurface(surface); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    SDL_Surface* surface;
  };

  // The texture's pixels, copied onto the target with no blending and read back.
  std::vector<std::uint32_t> PixelsOf(SDL_Texture* texture, int w, int h) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Rect where{0, 0, w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &where);
    SDL_RenderFlush(renderer_);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(target_->pixels) + y * target_->pitch);
      pixels.insert(pixels.end(), row, row + w);
    }
    return pixels;
  }
  static std::vector<std::uint32_t> PixelsOf(const Block& block) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < block.surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(block.surface->pixels) + y * block.surface->pitch);
      pixels.insert(pixels.end(), row, row + block.surface->w);
    }
    return pixels;
  }

  // Whether the store finds `key`, and if so whether its pixels are those of `block`.
  bool Finds(TextStore& store, const std::string& key, const Block* block = nullptr) {
    int w = 0;
    int h = 0;
    SDL_Texture* texture = store.Find(renderer_, key, w, h);
    if (texture == nullptr) return false;
    bool same = true;
    if (block != nullptr) {
      same = w == block->surface->w && h == block->surface->h && PixelsOf(texture, w, h) == PixelsOf(*block);
    }
    SDL_DestroyTexture(texture);
    return same;
  }

  std::string File() const { return dir_.File("texts.bin"); }

  TempDir dir_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string font_;
};

// The first frame's texts come back, pixel for pixel, on the next start; a start whose first
// frame had the same texts leaves the file as it was; one with other texts keeps those instead.
TEST_F(TextStoreTest, TheFirstFramesTextsAreKeptForTheNextStart) {
  const Block title(20, 8, 1);
  const Block button(12, 5, 2);
  {
    TextStore store(File());
    EXPECT_FALSE(Finds(store, "title"));
    store.TextLibraryIs(kVersions);
    store.Add("title", font_, *title.surface);
    store.Add("button", font_, *button.surface);
    store.EndFirstFrame();
    const Block later(4, 4, 3);
    store.Add("counter", font_, *later.surface);  // after the first frame: not kept
  }
  ASSERT_TRUE(std::filesystem::exists(File()));
  const auto written = std::filesystem::last_write_time(File());
  {
    TextStore store(File());
    EXPECT_TRUE(Finds(store, "title", &title));
    EXPECT_TRUE(Finds(store, "button", &button));
    EXPECT_FALSE(Finds(store, "counter"));
    EXPECT_EQ(store.Found(), 2);
    store.EndFirstFrame();
    EXPECT_FALSE(Finds(store, "title")) << "only the first frame is served";
  }
  EXPECT_EQ(std::filesystem::last_write_time(File()), written) << "the same texts: nothing to write";
  {
    TextStore store(File());
    EXPECT_TRUE(Finds(store, "title", &title));
    const Block other(9, 9, 4);
    store.TextLibraryIs(kVersions);
    store.Add("other", font_, *other.surface);
    store.EndFirstFrame();
  }
  TextStore store(File());
  EXPECT_TRUE(Finds(store, "title", &title));
  EXPECT_TRUE(Finds(store, "other"));
  EXPECT_FALSE(Finds(store, "button")) << "not in the last first frame";
}

// What may have changed since the texts were kept: a text from a font file that has been replaced
// is not taken, and a file cut short or of another kind is ignored and written anew.
TEST_F(TextStoreTest, TextsOfAReplacedFontOrADamagedFileAreNotTaken) {
  const Block title(20, 8, 1);
  const auto keep = [&] {
    TextStore store(File());
    store.TextLibraryIs(kVersions);
    store.Add("title", font_, *title.surface);
    store.EndFirstFrame();
  };
  keep();
  std::filesystem::last_write_time(font_, std::filesystem::last_write_time(font_) + std::chrono::seconds(5));
  {
    TextStore store(File());
    EXPECT_FALSE(Finds(store, "title")) << "the font file was replaced";
  }
  keep();
  std::filesystem::resize_file(File(), std::filesystem::file_size(File()) - 7);
  {
    TextStore store(File());
    EXPECT_FALSE(Finds(store, "title")) << "cut short";
  }
  // Set aside, under a name that says so, for the next start to write its own.
  EXPECT_FALSE(std::filesystem::exists(File()));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(File()).parent_path())) {
    if (entry.path().filename().string().rfind("texts.bin.damaged-", 0) == 0) {
      ++aside;
      std::filesystem::remove(entry.path());
    }
  }
  EXPECT_EQ(aside, 1);
  WriteFile(File(), "BOTEXT01 but nothing after it");
  {
    TextStore store(File());
    EXPECT_FALSE(Finds(store, "title")) << "not a file of ours";
    store.TextLibraryIs(kVersions);
    store.Add("title", font_, *title.surface);
    store.EndFirstFrame();
  }
  TextStore store(File());
  EXPECT_TRUE(Finds(store, "title", &title)) << "written anew";
}

// Kept texts are taken before SDL_ttf is open; once it is, and it (or FreeType, or HarfBuzz) is
// not the version that set them, no more are taken and the file goes, whether SDL_ttf opens
// during the first frame or after it.
TEST_F(TextStoreTest, TextsKeptByOtherLibraryVersionsGoOnceTheLibraryIsOpen) {
  const Block title(20, 8, 1);
  const Block button(12, 5, 2);
  const auto keep = [&] {
    TextStore store(File());
    store.TextLibraryIs(kVersions);
    store.Add("title", font_, *title.surface);
    store.Add("button", font_, *button.surface);
    store.EndFirstFrame();
    ASSERT_TRUE(std::filesystem::exists(File()));
  };
  TextLibraryVersions updated = kVersions;
  updated.freeType += 1;

  keep();
  {
    TextStore store(File());
    EXPECT_TRUE(Finds(store, "title", &title)) << "SDL_ttf is not open yet";
    store.TextLibraryIs(updated);
    EXPECT_FALSE(Finds(store, "button"));
    store.EndFirstFrame();
  }
  EXPECT_FALSE(std::filesystem::exists(File()));

  keep();
  {
    TextStore store(File());
    EXPECT_TRUE(Finds(store, "title", &title));
    store.EndFirstFrame();
    store.TextLibraryIs(kVersions);
  }
  EXPECT_TRUE(std::filesystem::exists(File())) << "the same versions";
  {
    TextStore store(File());
    store.EndFirstFrame();  // a first frame without texts
    store.TextLibraryIs(updated);
  }
  EXPECT_FALSE(std::filesystem::exists(File()));
}

}  // namespace
}  // namespace platform
