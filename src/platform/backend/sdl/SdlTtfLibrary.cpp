/*
 * Looks up SDL_ttf's functions at run time and keeps one table of them for the whole process,
 * filled on the first request. A failed load still yields a table, with the reason in `error`,
 * which has to be checked before calling through its pointers. A separate flag tells whether
 * loading was tried.
 */
#include "platform/backend/sdl/SdlTtfLibrary.hpp"

#include <atomic>

#include "platform/core/LateLibrary.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

std::atomic<bool> gOpened{false};

// Versions compare as plain numbers while minor and patch stay below 256: 2.20.1 becomes 0x021401.
std::uint32_t Packed(int major, int minor, int patch) {
  return static_cast<std::uint32_t>(major) << 16 | static_cast<std::uint32_t>(minor) << 8 |
         static_cast<std::uint32_t>(patch);
}

}  // namespace

SdlTtfLibrary LoadSdlTtf(const char* soname) {
  SdlTtfLibrary ttf;
  LateLibrary library(soname);
  library.Find("TTF_Init", ttf.init);
  library.Find("TTF_Quit", ttf.quit);
  library.Find("TTF_OpenFontIndex", ttf.openFontIndex);
  library.Find("TTF_OpenFontIndexRW", ttf.openFontIndexRw);
  library.Find("TTF_CloseFont", ttf.closeFont);
  library.Find("TTF_FontLineSkip", ttf.fontLineSkip);
  library.Find("TTF_FontAscent", ttf.fontAscent);
  library.Find("TTF_GlyphIsProvided32", ttf.glyphIsProvided32);
  library.Find("TTF_SizeUTF8", ttf.sizeUtf8);
  library.Find("TTF_RenderUTF8_Blended", ttf.renderUtf8Blended);
  library.Find("TTF_SetFontDirection", ttf.setFontDirection);
  library.Find("TTF_SetFontScriptName", ttf.setFontScriptName);
  library.Find("TTF_Linked_Version", ttf.linkedVersion);
  library.Find("TTF_GetFreeTypeVersion", ttf.freeTypeVersion);
  library.Find("TTF_GetHarfBuzzVersion", ttf.harfBuzzVersion);
  ttf.error = library.Error();
  return ttf;
}

const SdlTtfLibrary& SdlTtf() {
  // Concurrent first callers wait here until the one load ends; a failed load is kept too, never
  // retried.
  static const SdlTtfLibrary ttf = [] {
    SdlTtfLibrary loaded = LoadSdlTtf(kSdlTtfSoname);
    if (!loaded.error.empty())
      Log::Error("text: " + loaded.error + "; only texts kept from an earlier start are drawn");
    // Set after a failure as well; the release pairs with the acquire in SdlTtfOpened.
    gOpened.store(true, std::memory_order_release);
    return loaded;
  }();
  return ttf;
}

bool SdlTtfOpened() { return gOpened.load(std::memory_order_acquire); }

TextLibraryVersions VersionsOf(const SdlTtfLibrary& ttf) {
  TextLibraryVersions versions;
  // The function pointers may be null here, so the versions stay all zero.
  if (!ttf.error.empty()) return versions;
  const SDL_version* linked = ttf.linkedVersion();
  versions.ttf = Packed(linked->major, linked->minor, linked->patch);
  int major = 0;
  int minor = 0;
  int patch = 0;
  ttf.freeTypeVersion(&major, &minor, &patch);
  versions.freeType = Packed(major, minor, patch);
  ttf.harfBuzzVersion(&major, &minor, &patch);
  versions.harfBuzz = Packed(major, minor, patch);
  return versions;
}

}  // namespace platform
