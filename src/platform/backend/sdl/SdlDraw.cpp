#include "platform/backend/sdl/SdlDraw.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr int kMinEllipseSegments = 24;
constexpr int kMaxEllipseSegments = 256;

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
  // top-right, bottom-right and bottom-left.
  const std::array<SDL_Vertex, 4> vertices{
      Vertex(corners[0], c, 0, 0), Vertex(corners[1], c, 1, 0),
      Vertex(corners[2], c, 1, 1), Vertex(corners[3], c, 0, 1)};
  static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                     kIndices.data(), static_cast<int>(kIndices.size()));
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
