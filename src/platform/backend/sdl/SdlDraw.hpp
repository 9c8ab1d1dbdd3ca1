#pragma once

#include <SDL.h>

#include <array>

#include "platform/render/RenderFrame.hpp"

namespace platform {

// Drawing primitives of the SDL renderer, all through SDL_RenderGeometry so that any rotation
// or mirroring of a quad is kept. They run inside Present.

SDL_Color ToSdlColor(Color color);
// A quad with its corners in DrawItem order; `texture` may be null for a plain fill.
void DrawQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& corners, Color color,
              SDL_Texture* texture);
// The ellipse inscribed in the quad, as a triangle fan.
void DrawEllipse(SDL_Renderer* renderer, const std::array<Vec2, 4>& corners, Color color);
// Corners of a width x height box hung from `item.anchorPoint` by `item.anchor` and turned by
// `item.angle` degrees counter-clockwise about that point, in DrawItem order.
std::array<Vec2, 4> TextBlockCorners(float width, float height, const DrawItem& item);
void DrawTextBlock(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height,
                   const DrawItem& item);

}  // namespace platform
