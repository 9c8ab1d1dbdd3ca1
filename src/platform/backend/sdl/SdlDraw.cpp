#include "platform/backend/sdl/SdlDraw.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr int kMinEllipseSegments = 24;
constexpr int kMaxEllipseSegments = 256;
// Longest side, in pixels, of one cell of a textured quad.
constexpr float kMaxTexturedCell = 256.0f;

Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(Clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Vertex Vertex(Vec2 position, SDL_Color color, float u, float v) {
  return SDL_Vertex{SDL_FPoint{position.x, position.y}, color, SDL_FPoint{u, v}};
}

}  // namespace

SDL_Color ToSdlColor(Color color) {
  return SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

void DrawQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& corners, Color color,
              SDL_Texture* texture) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0) return;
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
  if (texture != nullptr && !upright) {
    columns = std::clamp(static_cast<int>(std::ceil(across.Length() / kMaxTexturedCell)), 1, 64);
    rows = std::clamp(static_cast<int>(std::ceil(down.Length() / kMaxTexturedCell)), 1, 64);
  }
  std::vector<SDL_Vertex> vertices;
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
  std::vector<int> indices;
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
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void DrawEllipse(SDL_Renderer* renderer, const std::array<Vec2, 4>& corners, Color color) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0) return;
  const Vec2 center = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  // Half-axes towards the middle of the right edge and of the top edge, so a sheared or
  // mirrored quad still holds its ellipse.
  const Vec2 axisX = (corners[1] + corners[2]) * 0.5f - center;
  const Vec2 axisY = (corners[0] + corners[1]) * 0.5f - center;
  const float perimeter = 2.0f * kPi * std::max(axisX.Length(), axisY.Length());
  const int segments =
      std::clamp(static_cast<int>(perimeter / 4.0f), kMinEllipseSegments, kMaxEllipseSegments);

  std::vector<SDL_Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(segments) + 1);
  vertices.push_back(Vertex(center, c, 0, 0));
  for (int i = 0; i < segments; ++i) {
    const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    vertices.push_back(Vertex(center + axisX * std::cos(t) + axisY * std::sin(t), c, 0, 0));
  }
  std::vector<int> indices;
  indices.reserve(static_cast<std::size_t>(segments) * 3);
  for (int i = 0; i < segments; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    indices.push_back(1 + (i + 1) % segments);
  }
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

std::array<Vec2, 4> TextBlockCorners(float width, float height, const DrawItem& item) {
  const int anchor = static_cast<int>(item.anchor);
  const float anchorX = width * 0.5f * static_cast<float>(anchor % 3);   // left, centre, right
  const float anchorY = height * 0.5f * static_cast<float>(anchor / 3);  // upper, middle, lower
  const std::array<Vec2, 4> local{Vec2{-anchorX, -anchorY}, Vec2{width - anchorX, -anchorY},
                                  Vec2{width - anchorX, height - anchorY},
                                  Vec2{-anchorX, height - anchorY}};
  // Screen y points down, so a counter-clockwise turn on screen is a clockwise one in these
  // numbers.
  const float radians = item.angle * kDeg2Rad;
  const float cosA = std::cos(radians);
  const float sinA = std::sin(radians);
  std::array<Vec2, 4> corners{};
  for (std::size_t i = 0; i < local.size(); ++i) {
    corners[i] = item.anchorPoint + Vec2{local[i].x * cosA + local[i].y * sinA,
                                         -local[i].x * sinA + local[i].y * cosA};
  }
  return corners;
}

void DrawTextBlock(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height,
                   const DrawItem& item) {
  DrawQuad(renderer, TextBlockCorners(static_cast<float>(width), static_cast<float>(height), item),
           item.color, texture);
}

}  // namespace platform
