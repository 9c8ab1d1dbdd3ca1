#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

// A picture's 32-bit pixels in memory; `pitch` counts pixels, not bytes.
struct PixelRows {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Copies textured triangles (three indices each into `vertices`) from `source` onto `target`
// pixel for pixel as SDL's software renderer copies them when nothing is blended or tinted and
// both pictures share a pixel format: the corners cut to whole pixels, the pixels whose centres
// lie inside (the top-left rule on shared edges) taking the texel their barycentric weights
// point at, rounded down. SDL works that texel out with two 64-bit divisions per pixel over the
// triangle's whole bounding box; here each row's run of inside pixels is found first and the
// texel is stepped along it with a running quotient and remainder, which gives the same texels
// at a fraction of the cost. That is what keeps a spinning drawing cheap to turn every frame.
void CopyTriangles(const PixelRows& source, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                   const PixelRows& target);

}  // namespace platform
