/*
 * Looks up three SDL_image functions at run time and shares one result across the process.
 */
#include "platform/backend/sdl/SdlImageLibrary.hpp"

#include "platform/core/LateLibrary.hpp"
#include "platform/log/Log.hpp"

namespace platform {

SdlImageLibrary LoadSdlImage(const char* soname) {
  SdlImageLibrary img;
  LateLibrary library(soname);
  library.Find("IMG_Load", img.load);
  library.Find("IMG_LoadSizedSVG_RW", img.loadSizedSvg);
  library.Find("IMG_SavePNG", img.savePng);
  img.error = library.Error();
  return img;
}

const SdlImageLibrary& SdlImage() {
  // A static local is initialized once even when threads race, so a failed lookup is logged once
  // and not tried again.
  static const SdlImageLibrary img = [] {
    SdlImageLibrary loaded = LoadSdlImage(kSdlImageSoname);
    if (!loaded.error.empty())
      Log::Error("video: " + loaded.error + "; pictures are neither read nor written");
    return loaded;
  }();
  return img;
}

}  // namespace platform
