/*
 * Runs a table of quads through two drawing paths and compares the results pixel by pixel. Both
 * paths start from the same texel array and the same four corners: one goes through an SDL texture
 * and DrawTexturedQuad onto a surface, the other through TexturedQuadMesh and CopyTriangles into a
 * plain vector. Both targets begin as all zeros, so a pixel that only one path covers shows up as
 * a difference.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/backend/sdl/TriangleCopy.hpp"

namespace platform {
namespace {

// A source picture whose every texel is different (its place in the colour, its alpha varying),
// so that a texel taken from one place too far shows.
std::vector<std::uint32_t> Pattern(int width, int height) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Alpha stays between 64 and 255, so no texel is ever 0 and the test can take a nonzero
      // pixel as covered.
      const auto alpha = static_cast<std::uint32_t>(64 + (x * 7 + y * 3) % 192);
      // x fills bits 12 to 23 and y bits 0 to 11, which keeps texels distinct while both sides are
      // at most 4096. At x = 3, y = 2 alpha is 64 + 27 = 91, giving 0x5B003002.
      texels[static_cast<std::size_t>(y * width + x)] =
          alpha << 24 | static_cast<std::uint32_t>(x) << 12 | static_cast<std::uint32_t>(y);
    }
  }
  return texels;
}

// Corners go top left, top right, bottom right, bottom left at 0 degrees; with y pointing down, a
// positive angle turns them counterclockwise on screen. `half` holds half the width and height.
std::array<Vec2, 4> Turned(Vec2 centre, Vec2 half, float degrees, bool mirrored = false) {
  const float a = degrees * kDeg2Rad;
  const Vec2 ux{std::cos(a), -std::sin(a)};
  // Negating only this axis flips the picture about its centre and reverses the winding of the
  // corners.
  const Vec2 uy = mirrored ? Vec2{std::sin(a), std::cos(a)} * -1.0f : Vec2{std::sin(a), std::cos(a)};
  const Vec2 x = ux * half.x;
  const Vec2 y = uy * half.y;
  return {centre - x - y, centre + x - y, centre + x + y, centre - x + y};
}

// The quad drawn the way the window draws a turned picture into a scratch picture (unblended,
// untinted, one format), once by SDL's own software renderer and once by CopyTriangles: every
// pixel must be the same, covered or not, whatever the turn, size, shear, mirroring, cut into
// cells or clipped at the picture's edges.
TEST(CopyTriangles, GivesThePixelsOfSdlsSoftwareTriangles) {
  constexpr int kTargetW = 300;
  constexpr int kTargetH = 260;
  struct Case {
    const char* what;
    int sourceW;
    int sourceH;
    std::array<Vec2, 4> corners;
  };
  // A parallelogram with sides (80, 21) and (17, 69), which are not at right angles, so no turn
  // alone could give it.
  const auto sheared = [](Vec2 at) {
    return std::array<Vec2, 4>{at, at + Vec2{80, 21}, at + Vec2{97, 90}, at + Vec2{17, 69}};
  };
  const Case cases[] = {
      {"turned a little, at its size", 90, 90, Turned({150.3f, 130.7f}, {45, 45}, 1.6f)},
      {"turned an eighth", 90, 60, Turned({150.0f, 130.0f}, {45, 30}, 45.0f)},
      {"turned past a quarter, fractional place", 101, 77, Turned({140.61f, 121.37f}, {50.5f, 38.5f}, 97.3f)},
      {"turned and grown", 40, 30, Turned({150.5f, 130.25f}, {90, 70}, 211.0f)},
      {"turned and shrunk", 160, 160, Turned({150.9f, 130.1f}, {37, 37}, 313.7f)},
      {"mirrored", 64, 48, Turned({150.2f, 120.8f}, {32, 24}, 30.0f, true)},
      {"sheared", 50, 40, sheared({60.4f, 50.6f})},
      {"large: cut into cells", 120, 110, Turned({150.0f, 130.0f}, {140, 130}, 12.0f)},
      {"over the left and top edges", 80, 80, Turned({10.5f, 6.5f}, {40, 40}, 33.0f)},
      {"over the right and bottom edges", 80, 80, Turned({290.3f, 255.2f}, {40, 40}, 71.0f)},
      {"a sliver", 30, 4, Turned({150.0f, 130.0f}, {60, 1.2f}, 17.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source surface uses this memory without copying it, so the vector has to outlive the
    // surface.
    std::vector<std::uint32_t> texels = Pattern(c.sourceW, c.sourceH);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), c.sourceW, c.sourceH, 32, c.sourceW * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(source, nullptr) << SDL_GetError();
    ASSERT_NE(target, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    // The texels are partly transparent; blending would mix them with the cleared target instead
    // of copying them unchanged.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    DrawTexturedQuad(renderer, c.corners, Color::White(), texture);
    // SDL may queue drawing commands; presenting carries them out before the target's pixels are
    // read.
    SDL_RenderPresent(renderer);

    std::vector<std::uint32_t> ours(static_cast<std::size_t>(kTargetW) * kTargetH, 0);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    TexturedQuadMesh(c.corners, SDL_Color{255, 255, 255, 255}, true, vertices, indices);
    CopyTriangles(PixelRows{texels.data(), c.sourceW, c.sourceH, c.sourceW}, vertices, indices,
                  PixelRows{ours.data(), kTargetW, kTargetH, kTargetW});

    int differing = 0;
    int covered = 0;
    std::string first;
    for (int y = 0; y < kTargetH; ++y) {
      // Rows are stepped by the surface's pitch in bytes, which may exceed the width, while `ours`
      // has no padding.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(target->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * target->pitch);
      for (int x = 0; x < kTargetW; ++x) {
        const std::uint32_t want = row[x];
        const std::uint32_t got = ours[static_cast<std::size_t>(y * kTargetW + x)];
        if (want != 0) ++covered;
        if (want == got) continue;
        // Every difference is counted, but only the first is described, to keep a failure
        // readable.
        if (differing++ == 0) {
          std::ostringstream where;
          where << x << "," << y << ": " << std::hex << got << " instead of " << want;
          first = where.str();
        }
      }
    }
    EXPECT_GT(covered, 0) << "SDL drew nothing: the case shows nothing";
    EXPECT_EQ(differing, 0) << "of " << covered << " covered pixels; first at " << first;
    // The texture goes before its renderer, and the renderer before the surface it draws on.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_FreeSurface(source);
  }
}

}  // namespace
}  // namespace platform
