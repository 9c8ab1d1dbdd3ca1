#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace platform {

// fontconfig, opened the first time a font family is looked up that the data folder's font
// choices do not answer, instead of linked: a start with kept choices never needs it. The
// functions are those of fontconfig's own header.
struct FontconfigLibrary {
  decltype(&FcPatternCreate) patternCreate = nullptr;
  decltype(&FcPatternDestroy) patternDestroy = nullptr;
  decltype(&FcPatternAddString) patternAddString = nullptr;
  decltype(&FcPatternAddBool) patternAddBool = nullptr;
  decltype(&FcPatternGetString) patternGetString = nullptr;
  decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
  decltype(&FcConfigSubstitute) configSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
  decltype(&FcFontMatch) fontMatch = nullptr;
  std::string error;  // why fontconfig cannot be used; empty when it can
};

inline constexpr const char* kFontconfigSoname = "libfontconfig.so.1";

// Opens the library of that name and looks its functions up; logs nothing.
FontconfigLibrary LoadFontconfig(const char* soname);

// The game's fontconfig, opened once by whichever thread asks first; a library that cannot be
// used is logged as an error once, and families are then found only among the kept choices.
const FontconfigLibrary& Fontconfig();

}  // namespace platform
