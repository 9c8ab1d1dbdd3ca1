#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <string>

namespace platform {

// SDL_ttf, opened the first time a text has to be set instead of linked: with FreeType, HarfBuzz,
// Graphite and GLib it would be loaded and relocated before the first frame, which on a second
// start draws only texts kept in the data folder (TextStore). The functions are those of
// SDL_ttf's own header.
struct SdlTtfLibrary {
  decltype(&TTF_Init) init = nullptr;
  decltype(&TTF_Quit) quit = nullptr;
  decltype(&TTF_OpenFontIndex) openFontIndex = nullptr;
  decltype(&TTF_OpenFontIndexRW) openFontIndexRw = nullptr;
  decltype(&TTF_CloseFont) closeFont = nullptr;
  decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
  decltype(&TTF_FontAscent) fontAscent = nullptr;
  decltype(&TTF_GlyphIsProvided32) glyphIsProvided32 = nullptr;
  decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
  decltype(&TTF_SetFontDirection) setFontDirection = nullptr;
  decltype(&TTF_SetFontScriptName) setFontScriptName = nullptr;
  decltype(&TTF_Linked_Version) linkedVersion = nullptr;
  decltype(&TTF_GetFreeTypeVersion) freeTypeVersion = nullptr;
  decltype(&TTF_GetHarfBuzzVersion) harfBuzzVersion = nullptr;
  std::string error;  // why SDL_ttf cannot be used; empty when it can
};

inline constexpr const char* kSdlTtfSoname = "libSDL2_ttf-2.0.so.0";

// Opens the library of that name and looks its functions up; logs nothing.
SdlTtfLibrary LoadSdlTtf(const char* soname);

// The game's SDL_ttf, opened once by whichever thread asks first; a library that cannot be used
// is logged as an error once, and texts are then drawn only from those kept.
const SdlTtfLibrary& SdlTtf();
// Whether SDL_ttf has been opened (whatever came of it), without opening it.
bool SdlTtfOpened();

// What sets a text's pixels: SDL_ttf's, FreeType's and HarfBuzz's versions, each as
// major << 16 | minor << 8 | patch. Needs TTF_Init (FreeType's version is its library's).
struct TextLibraryVersions {
  std::uint32_t ttf = 0;
  std::uint32_t freeType = 0;
  std::uint32_t harfBuzz = 0;
  bool operator==(const TextLibraryVersions&) const = default;
};
TextLibraryVersions VersionsOf(const SdlTtfLibrary& ttf);

}  // namespace platform
