#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/backend/sdl/Letterbox.hpp"
#include "platform/render/RenderFrame.hpp"

namespace platform {

// Drawing primitives of the SDL renderer. They run inside Present and take positions in the
// drawable's pixels (the letterbox has already been applied).
//
// Plain shapes are filled as rows of pixels (SDL_RenderFillRects): a pixel belongs to a shape
// when its centre lies inside it, left and top edges included, right and bottom excluded, so
// that neighbouring shapes neither overlap nor leave a gap. Rows that repeat are merged into
// one rectangle. This is what the GPU does with triangles anyway, and on the software renderer
// it is many times faster than SDL's triangle rasterizer (a plain row fill instead of a per-pixel
// inside test over each triangle's bounding box). Textured quads go through
// SDL_RenderGeometry, which keeps any rotation or mirroring.

SDL_Color ToSdlColor(Color color);

// The pixel rows of a convex polygon (corners in order, either winding) and of the ellipse
// c + axisX cos t + axisY sin t (any affine ellipse: turned, squashed or sheared), limited to
// `clip`. They are appended to `out`.
void ConvexSpans(const Vec2* corners, int count, const SDL_Rect& clip, std::vector<SDL_Rect>& out);
void EllipseSpans(Vec2 centre, Vec2 axisX, Vec2 axisY, const SDL_Rect& clip, std::vector<SDL_Rect>& out);

// Whether the item is an opaque plain rectangle, upright, over the whole width x height
// picture: a full-screen background, which hides everything drawn before it.
bool CoversPicture(const DrawItem& item, float width, float height);
// The parts of an outputWidth x outputHeight drawable outside the letterbox's picture (none,
// two bars or, when rounding leaves a pixel, up to four strips).
std::vector<SDL_Rect> BarRects(const Letterbox& box, int outputWidth, int outputHeight);

// Incremental drawing. Where the window keeps its pixels from one frame to the next (the
// software renderer's window surface), only the parts of the picture that changed are drawn
// again: the places of the items that look different from the last frame's, before and after.

// The whole pixels a quad (in drawable pixels) touches, widened by `pad` on every side.
SDL_Rect OutputBounds(const std::array<Vec2, 4>& corners, int pad);
// Whether two items draw the same pixels (the object's name does not count).
bool SameLook(const DrawItem& a, const DrawItem& b);
// The damaged rectangles merged where they overlap or nearly touch, clipped to the picture. When
// that leaves many rectangles or a large part of the picture, the whole picture is the one
// rectangle: drawing it once is then cheaper than drawing everything in pieces.
std::vector<SDL_Rect> MergeDamage(std::vector<SDL_Rect> damage, const SDL_Rect& picture);

// Draws the frame's items through one letterbox; `clip` is the picture's area.
class ShapePainter {
 public:
  ShapePainter(SDL_Renderer* renderer, const Letterbox& box);
  // Fills stay inside this rectangle (the picture unless told otherwise).
  void SetClip(const SDL_Rect& clip) { clip_ = clip; }

  // A quad with its corners in logical pixels, in DrawItem order; `texture` may be null for a
  // plain fill.
  void Quad(const std::array<Vec2, 4>& corners, Color color, SDL_Texture* texture);
  // The ellipse inscribed in the quad.
  void Ellipse(const std::array<Vec2, 4>& corners, Color color);

 private:
  void FillSpans(Color color);

  SDL_Renderer* renderer_;
  Letterbox box_;
  SDL_Rect clip_;
  std::vector<SDL_Rect> spans_;
};

// Corners of a width x height box hung from `anchorPoint` by `anchor` and turned by `angle`
// degrees counter-clockwise about that point, in DrawItem order.
std::array<Vec2, 4> TextBlockCorners(float width, float height, Vec2 anchorPoint, TextAnchor anchor,
                                     float angle);
// The vertices and triangles a texture (or, when not `textured`, a plain colour) drawn over the
// quad is handed to SDL as: a grid of cells when the quad is turned and large.
void TexturedQuadMesh(const std::array<Vec2, 4>& corners, SDL_Color c, bool textured,
                      std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
// A texture drawn as a quad with its corners in drawable pixels.
void DrawTexturedQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& corners, Color color,
                      SDL_Texture* texture);

}  // namespace platform
