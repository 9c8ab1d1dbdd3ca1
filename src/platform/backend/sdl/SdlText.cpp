#include "platform/backend/sdl/SdlText.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/TextWrap.hpp"

namespace platform {
namespace {

constexpr const char* kDefaultFamily = "Noto Sans";
constexpr int kProbePointSize = 64;
constexpr int kMaxPointSize = 512;
// About two seconds at 60 frames a second: long enough that a text hidden for a moment is not
// rendered again, short enough that a ticking counter does not pile up textures.
constexpr std::int64_t kKeepFrames = 120;

bool SameName(const char* a, const std::string& b) {
  const std::size_t length = std::char_traits<char>::length(a);
  if (length != b.size()) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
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
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult status = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &status);
  FcPatternDestroy(pattern);
  if (match == nullptr) return result;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    result.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (SameName(reinterpret_cast<const char*>(name), family)) result.exactFamily = true;
    }
  }
  FcPatternDestroy(match);
  return result;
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

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log::Error(std::string("text: SDL_ttf cannot start, texts are not drawn: ") + TTF_GetError());
    return;
  }
  ready_ = true;
}

SdlText::~SdlText() {
  for (auto& [key, rendered] : textures_) {
    if (rendered.texture != nullptr) SDL_DestroyTexture(rendered.texture);
  }
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ready_) TTF_Quit();
}

const SdlText::FontFile* SdlText::FindFont(const std::string& requested) {
  const std::string family = requested.empty() ? kDefaultFamily : requested;
  auto found = families_.find(family);
  if (found != families_.end()) return found->second.lineSkipPerPoint > 0 ? &found->second : nullptr;

  FontMatch match = MatchFont(family);
  if (!match.exactFamily) {
    FontMatch fallback = MatchFont("sans-serif");
    if (!fallback.path.empty()) match = fallback;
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
  // The game sizes text by line height; the point size that gives it depends on the font.
  TTF_Font* probe = OpenFont(file, kProbePointSize);
  if (probe == nullptr) return nullptr;
  const int lineSkip = TTF_FontLineSkip(probe);
  if (lineSkip <= 0) {
    Log::Error("text: font " + file.path + " reports no line height");
    return nullptr;
  }
  file.lineSkipPerPoint = static_cast<float>(lineSkip) / kProbePointSize;
  Log::Debug("text: font \"" + family + "\" is " + file.path);
  return &file;
}

TTF_Font* SdlText::OpenFont(const FontFile& file, int pointSize) {
  const std::string fileKey = file.path + "#" + std::to_string(file.index);
  const auto key = std::make_pair(fileKey, pointSize);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pointSize, file.index);
  if (font == nullptr) {
    if (reported_.insert("font:" + fileKey).second) {
      Log::Error("text: cannot open font " + file.path + ": " + TTF_GetError());
    }
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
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

  TTF_Font* font = OpenFont(file, pointSize);
  if (font == nullptr) return nullptr;
  Rendered& rendered = textures_[key];

  // SDL_ttf draws one line at a time; the lines are stacked into one picture so that the whole
  // block turns about its anchor.
  std::vector<std::string> lines;
  const auto measure = [font](std::string_view piece) {
    int w = 0;
    int h = 0;
    const std::string copy(piece);
    return TTF_SizeUTF8(font, copy.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
  };
  for (const std::string& line : SplitLines(text)) {
    for (std::string& piece : WrapLine(line, static_cast<float>(wrapWidth), measure, rightToLeft)) {
      lines.push_back(std::move(piece));
    }
  }
  const int lineSkip = TTF_FontLineSkip(font);
  std::vector<SDL_Surface*> surfaces;
  int width = 0;
  for (const std::string& line : lines) {
    SDL_Surface* surface = nullptr;
    if (!line.empty()) {
      surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
      if (surface == nullptr && reported_.insert("render:" + line).second) {
        Log::Warning("text: cannot render \"" + line + "\": " + TTF_GetError());
      }
    }
    if (surface != nullptr) width = std::max(width, surface->w);
    surfaces.push_back(surface);
  }
  const int height = lineSkip * static_cast<int>(lines.size());
  SDL_Surface* block = width > 0 && height > 0
                           ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                            SDL_PIXELFORMAT_ARGB8888)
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
    SDL_FreeSurface(block);
    if (rendered.texture == nullptr) {
      Log::Warning(std::string("text: cannot make a texture: ") + SDL_GetError());
    } else {
      SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
    }
  }
  rendered.width = width;
  rendered.height = height;
  return &rendered;
}

bool SdlText::Place(const DrawItem& item, const Letterbox& box, Placed& placed) {
  const float lineHeight = item.lineHeight * box.scale;
  if (!ready_ || item.text.empty() || !(lineHeight >= 1.0f)) return false;
  const FontFile* file = FindFont(item.font);
  if (file == nullptr) return false;
  const int pointSize = std::clamp(
      static_cast<int>(std::lround(lineHeight / file->lineSkipPerPoint)), 1, kMaxPointSize);
  Rendered* rendered =
      Render(item.text, *file, pointSize, item.alignment,
             static_cast<int>(std::lround(item.wrapWidth * box.scale)), item.rightToLeft);
  if (rendered == nullptr) return false;
  rendered->lastUsedFrame = frame_;
  if (rendered->texture == nullptr) return false;
  placed.texture = rendered->texture;
  placed.corners = TextBlockCorners(static_cast<float>(rendered->width),
                                    static_cast<float>(rendered->height),
                                    box.ToOutput(item.anchorPoint), item.anchor, item.angle);
  return true;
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
  ++frame_;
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
