#include "platform/backend/sdl/SdlDraw.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// Longest side, in pixels, of one cell of a textured quad.
constexpr float kMaxTexturedCell = 256.0f;

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(Clamp(channel, 0.0f, 1.0f) * 255.0f)); }

SDL_Vertex Vertex(Vec2 position, SDL_Color color, float u, float v) {
  return SDL_Vertex{SDL_FPoint{position.x, position.y}, color, SDL_FPoint{u, v}};
}

// The first pixel whose centre is at or after `edge`.
int FirstPixel(double edge) { return static_cast<int>(std::ceil(edge - 0.5)); }

// One row [x0, x1) at y, merged into the previous rectangle when that one is the same span on
// the row just above.
void AddSpan(int y, int x0, int x1, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
  x0 = std::max(x0, clip.x);
  x1 = std::min(x1, clip.x + clip.w);
  if (x1 <= x0) return;
  if (!out.empty()) {
    SDL_Rect& last = out.back();
    if (last.x == x0 && last.w == x1 - x0 && last.y + last.h == y) {
      ++last.h;
      return;
    }
  }
  out.push_back(SDL_Rect{x0, y, x1 - x0, 1});
}

// The rows whose pixel centres lie in [top, bottom), within the clip.
std::pair<int, int> Rows(double top, double bottom, const SDL_Rect& clip) {
  return {std::max(FirstPixel(top), clip.y), std::min(FirstPixel(bottom), clip.y + clip.h)};
}

}  // namespace

SDL_Color ToSdlColor(Color color) {
  return SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

void ConvexSpans(const Vec2* corners, int count, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
  if (count < 3) return;
  double top = corners[0].y;
  double bottom = corners[0].y;
  double leftmost = corners[0].x;
  double rightmost = corners[0].x;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, static_cast<double>(corners[i].y));
    bottom = std::max(bottom, static_cast<double>(corners[i].y));
    leftmost = std::min(leftmost, static_cast<double>(corners[i].x));
    rightmost = std::max(rightmost, static_cast<double>(corners[i].x));
  }
  // A shape thinner than a pixel may hold no pixel centre at all, and a line drawn at a scale
  // below one would vanish: a shape narrower than a pixel keeps the column its middle is in,
  // and one lower than a pixel the row.
  const bool thinColumn = FirstPixel(leftmost) == FirstPixel(rightmost) && rightmost > leftmost;
  const int column = static_cast<int>(std::floor((leftmost + rightmost) / 2));
  auto [first, end] = Rows(top, bottom, clip);
  double sampledTop = -HUGE_VAL;
  if (FirstPixel(top) == FirstPixel(bottom) && bottom > top) {
    const int row = static_cast<int>(std::floor((top + bottom) / 2));
    first = std::max(row, clip.y);
    end = std::min(row + 1, clip.y + clip.h);
    sampledTop = (top + bottom) / 2;
  }
  for (int y = first; y < end; ++y) {
    const double centre = sampledTop > -HUGE_VAL ? sampledTop : y + 0.5;
    double left = HUGE_VAL;
    double right = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
      const Vec2 a = corners[i];
      const Vec2 b = corners[(i + 1) % count];
      const double ay = a.y;
      const double by = b.y;
      if ((centre < ay && centre < by) || (centre > ay && centre > by)) continue;
      if (ay == by) {
        // A horizontal edge on this very row: both its ends bound the row.
        left = std::min({left, static_cast<double>(a.x), static_cast<double>(b.x)});
        right = std::max({right, static_cast<double>(a.x), static_cast<double>(b.x)});
        continue;
      }
      const double x = a.x + (centre - ay) * (b.x - a.x) / (by - ay);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (!(left < right)) continue;
    if (thinColumn) {
      AddSpan(y, column, column + 1, clip, out);
    } else {
      AddSpan(y, FirstPixel(left), FirstPixel(right), clip, out);
    }
  }
}

void EllipseSpans(Vec2 centre, Vec2 axisX, Vec2 axisY, const SDL_Rect& clip, std::vector<SDL_Rect>& out) {
  // A point p is inside when q = M (p - centre) has |q| <= 1, M being the inverse of the matrix
  // whose columns are the two axes. On a row, that is a quadratic in x.
  const double det = static_cast<double>(axisX.x) * axisY.y - static_cast<double>(axisY.x) * axisX.y;
  if (std::abs(det) < 1e-9) return;  // flattened to a line: nothing to fill
  const double m00 = axisY.y / det;
  const double m01 = -axisY.x / det;
  const double m10 = -axisX.y / det;
  const double m11 = axisX.x / det;
  const double a = m00 * m00 + m10 * m10;
  const double halfHeight =
      std::sqrt(static_cast<double>(axisX.y) * axisX.y + static_cast<double>(axisY.y) * axisY.y);
  const auto [first, end] = Rows(centre.y - halfHeight, centre.y + halfHeight, clip);
  for (int y = first; y < end; ++y) {
    const double dy = y + 0.5 - centre.y;
    // a dx^2 + b dx + c <= 0
    const double b = 2 * (m00 * m01 + m10 * m11) * dy;
    const double c = (m01 * m01 + m11 * m11) * dy * dy - 1;
    const double discriminant = b * b - 4 * a * c;
    if (discriminant <= 0) continue;
    const double root = std::sqrt(discriminant);
    const double left = centre.x + (-b - root) / (2 * a);
    const double right = centre.x + (-b + root) / (2 * a);
    AddSpan(y, FirstPixel(left), FirstPixel(right), clip, out);
  }
}

bool CoversPicture(const DrawItem& item, float width, float height) {
  if (item.kind != DrawKind::Rectangle || ToByte(item.color.a) != 255) return false;
  const std::array<Vec2, 4>& c = item.corners;
  // Upright: each edge is horizontal or vertical, in either order of the corners.
  const bool upright = (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
                       (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
  if (!upright) return false;
  const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  const float right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  const float bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return left <= 0 && top <= 0 && right >= width && bottom >= height;
}

std::vector<SDL_Rect> BarRects(const Letterbox& box, int outputWidth, int outputHeight) {
  std::vector<SDL_Rect> bars;
  const int pictureBottom = box.viewportY + box.viewportHeight;
  const int pictureRight = box.viewportX + box.viewportWidth;
  if (box.viewportY > 0) bars.push_back(SDL_Rect{0, 0, outputWidth, box.viewportY});
  if (pictureBottom < outputHeight) {
    bars.push_back(SDL_Rect{0, pictureBottom, outputWidth, outputHeight - pictureBottom});
  }
  if (box.viewportX > 0) bars.push_back(SDL_Rect{0, box.viewportY, box.viewportX, box.viewportHeight});
  if (pictureRight < outputWidth) {
    bars.push_back(SDL_Rect{pictureRight, box.viewportY, outputWidth - pictureRight, box.viewportHeight});
  }
  return bars;
}

SDL_Rect OutputBounds(const std::array<Vec2, 4>& corners, int pad) {
  float left = corners[0].x;
  float right = corners[0].x;
  float top = corners[0].y;
  float bottom = corners[0].y;
  for (const Vec2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  const int x0 = static_cast<int>(std::floor(left)) - pad;
  const int y0 = static_cast<int>(std::floor(top)) - pad;
  const int x1 = static_cast<int>(std::ceil(right)) + pad;
  const int y1 = static_cast<int>(std::ceil(bottom)) + pad;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool SameLook(const DrawItem& a, const DrawItem& b) {
  if (a.kind != b.kind || !(a.color == b.color)) return false;
  if (a.kind != DrawKind::Text) {
    return a.corners == b.corners && (a.kind != DrawKind::Image || a.image == b.image);
  }
  return a.text == b.text && a.font == b.font && a.anchorPoint == b.anchorPoint &&
         a.lineHeight == b.lineHeight && a.angle == b.angle && a.anchor == b.anchor &&
         a.alignment == b.alignment && a.rightToLeft == b.rightToLeft && a.wrapWidth == b.wrapWidth;
}

std::vector<SDL_Rect> MergeDamage(std::vector<SDL_Rect> damage, const SDL_Rect& picture) {
  // Rectangles this close are drawn as one: a gap this narrow costs less than a second pass.
  constexpr int kNear = 16;
  constexpr std::size_t kMaxRectangles = 8;
  std::vector<SDL_Rect> merged;
  for (const SDL_Rect& d : damage) {
    SDL_Rect clipped{};
    if (SDL_IntersectRect(&d, &picture, &clipped) == SDL_TRUE) merged.push_back(clipped);
  }
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < merged.size() && !joined; ++i) {
      const SDL_Rect grown{merged[i].x - kNear, merged[i].y - kNear, merged[i].w + 2 * kNear,
                           merged[i].h + 2 * kNear};
      for (std::size_t j = i + 1; j < merged.size(); ++j) {
        if (SDL_HasIntersection(&grown, &merged[j]) == SDL_TRUE) {
          SDL_UnionRect(&merged[i], &merged[j], &merged[i]);
          merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
      }
    }
  }
  long area = 0;
  for (const SDL_Rect& r : merged) area += static_cast<long>(r.w) * r.h;
  if (merged.size() > kMaxRectangles || 2 * area > static_cast<long>(picture.w) * picture.h) {
    return {picture};
  }
  return merged;
}

ShapePainter::ShapePainter(SDL_Renderer* renderer, const Letterbox& box)
    : renderer_(renderer),
      box_(box),
      clip_{box.viewportX, box.viewportY, box.viewportWidth, box.viewportHeight} {}

void ShapePainter::FillSpans(Color color) {
  if (spans_.empty()) return;
  const SDL_Color c = ToSdlColor(color);
  // Opaque fills replace the pixels: the software renderer then fills rows with plain stores
  // instead of blending each pixel.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRects(renderer_, spans_.data(), static_cast<int>(spans_.size()));
  spans_.clear();
}

void ShapePainter::Quad(const std::array<Vec2, 4>& corners, Color color, SDL_Texture* texture) {
  std::array<Vec2, 4> output{};
  for (std::size_t i = 0; i < corners.size(); ++i) output[i] = box_.ToOutput(corners[i]);
  if (texture != nullptr) {
    DrawTexturedQuad(renderer_, output, color, texture);
    return;
  }
  if (ToByte(color.a) == 0) return;
  ConvexSpans(output.data(), static_cast<int>(output.size()), clip_, spans_);
  FillSpans(color);
}

void ShapePainter::Ellipse(const std::array<Vec2, 4>& corners, Color color) {
  if (ToByte(color.a) == 0) return;
  std::array<Vec2, 4> output{};
  for (std::size_t i = 0; i < corners.size(); ++i) output[i] = box_.ToOutput(corners[i]);
  const Vec2 centre = (output[0] + output[1] + output[2] + output[3]) * 0.25f;
  // Half-axes towards the middle of the right edge and of the top edge, so a sheared or
  // mirrored quad still holds its ellipse.
  const Vec2 axisX = (output[1] + output[2]) * 0.5f - centre;
  const Vec2 axisY = (output[0] + output[1]) * 0.5f - centre;
  EllipseSpans(centre, axisX, axisY, clip_, spans_);
  FillSpans(color);
}

std::array<Vec2, 4> TextBlockCorners(float width, float height, Vec2 anchorPoint, TextAnchor anchor,
                                     float angle) {
  const int index = static_cast<int>(anchor);
  const float anchorX = width * 0.5f * static_cast<float>(index % 3);   // left, centre, right
  const float anchorY = height * 0.5f * static_cast<float>(index / 3);  // upper, middle, lower
  const std::array<Vec2, 4> local{Vec2{-anchorX, -anchorY}, Vec2{width - anchorX, -anchorY},
                                  Vec2{width - anchorX, height - anchorY}, Vec2{-anchorX, height - anchorY}};
  // Screen y points down, so a counter-clockwise turn on screen is a clockwise one in these
  // numbers.
  const float radians = angle * kDeg2Rad;
  const float cosA = std::cos(radians);
  const float sinA = std::sin(radians);
  std::array<Vec2, 4> corners{};
  for (std::size_t i = 0; i < local.size(); ++i) {
    corners[i] =
        anchorPoint + Vec2{local[i].x * cosA + local[i].y * sinA, -local[i].x * sinA + local[i].y * cosA};
  }
  return corners;
}

void TexturedQuadMesh(const std::array<Vec2, 4>& corners, SDL_Color c, bool textured,
                      std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  // Corner order is the sprite's (-x,+y) (+x,+y) (+x,-y) (-x,-y): the picture's top-left,
  // top-right, bottom-right and bottom-left. A turned picture is drawn as a grid of cells at
  // most kMaxTexturedCell pixels across: SDL's software renderer (2.26) overflows, reads outside
  // the texture and can crash on a textured triangle that is large and turned (a shaken
  // background).
  const Vec2 across = corners[1] - corners[0];
  const Vec2 down = corners[3] - corners[0];
  int columns = 1;
  int rows = 1;
  // An upright quad is a plain scaled copy there (SDL turns it into one, pixel-rounded, so cells
  // would show seams); only a turned or sheared one is cut.
  constexpr float kEpsilon = 0.01f;
  const bool upright = (std::abs(across.y) < kEpsilon && std::abs(down.x) < kEpsilon) ||
                       (std::abs(across.x) < kEpsilon && std::abs(down.y) < kEpsilon);
  if (textured && !upright) {
    columns = std::clamp(static_cast<int>(std::ceil(across.Length() / kMaxTexturedCell)), 1, 64);
    rows = std::clamp(static_cast<int>(std::ceil(down.Length() / kMaxTexturedCell)), 1, 64);
  }
  vertices.clear();
  vertices.reserve(static_cast<std::size_t>((columns + 1) * (rows + 1)));
  for (int j = 0; j <= rows; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rows);
    // Bilinear between the four corners, so that any quad the draw list holds is kept.
    const Vec2 left = corners[0] + (corners[3] - corners[0]) * v;
    const Vec2 right = corners[1] + (corners[2] - corners[1]) * v;
    for (int i = 0; i <= columns; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(columns);
      vertices.push_back(Vertex(left + (right - left) * u, c, u, v));
    }
  }
  indices.clear();
  indices.reserve(static_cast<std::size_t>(columns * rows * 6));
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const int topLeft = j * (columns + 1) + i;
      const int bottomLeft = topLeft + columns + 1;
      for (int index : {topLeft, topLeft + 1, bottomLeft + 1, topLeft, bottomLeft + 1, bottomLeft}) {
        indices.push_back(index);
      }
    }
  }
}

void DrawTexturedQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& corners, Color color,
                      SDL_Texture* texture) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0) return;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  TexturedQuadMesh(corners, c, texture != nullptr, vertices, indices);
  // An opaque picture is copied without blending unless it is drawn faded.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  const bool faded = texture != nullptr && c.a < 255 && SDL_GetTextureBlendMode(texture, &mode) == 0 &&
                     mode == SDL_BLENDMODE_NONE;
  if (faded) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  if (faded) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

}  // namespace platform
