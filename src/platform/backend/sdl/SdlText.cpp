#include "platform/backend/sdl/SdlText.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backend/sdl/FontconfigLibrary.hpp"
#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/backend/sdl/SdlTtfLibrary.hpp"
#include "platform/core/Aside.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/FontRuns.hpp"
#include "platform/render/TextWrap.hpp"

namespace platform {
namespace {

constexpr const char* kDefaultFamily = "Noto Sans";
// Where a character missing from a text's font is looked for, in this order: the Thai and Arabic
// families carry few Latin signs (the Thai one has no digits or "!"), the regular one no Thai,
// the CJK one has Chinese and Japanese but hardly any Hangul, which only the last one has.
constexpr const char* kFallbackFamilies[] = {"Noto Sans", "Noto Sans Arabic", "Noto Sans Thai",
                                             "Droid Sans Fallback", "NanumGothic"};
constexpr int kProbePointSize = 64;
constexpr int kMaxPointSize = 512;
// About two seconds at 60 frames a second: long enough that a text hidden for a moment is not
// rendered again, short enough that a ticking counter does not pile up textures.
constexpr std::int64_t kKeepFrames = 120;

bool SameName(const char* a, const std::string& b) {
  const std::size_t length = std::char_traits<char>::length(a);
  if (length != b.size()) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

struct FontMatch {
  std::string path;
  int index = 0;
  bool exactFamily = false;
};

// fontconfig always answers with some font (its own fallback) when any is installed, so the
// answer is checked against the family asked for.
FontMatch MatchFont(const std::string& family) {
  FontMatch result;
  const FontconfigLibrary& fc = Fontconfig();
  if (!fc.error.empty()) return result;
  FcPattern* pattern = fc.patternCreate();
  fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc.patternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc.configSubstitute(nullptr, pattern, FcMatchPattern);
  fc.defaultSubstitute(pattern);
  FcResult status = FcResultNoMatch;
  FcPattern* match = fc.fontMatch(nullptr, pattern, &status);
  fc.patternDestroy(pattern);
  if (match == nullptr) return result;
  FcChar8* file = nullptr;
  if (fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    result.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (fc.patternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    FcChar8* name = nullptr;
    for (int i = 0; fc.patternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (SameName(reinterpret_cast<const char*>(name), family)) result.exactFamily = true;
    }
  }
  fc.patternDestroy(match);
  return result;
}

// The family's font, or, when it is not installed, the fallback for sans-serif text (marked as
// not the family's own).
FontMatch LookUpFont(const std::string& family) {
  FontMatch match = MatchFont(family);
  const bool exact = match.exactFamily;
  if (!exact) {
    FontMatch fallback = MatchFont("sans-serif");
    if (!fallback.path.empty()) match = fallback;
  }
  match.exactFamily = exact;
  return match;
}

void SetUpTexture(SDL_Texture* texture) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::string fontChoicesFile, std::string textStoreFile)
    : renderer_(renderer),
      choices_(std::move(fontChoicesFile)),
      store_(renderer != nullptr ? std::move(textStoreFile) : std::string()) {
  if (renderer != nullptr && !choices_.Find(kDefaultFamily)) {
    defaultFont_ = RunAside([] {
      const FontMatch match = LookUpFont(kDefaultFamily);
      FontChoices::Choice choice;
      choice.path = match.path;
      choice.index = match.index;
      choice.exactFamily = match.exactFamily;
      return choice;
    });
  }
}

const SdlTtfLibrary* SdlText::Ttf() {
  if (ttfTried_) return ttf_;
  ttfTried_ = true;
  const SdlTtfLibrary& ttf = SdlTtf();
  if (!ttf.error.empty()) return nullptr;
  if (ttf.init() != 0) {
    Log::Error(std::string("text: SDL_ttf cannot start, only texts kept from an earlier start are drawn: ") +
               TTF_GetError());
    return nullptr;
  }
  ttf_ = &ttf;
  store_.TextLibraryIs(VersionsOf(ttf));
  return ttf_;
}

SdlText::~SdlText() {
  if (opening_.joinable()) opening_.join();
  for (auto& [key, rendered] : textures_) {
    if (rendered.texture != nullptr) SDL_DestroyTexture(rendered.texture);
  }
  // Fonts are open only when SDL_ttf is.
  for (auto& [key, font] : fonts_) ttf_->closeFont(font);
  for (auto& [key, font] : arabicFonts_) {
    if (font != nullptr) ttf_->closeFont(font);
  }
  if (ttf_ != nullptr) ttf_->quit();
}

TTF_Font* SdlText::OpenFace(const FontFile& file, int pointSize) {
  const SdlTtfLibrary* ttf = Ttf();
  if (ttf == nullptr) return nullptr;
  // Each point size is a face of its own, and FreeType reads a face's tables as it needs them: from
  // a file, that is a read call for each few hundred bytes, every size again. The file is mapped
  // once instead, and every face of it reads from memory.
  auto [mapping, added] = fontFiles_.try_emplace(file.path);
  if (added) mapping->second = MappedFile(file.path);
  const MappedFile& mapped = mapping->second;
  if (mapped.Data() == nullptr) return ttf->openFontIndex(file.path.c_str(), pointSize, file.index);
  SDL_RWops* source = SDL_RWFromConstMem(mapped.Data(), static_cast<int>(mapped.Size()));
  return source != nullptr ? ttf->openFontIndexRw(source, 1, pointSize, file.index) : nullptr;
}

const SdlText::FontFile* SdlText::FindFont(const std::string& requested) {
  const std::string family = requested.empty() ? kDefaultFamily : requested;
  auto found = families_.find(family);
  if (found != families_.end()) return found->second.lineSkipPerPoint > 0 ? &found->second : nullptr;

  FontMatch match;
  float keptLineSkip = 0;
  const std::optional<FontChoices::Choice> kept = choices_.Find(family);
  if (kept) {
    match = FontMatch{kept->path, kept->index, kept->exactFamily};
    keptLineSkip = kept->lineSkipPerPoint;
  } else {
    ++fontLookups_;
    bool early = false;
    if (defaultFont_.valid()) {
      const FontChoices::Choice ahead = defaultFont_.get();
      if (family == kDefaultFamily) {
        match = FontMatch{ahead.path, ahead.index, ahead.exactFamily};
        early = true;
      }
    }
    if (!early) match = LookUpFont(family);
  }
  if (!match.exactFamily) {
    Log::Warning("text: font family \"" + family + "\" is not installed, using " +
                 (match.path.empty() ? std::string("nothing") : match.path));
  }
  FontFile& file = families_[family];
  file.path = match.path;
  file.index = match.index;
  if (file.path.empty()) {
    Log::Error("text: no font found for \"" + family + "\"; its texts are not drawn");
    return nullptr;
  }
  // The game sizes text by line height; the point size that gives it depends on the font. An
  // earlier start measured it already, unless the choice is new.
  file.lineSkipPerPoint = keptLineSkip;
  if (file.lineSkipPerPoint <= 0) {
    if (TTF_Font* probe = OpenFont(file, kProbePointSize); probe != nullptr) {
      const int lineSkip = ttf_->fontLineSkip(probe);
      if (lineSkip > 0) file.lineSkipPerPoint = static_cast<float>(lineSkip) / kProbePointSize;
      if (lineSkip <= 0) Log::Error("text: font " + file.path + " reports no line height");
    }
  }
  if (!kept || kept->lineSkipPerPoint != file.lineSkipPerPoint) {
    choices_.Keep(family, {match.path, match.index, match.exactFamily, file.lineSkipPerPoint, {}});
  }
  if (file.lineSkipPerPoint <= 0) return nullptr;
  Log::Debug("text: font \"" + family + "\" is " + file.path);
  return &file;
}

TTF_Font* SdlText::OpenFont(const FontFile& file, int pointSize) {
  const std::string fileKey = file.path + "#" + std::to_string(file.index);
  const auto key = std::make_pair(fileKey, pointSize);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = OpenFace(file, pointSize);
  if (font == nullptr) {
    if (reported_.insert("font:" + fileKey).second) {
      Log::Error("text: cannot open font " + file.path + ": " + TTF_GetError());
      // Kept as a family's choice, it would fail the same way at every start: the next start
      // looks the family up again.
      for (const auto& [family, chosen] : families_) {
        if (chosen.path == file.path) choices_.Forget(family);
      }
    }
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

float SdlText::LineHeightPerPoint(const FontFile& file) {
  // The game sizes text by line height, as the default family spaces its lines. A font whose
  // lines are spaced wider (Arabic ones reserve room for marks far above and below the letters)
  // would come out with much smaller letters at that line height, so such a font is sized as the
  // default family is: its letters are as big as everyone else's and its lines a little taller.
  float perPoint = file.lineSkipPerPoint;
  if (const FontFile* reference = FindFont(kDefaultFamily); reference != nullptr) {
    perPoint = std::min(perPoint, reference->lineSkipPerPoint);
  }
  return perPoint;
}

int SdlText::PointSize(const std::string& family, float lineHeight) {
  const FontFile* file = FindFont(family);
  return file != nullptr ? PointSizeFor(*file, lineHeight) : 0;
}

int SdlText::PointSizeFor(const FontFile& file, float lineHeight) {
  return std::clamp(static_cast<int>(std::lround(lineHeight / LineHeightPerPoint(file))), 1, kMaxPointSize);
}

std::vector<SdlText::ChainFont> SdlText::FontChain(const FontFile& file, int pointSize, TTF_Font* primary,
                                                   std::string_view text) {
  std::vector<ChainFont> chain{{&file, pointSize, primary}};
  // Most texts are in their own font's script: then every character goes to the text's font
  // anyway, and opening the fallback families (each a font file parsed per point size) would
  // only cost time and memory.
  bool covered = !IsUnshapedArabic(text);
  if (covered) {
    SplitFontRuns(text, 1, [ttf = ttf_, primary, &covered](std::size_t, char32_t cp) {
      const bool has = cp < 0x20 || ttf->glyphIsProvided32(primary, static_cast<Uint32>(cp)) != 0;
      if (!has) covered = false;
      return has;
    });
  }
  if (covered) return chain;
  // The fallbacks are sized as a text of their own would be at the same line height.
  const float lineHeight = LineHeightPerPoint(file) * static_cast<float>(pointSize);
  for (const char* family : kFallbackFamilies) {
    const FontFile* fallback = FindFont(family);
    if (fallback == nullptr || (fallback->path == file.path && fallback->index == file.index)) continue;
    const int size = PointSizeFor(*fallback, lineHeight);
    if (TTF_Font* f = OpenFont(*fallback, size); f != nullptr) chain.push_back({fallback, size, f});
  }
  return chain;
}

TTF_Font* SdlText::ArabicFont(const std::vector<ChainFont>& chain) {
  const ChainFont* pick = &chain.front();
  for (const ChainFont& c : chain) {
    if (ttf_->glyphIsProvided32(c.font, 0x0627) != 0) {  // alef
      pick = &c;
      break;
    }
  }
  // A handle of its own, set once to join the letters and lay them out right to left, so that
  // the shared handles keep guessing direction and script from each text.
  const auto key = std::make_pair(pick->file->path + "#" + std::to_string(pick->file->index), pick->size);
  auto found = arabicFonts_.find(key);
  if (found != arabicFonts_.end()) return found->second;
  TTF_Font* font = OpenFace(*pick->file, pick->size);
  if (font != nullptr) {
    ttf_->setFontDirection(font, TTF_DIRECTION_RTL);
    ttf_->setFontScriptName(font, "Arab");
  }
  arabicFonts_.emplace(key, font);
  return font != nullptr ? font : pick->font;
}

std::vector<FontRun> SdlText::Runs(std::string_view line, const std::vector<ChainFont>& chain) const {
  return SplitFontRuns(line, chain.size(), [ttf = ttf_, &chain](std::size_t f, char32_t cp) {
    return ttf->glyphIsProvided32(chain[f].font, static_cast<Uint32>(cp)) != 0;
  });
}

float SdlText::MeasureLine(std::string_view line, const std::vector<ChainFont>& chain) {
  const auto size = [ttf = ttf_](TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    return ttf->sizeUtf8(font, text.c_str(), &w, &h) == 0 ? w : 0;
  };
  const std::string whole(line);
  if (IsUnshapedArabic(whole)) return static_cast<float>(size(ArabicFont(chain), whole));
  int width = 0;
  for (const FontRun& run : Runs(line, chain)) width += size(chain[run.font].font, run.text);
  return static_cast<float>(width);
}

int SdlText::MissingInLine(std::string_view line, const std::vector<ChainFont>& chain) {
  const std::string whole(line);
  // Plain Arabic is drawn whole in the Arabic font; anything else run by run.
  TTF_Font* arabic = IsUnshapedArabic(whole) ? ArabicFont(chain) : nullptr;
  int missing = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto [cp, length] = DecodeUtf8(line, i);
    i += length;
    // Controls and the invisible format characters are not drawn.
    if (cp < 0x20 || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2066 && cp <= 0x2069)) continue;
    bool has = false;
    if (arabic != nullptr) {
      has = ttf_->glyphIsProvided32(arabic, static_cast<Uint32>(cp)) != 0;
    } else {
      for (const ChainFont& f : chain) {
        if (ttf_->glyphIsProvided32(f.font, static_cast<Uint32>(cp)) != 0) {
          has = true;
          break;
        }
      }
    }
    missing += has ? 0 : 1;
  }
  return missing;
}

SDL_Surface* SdlText::RenderLine(const std::string& line, const std::vector<ChainFont>& chain) {
  constexpr SDL_Color kWhite{255, 255, 255, 255};
  if (IsUnshapedArabic(line)) return ttf_->renderUtf8Blended(ArabicFont(chain), line.c_str(), kWhite);
  const std::vector<FontRun> runs = Runs(line, chain);
  if (runs.size() == 1 && runs.front().font == 0) {
    return ttf_->renderUtf8Blended(chain.front().font, line.c_str(), kWhite);
  }
  // Pieces in other fonts are set side by side on the text font's baseline.
  std::vector<SDL_Surface*> pieces;
  int width = 0;
  int ascent = 0;
  int below = 0;
  for (const FontRun& run : runs) {
    TTF_Font* font = chain[run.font].font;
    SDL_Surface* piece = ttf_->renderUtf8Blended(font, run.text.c_str(), kWhite);
    pieces.push_back(piece);
    if (piece == nullptr) continue;
    width += piece->w;
    ascent = std::max(ascent, ttf_->fontAscent(font));
    below = std::max(below, piece->h - ttf_->fontAscent(font));
  }
  SDL_Surface* out =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + below, 32, SDL_PIXELFORMAT_ARGB8888)
                : nullptr;
  if (out != nullptr) SDL_FillRect(out, nullptr, 0);
  int x = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i] == nullptr) continue;
    if (out != nullptr) {
      SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
      SDL_Rect where{x, ascent - ttf_->fontAscent(chain[runs[i].font].font), pieces[i]->w, pieces[i]->h};
      SDL_BlitSurface(pieces[i], nullptr, out, &where);
    }
    x += pieces[i]->w;
    SDL_FreeSurface(pieces[i]);
  }
  return out;
}

SdlText::Rendered* SdlText::Render(const std::string& text, const FontFile& file, int pointSize,
                                   TextAlignment alignment, int wrapWidth, bool rightToLeft) {
  std::string key = text;
  key += '\0';
  key += file.path + "#" + std::to_string(file.index) + "#" + std::to_string(pointSize) + "#" +
         std::to_string(static_cast<int>(alignment)) + "#" + std::to_string(wrapWidth) +
         (rightToLeft ? "#r" : "#l");
  auto found = textures_.find(key);
  if (found != textures_.end()) return &found->second;
  int keptWidth = 0;
  int keptHeight = 0;
  if (SDL_Texture* kept = store_.Find(renderer_, key, keptWidth, keptHeight)) {
    Rendered& rendered = textures_[key];
    rendered.texture = kept;
    rendered.width = keptWidth;
    rendered.height = keptHeight;
    SetUpTexture(kept);
    return &rendered;
  }

  TTF_Font* font = OpenFont(file, pointSize);
  if (font == nullptr) return nullptr;
  Rendered& rendered = textures_[key];

  // SDL_ttf draws one line at a time; the lines are stacked into one picture so that the whole
  // block turns about its anchor.
  const std::vector<ChainFont> chain = FontChain(file, pointSize, font, text);
  std::vector<std::string> lines;
  const auto measure = [this, &chain](std::string_view piece) { return MeasureLine(piece, chain); };
  for (const std::string& line : SplitLines(text)) {
    for (std::string& piece : WrapLine(line, static_cast<float>(wrapWidth), measure, rightToLeft)) {
      lines.push_back(std::move(piece));
    }
  }
  const int lineSkip = ttf_->fontLineSkip(font);
  std::vector<SDL_Surface*> surfaces;
  int width = 0;
  for (const std::string& line : lines) {
    SDL_Surface* surface = nullptr;
    if (!line.empty()) {
      surface = RenderLine(line, chain);
      if (surface == nullptr && reported_.insert("render:" + line).second) {
        Log::Warning("text: cannot render \"" + line + "\": " + TTF_GetError());
      }
    }
    if (surface != nullptr) width = std::max(width, surface->w);
    surfaces.push_back(surface);
  }
  const int height = lineSkip * static_cast<int>(lines.size());
  SDL_Surface* block = width > 0 && height > 0
                           ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
  if (block != nullptr) {
    SDL_FillRect(block, nullptr, 0);
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
      if (surfaces[i] == nullptr) continue;
      SDL_SetSurfaceBlendMode(surfaces[i], SDL_BLENDMODE_NONE);
      SDL_Rect where{0, static_cast<int>(i) * lineSkip, surfaces[i]->w, surfaces[i]->h};
      if (alignment == TextAlignment::Center) where.x = (width - surfaces[i]->w) / 2;
      if (alignment == TextAlignment::Right) where.x = width - surfaces[i]->w;
      SDL_BlitSurface(surfaces[i], nullptr, block, &where);
    }
  }
  for (SDL_Surface* surface : surfaces) {
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
  if (block != nullptr) {
    rendered.texture = SDL_CreateTextureFromSurface(renderer_, block);
    if (rendered.texture == nullptr) {
      Log::Warning(std::string("text: cannot make a texture: ") + SDL_GetError());
    } else {
      SetUpTexture(rendered.texture);
      store_.Add(key, file.path, *block);
    }
    SDL_FreeSurface(block);
  }
  rendered.width = width;
  rendered.height = height;
  return &rendered;
}

bool SdlText::Place(const DrawItem& item, const Letterbox& box, Placed& placed) {
  const float lineHeight = item.lineHeight * box.scale;
  if (item.text.empty() || !(lineHeight >= 1.0f)) return false;
  const FontFile* file = FindFont(item.font);
  if (file == nullptr) return false;
  const int pointSize = PointSizeFor(*file, lineHeight);
  Rendered* rendered = Render(item.text, *file, pointSize, item.alignment,
                              static_cast<int>(std::lround(item.wrapWidth * box.scale)), item.rightToLeft);
  if (rendered == nullptr) return false;
  rendered->lastUsedFrame = frame_;
  if (rendered->texture == nullptr) return false;
  placed.texture = rendered->texture;
  placed.corners = TextBlockCorners(static_cast<float>(rendered->width), static_cast<float>(rendered->height),
                                    box.ToOutput(item.anchorPoint), item.anchor, item.angle);
  return true;
}

SdlText::Measured SdlText::Measure(const std::string& text, const std::string& family, float lineHeight,
                                   float wrapWidth, bool rightToLeft) {
  Measured measured;
  if (!(lineHeight >= 1.0f)) return measured;
  const FontFile* file = FindFont(family);
  if (file == nullptr) return measured;
  const int pointSize = PointSizeFor(*file, lineHeight);
  TTF_Font* font = OpenFont(*file, pointSize);
  if (font == nullptr) return measured;
  const std::vector<ChainFont> chain = FontChain(*file, pointSize, font, text);
  const auto measure = [this, &chain](std::string_view piece) { return MeasureLine(piece, chain); };
  for (const std::string& line : SplitLines(text)) {
    const int wrap = static_cast<int>(std::lround(wrapWidth));
    for (const std::string& piece : WrapLine(line, static_cast<float>(wrap), measure, rightToLeft)) {
      measured.width = std::max(measured.width, MeasureLine(piece, chain));
      measured.missing += MissingInLine(piece, chain);
      ++measured.lines;
    }
  }
  return measured;
}

void SdlText::Draw(const DrawItem& item, const Letterbox& box) {
  Placed placed;
  if (Place(item, box, placed)) DrawTexturedQuad(renderer_, placed.corners, item.color, placed.texture);
}

bool SdlText::Corners(const DrawItem& item, const Letterbox& box, std::array<Vec2, 4>& corners) {
  Placed placed;
  if (!Place(item, box, placed)) return false;
  corners = placed.corners;
  return true;
}

void SdlText::EndFrame() {
  if (frame_ == 0) store_.EndFirstFrame();
  ++frame_;
  // A start whose first frames drew only kept texts has not opened SDL_ttf. It is opened in the
  // background once two frames are on the screen, so that the first text to be set later does
  // not wait for it, and started here once it is open (which also checks the kept texts'
  // library versions).
  if (frame_ == 2 && !ttfTried_ && renderer_ != nullptr) {
    if constexpr (kHasThreads) {
      opening_ = std::thread([] { SdlTtf(); });
    } else {
      Ttf();  // no threads (a browser page): opened in this frame
    }
  }
  if (opening_.joinable() && SdlTtfOpened()) {
    opening_.join();
    Ttf();
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
