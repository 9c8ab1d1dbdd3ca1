/*
 * Fills a table of fontconfig functions by looking each one up by name in the shared library, and
 * keeps one such table for the whole process. Callers check that its error text is empty before
 * they call through it.
 */
#include "platform/backend/sdl/FontconfigLibrary.hpp"

#include "platform/core/LateLibrary.hpp"
#include "platform/log/Log.hpp"

namespace platform {

FontconfigLibrary LoadFontconfig(const char* soname) {
  FontconfigLibrary fc;
  LateLibrary library(soname);
  library.Find("FcPatternCreate", fc.patternCreate);
  library.Find("FcPatternDestroy", fc.patternDestroy);
  library.Find("FcPatternAddString", fc.patternAddString);
  library.Find("FcPatternAddBool", fc.patternAddBool);
  library.Find("FcPatternGetString", fc.patternGetString);
  library.Find("FcPatternGetInteger", fc.patternGetInteger);
  library.Find("FcConfigSubstitute", fc.configSubstitute);
  library.Find("FcDefaultSubstitute", fc.defaultSubstitute);
  library.Find("FcFontMatch", fc.fontMatch);
  fc.error = library.Error();
  return fc;
}

const FontconfigLibrary& Fontconfig() {
  // The initialiser runs once, so a failed load is logged once and kept, not tried again.
  static const FontconfigLibrary fc = [] {
    FontconfigLibrary loaded = LoadFontconfig(kFontconfigSoname);
    if (!loaded.error.empty()) Log::Error("text: " + loaded.error + "; font families cannot be looked up");
    return loaded;
  }();
  return fc;
}

}  // namespace platform
