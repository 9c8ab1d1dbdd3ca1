#pragma once

#include <SDL_image.h>

#include <string>

namespace platform {

// SDL_image, opened at the first picture it is asked for instead of linked: with the TIFF, WebP,
// JPEG and LERC libraries it brings it would be loaded and relocated before the first frame,
// which on a second start draws only pictures kept in the picture store. The functions are
// those of SDL_image's own header.
struct SdlImageLibrary {
  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
  decltype(&IMG_SavePNG) savePng = nullptr;
  std::string error;  // why SDL_image cannot be used; empty when it can
};

inline constexpr const char* kSdlImageSoname = "libSDL2_image-2.0.so.0";

// Opens the library of that name and looks its functions up; logs nothing.
SdlImageLibrary LoadSdlImage(const char* soname);

// The game's SDL_image, opened once, by whichever thread asks first; a library that cannot be
// used is logged as an error once, and every picture it would have read is then missing.
const SdlImageLibrary& SdlImage();

}  // namespace platform
