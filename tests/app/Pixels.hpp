#pragma once

#include <SDL.h>

#include <cstring>

// Reading the pixels of a screenshot the game wrote (loaded with IMG_Load).
namespace pixels {

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
  Uint8 r = 0, g = 0, b = 0;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

}  // namespace pixels
