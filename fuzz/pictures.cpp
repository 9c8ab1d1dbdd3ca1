// A kept picture (pictures/*.pic in the data folder): a picture only when its size says exactly
// how many bytes follow its header, of a size a texture can take.
#include <SDL.h>

#include <string>

#include "FuzzSupport.hpp"
#include "platform/backend/sdl/PictureStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::PictureStore;
  fuzz::QuietLog();
  PictureStore::Facts facts;
  int width = 0, height = 0;
  const auto check = PictureStore::CheckFile(fuzz::Text(data, size), SDL_PIXELFORMAT_ARGB8888, facts, width, height);
  if (check != PictureStore::Check::Good) return 0;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) __builtin_trap();
  if (size != PictureStore::HeaderSize() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    __builtin_trap();
  return 0;
}
