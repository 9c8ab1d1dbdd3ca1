#include "platform/backend/sdl/TriangleCopy.hpp"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// Corners are kept in half pixels, so that a pixel's centre is a whole number.
constexpr int kHalfBits = 1;

struct Point {
  int x;
  int y;
};

std::int64_t Cross(Point a, Point b, std::int64_t cx, std::int64_t cy) {
  return (static_cast<std::int64_t>(b.x) - a.x) * (cy - a.y) - (static_cast<std::int64_t>(b.y) - a.y) * (cx - a.x);
}

// Whether the edge a->b is a top or a left edge, whose pixels the triangle keeps.
bool TopLeft(Point a, Point b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// How a walk along a row moves: the texel index by whole steps, the two remainders over `area`.
struct WalkStep {
  std::int64_t texel;
  std::int64_t remainderU;
  std::int64_t remainderV;
  std::int64_t area;
  std::int64_t pitch;
};

// The texel two pixels further along a row, where the texel's column and row move by kX / area
// and kY / area a pixel.
WalkStep TwoPixels(std::int64_t kX, std::int64_t kY, std::int64_t area, std::int64_t pitch) {
  const std::int64_t quotientU = FloorDiv(2 * kX, area);
  const std::int64_t quotientV = FloorDiv(2 * kY, area);
  return WalkStep{quotientV * pitch + quotientU, 2 * kX - quotientU * area, 2 * kY - quotientV * area, area, pitch};
}

// The texel one pixel of a row takes: its index, and the remainders of its column and row.
struct Walk {
  std::int64_t texel;
  std::int64_t remainderU;
  std::int64_t remainderV;

  void Step(const WalkStep& step) {
    texel += step.texel;
    // The carries are taken without branches: at most turns they come at no steady rhythm.
    // `carry` is all ones when the remainder reached `area`, else zero.
    remainderU += step.remainderU;
    const std::int64_t carryU = (step.area - 1 - remainderU) >> 63;
    remainderU -= step.area & carryU;
    texel -= carryU;
    remainderV += step.remainderV;
    const std::int64_t carryV = (step.area - 1 - remainderV) >> 63;
    remainderV -= step.area & carryV;
    texel += step.pitch & carryV;
  }
};

void Triangle(const PixelRows& source, Point s0, Point s1, Point s2, Point d0, Point d1, Point d2,
              const PixelRows& target) {
  std::int64_t area = Cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;

  const int minX = std::min({d0.x, d1.x, d2.x});
  const int maxX = std::max({d0.x, d1.x, d2.x});
  const int minY = std::min({d0.y, d1.y, d2.y});
  const int maxY = std::max({d0.y, d1.y, d2.y});
  SDL_Rect box{minX >> kHalfBits, minY >> kHalfBits, (maxX - minX) >> kHalfBits, (maxY - minY) >> kHalfBits};
  const SDL_Rect whole{0, 0, target.width, target.height};
  SDL_IntersectRect(&box, &whole, &box);
  if (box.w <= 0 || box.h <= 0) return;

  // The texel coordinates reach their largest value only on the far edge: one less is the last
  // texel inside.
  const int sMaxX = std::max({s0.x, s1.x, s2.x});
  const int sMaxY = std::max({s0.y, s1.y, s2.y});
  if (sMaxX > std::min({s0.x, s1.x, s2.x})) {
    for (Point* s : {&s0, &s1, &s2}) {
      if (s->x == sMaxX) --s->x;
    }
  }
  if (sMaxY > std::min({s0.y, s1.y, s2.y})) {
    for (Point* s : {&s0, &s1, &s2}) {
      if (s->y == sMaxY) --s->y;
    }
  }

  const bool clockwise = area > 0;
  const std::int64_t sign = clockwise ? 1 : -1;
  area = std::abs(area);
  // Steps of the three weights per pixel to the right and per row down.
  const std::int64_t stepX[3] = {sign * ((d1.y - d2.y) << kHalfBits), sign * ((d2.y - d0.y) << kHalfBits),
                                 sign * ((d0.y - d1.y) << kHalfBits)};
  const std::int64_t stepY[3] = {sign * ((d2.x - d1.x) << kHalfBits), sign * ((d0.x - d2.x) << kHalfBits),
                                 sign * ((d1.x - d0.x) << kHalfBits)};
  const std::int64_t px = (static_cast<std::int64_t>(box.x) << kHalfBits) + 1;
  const std::int64_t py = (static_cast<std::int64_t>(box.y) << kHalfBits) + 1;
  std::int64_t row[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
  const std::int64_t bias[3] = {TopLeft(d1, d2, clockwise) ? 0 : -1, TopLeft(d2, d0, clockwise) ? 0 : -1,
                                TopLeft(d0, d1, clockwise) ? 0 : -1};

  // texel = (w0 (s0 - s2) + w1 (s1 - s2) + s2 area) / area, never negative inside.
  const std::int64_t aX = s0.x - s2.x;
  const std::int64_t bX = s1.x - s2.x;
  const std::int64_t aY = s0.y - s2.y;
  const std::int64_t bY = s1.y - s2.y;
  const std::int64_t kX = stepX[0] * aX + stepX[1] * bX;
  const std::int64_t kY = stepX[0] * aY + stepX[1] * bY;
  const WalkStep twoPixels = TwoPixels(kX, kY, area, source.pitch);

  for (int y = 0; y < box.h; ++y) {
    // The run of x where every weight (with its bias) is at least zero.
    std::int64_t first = 0;
    std::int64_t last = box.w - 1;
    for (int e = 0; e < 3; ++e) {
      const std::int64_t start = row[e] + bias[e];
      if (stepX[e] > 0) {
        first = std::max(first, -FloorDiv(start, stepX[e]));  // ceil(-start / step)
      } else if (stepX[e] < 0) {
        last = std::min(last, FloorDiv(start, -stepX[e]));
      } else if (start < 0) {
        last = -1;
      }
    }
    if (first <= last) {
      // Two walks, over the even and the odd pixels of the run, so that each one's carries
      // have a pixel's time to settle before the next texel is needed.
      const auto walkFrom = [&](std::int64_t x) {
        const std::int64_t w0 = row[0] + x * stepX[0];
        const std::int64_t w1 = row[1] + x * stepX[1];
        const std::int64_t nU = w0 * aX + w1 * bX + s2.x * area;
        const std::int64_t nV = w0 * aY + w1 * bY + s2.y * area;
        return Walk{(nV / area) * source.pitch + nU / area, nU % area, nV % area};
      };
      std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(box.y + y) * target.pitch + box.x;
      const std::uint32_t* texels = source.pixels;
      Walk even = walkFrom(first);
      Walk odd = walkFrom(first + 1);
      std::int64_t x = first;
      for (; x + 1 <= last; x += 2) {
        out[x] = texels[even.texel];
        out[x + 1] = texels[odd.texel];
        even.Step(twoPixels);
        odd.Step(twoPixels);
      }
      if (x <= last) out[x] = texels[even.texel];
    }
    for (int e = 0; e < 3; ++e) row[e] += stepY[e];
  }
}

}  // namespace

void CopyTriangles(const PixelRows& source, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                   const PixelRows& target) {
  if (source.pixels == nullptr || target.pixels == nullptr) return;
  const auto texel = [&source](const SDL_Vertex& v) {
    return Point{static_cast<int>(v.tex_coord.x * static_cast<float>(source.width)),
                 static_cast<int>(v.tex_coord.y * static_cast<float>(source.height))};
  };
  const auto corner = [](const SDL_Vertex& v) {
    return Point{static_cast<int>(v.position.x) << kHalfBits, static_cast<int>(v.position.y) << kHalfBits};
  };
  // A turned walk through the texels meets a new cache line at almost every pixel, in no order
  // the processor foresees; asked for in order first, the lines arrive together.
  constexpr int kLine = 16;  // pixels in a 64-byte cache line
  for (int y = 0; y < source.height; ++y) {
    const std::uint32_t* row = source.pixels + static_cast<std::ptrdiff_t>(y) * source.pitch;
    for (int x = 0; x < source.width; x += kLine) __builtin_prefetch(row + x);
  }
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const SDL_Vertex& a = vertices[static_cast<std::size_t>(indices[i])];
    const SDL_Vertex& b = vertices[static_cast<std::size_t>(indices[i + 1])];
    const SDL_Vertex& c = vertices[static_cast<std::size_t>(indices[i + 2])];
    Triangle(source, texel(a), texel(b), texel(c), corner(a), corner(b), corner(c), target);
  }
}

}  // namespace platform
