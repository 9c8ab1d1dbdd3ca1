#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backend/sdl/FileFacts.hpp"
#include "platform/backend/sdl/FontChoices.hpp"
#include "platform/backend/sdl/Letterbox.hpp"
#include "platform/backend/sdl/SdlTtfLibrary.hpp"
#include "platform/backend/sdl/TextStore.hpp"
#include "platform/render/FontRuns.hpp"
#include "platform/render/RenderFrame.hpp"

namespace platform {

// Draws the text items of a frame with SDL2_ttf. Font families are looked up with fontconfig;
// each distinct (text, font, size, alignment, wrap width) is rendered once into a white texture
// that is tinted when drawn, and textures nobody drew for a while are dropped at the end of a
// frame. Text is rasterized at the size it has on the display (the letterbox's scale times its
// logical size), so that it stays sharp in a large or high-density window.
class SdlText {
 public:
  // `fontChoicesFile` (e.g. fonts.txt in the data folder) keeps the font files found for each
  // family from one start to the next; empty: fontconfig is asked every time. `textStoreFile`
  // (texts.bin there) keeps the first frame's texts for the next start (TextStore); empty: none.
  explicit SdlText(SDL_Renderer* renderer, std::string fontChoicesFile = {}, std::string textStoreFile = {});
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  void Draw(const DrawItem& item, const Letterbox& box);
  // Where the item's text lands, in drawable pixels; false for text that draws nothing. It
  // renders the text if it is not cached yet, so Draw then finds it.
  bool Corners(const DrawItem& item, const Letterbox& box, std::array<Vec2, 4>& corners);
  // Called once per presented frame.
  void EndFrame();

  // How wide (pixels) and how many lines a text is when laid out as Draw lays it out: `family`
  // as a text mesh names it, one line `lineHeight` pixels tall, broken at `wrapWidth` pixels
  // (0: only at its own line breaks). Needs no renderer: an SdlText made with a null renderer
  // measures and never draws. Zero lines when the text cannot be laid out (no font).
  // `missing` counts the characters that the font drawing them lacks (drawn as boxes).
  struct Measured {
    float width = 0;
    int lines = 0;
    int missing = 0;
  };
  Measured Measure(const std::string& text, const std::string& family, float lineHeight, float wrapWidth,
                   bool rightToLeft);

  // The point size a text of `family` is set in when its line is `lineHeight` pixels tall; 0 when
  // the family has no font.
  int PointSize(const std::string& family, float lineHeight);

  std::size_t CachedTextures() const { return textures_.size(); }
  // Font handles open (one per file and point size): the fallback families are opened only for
  // texts their own font cannot draw.
  std::size_t OpenFonts() const { return fonts_.size() + arabicFonts_.size(); }
  // Families looked up through fontconfig (those not taken from the kept choices).
  int FontLookups() const { return fontLookups_; }
  // Texts of this start drawn from those the last start kept.
  int KeptTextsFound() const { return store_.Found(); }

 private:
  struct FontFile {
    std::string path;
    int index = 0;
    float lineSkipPerPoint = 0;  // 0 when the file cannot be opened
  };
  struct Rendered {
    SDL_Texture* texture = nullptr;  // null for text that draws nothing (only empty lines)
    int width = 0;
    int height = 0;
    std::int64_t lastUsedFrame = 0;
  };

  struct Placed {
    SDL_Texture* texture = nullptr;
    std::array<Vec2, 4> corners{};
  };
  bool Place(const DrawItem& item, const Letterbox& box, Placed& placed);
  const FontFile* FindFont(const std::string& family);
  struct ChainFont {
    const FontFile* file = nullptr;
    int size = 0;
    TTF_Font* font = nullptr;
  };
  // The text's font at `pointSize` followed by the fallback fonts at the same line height; only
  // the text's font when it has every character of `text` and the text needs no Arabic joining.
  std::vector<ChainFont> FontChain(const FontFile& file, int pointSize, TTF_Font* primary,
                                   std::string_view text);
  // Line height per point the game sizes `file` by (see PointSizeFor), and the point size that
  // gives a text of `lineHeight` pixels.
  float LineHeightPerPoint(const FontFile& file);
  int PointSizeFor(const FontFile& file, float lineHeight);
  std::vector<FontRun> Runs(std::string_view line, const std::vector<ChainFont>& chain) const;
  // The chain's first font with Arabic letters, set up for text in logical order.
  TTF_Font* ArabicFont(const std::vector<ChainFont>& chain);
  // One line's width in pixels, and its picture (white on transparent; null when empty), each
  // character in the first font of the chain that has it; unshaped Arabic is joined and laid
  // out right to left.
  float MeasureLine(std::string_view line, const std::vector<ChainFont>& chain);
  // Characters of the line that the font drawing them lacks.
  int MissingInLine(std::string_view line, const std::vector<ChainFont>& chain);
  SDL_Surface* RenderLine(const std::string& line, const std::vector<ChainFont>& chain);
  // The font handle for (file, size), opened once and kept.
  TTF_Font* OpenFont(const FontFile& file, int pointSize);
  // A new handle of `file` at `pointSize`, read from the file mapped into memory.
  TTF_Font* OpenFace(const FontFile& file, int pointSize);
  Rendered* Render(const std::string& text, const FontFile& file, int pointSize, TextAlignment alignment,
                   int wrapWidth, bool rightToLeft);

  // SDL_ttf, opened and started at the first text that has to be set; null when it cannot be.
  const SdlTtfLibrary* Ttf();

  SDL_Renderer* renderer_;
  bool ttfTried_ = false;
  const SdlTtfLibrary* ttf_ = nullptr;
  std::thread opening_;  // opens SDL_ttf in the background after the first frames
  std::int64_t frame_ = 0;
  std::unordered_map<std::string, FontFile> families_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;        // (file key, point size)
  std::map<std::pair<std::string, int>, TTF_Font*> arabicFonts_;  // right-to-left handles
  std::unordered_map<std::string, MappedFile> fontFiles_;         // by path; outlives the handles
  std::unordered_map<std::string, Rendered> textures_;
  FontChoices choices_;
  // On a start that has no font kept for the default family, fontconfig (which reads its whole
  // configuration and caches first) looks it up on a thread of its own from the start, beside
  // the window's first pictures; the first text takes the answer. Only that thread uses
  // fontconfig until then.
  std::future<FontChoices::Choice> defaultFont_;
  TextStore store_;
  int fontLookups_ = 0;
  std::unordered_set<std::string> reported_;  // problems already logged, to log each once
};

}  // namespace platform
