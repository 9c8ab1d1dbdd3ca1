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

// A value stepped along a row as a whole quotient over `area` and its remainder.
struct Stepper {
  std::int64_t quotient;
  std::int64_t remainder;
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
  const Stepper stepU{FloorDiv(kX, area), kX - FloorDiv(kX, area) * area};
  const Stepper stepV{FloorDiv(kY, area), kY - FloorDiv(kY, area) * area};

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
      const std::int64_t w0 = row[0] + first * stepX[0];
      const std::int64_t w1 = row[1] + first * stepX[1];
      const std::int64_t nU = w0 * aX + w1 * bX + s2.x * area;
      const std::int64_t nV = w0 * aY + w1 * bY + s2.y * area;
      Stepper u{nU / area, nU % area};
      Stepper v{nV / area, nV % area};
      std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(box.y + y) * target.pitch + box.x;
      // The carries are taken without branches: at most turns they come at no steady rhythm.
      const std::uint32_t* texels = source.pixels;
      const std::int64_t pitch = source.pitch;
      std::int64_t texel = v.quotient * pitch + u.quotient;
      const std::int64_t stepTexel = stepV.quotient * pitch + stepU.quotient;
      for (std::int64_t x = first; x <= last; ++x) {
        out[x] = texels[texel];
        texel += stepTexel;
        u.remainder += stepU.remainder;
        const bool carryU = u.remainder >= area;
        u.remainder -= carryU ? area : 0;
        texel += carryU ? 1 : 0;
        v.remainder += stepV.remainder;
        const bool carryV = v.remainder >= area;
        v.remainder -= carryV ? area : 0;
        texel += carryV ? pitch : 0;
      }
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
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const SDL_Vertex& a = vertices[static_cast<std::size_t>(indices[i])];
    const SDL_Vertex& b = vertices[static_cast<std::size_t>(indices[i + 1])];
    const SDL_Vertex& c = vertices[static_cast<std::size_t>(indices[i + 2])];
    Triangle(source, texel(a), texel(b), texel(c), corner(a), corner(b), corner(c), target);
  }
}

}  // namespace platform
