#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

namespace platform {

enum class DrawKind { Image, Rectangle, Ellipse, Text };

// Where a text's anchor point sits on the text's box, as in the engine the game was made for.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class TextAlignment { Left, Center, Right };

// One thing to draw, already placed on the screen by the engine. Screen pixels here have their
// origin at the top-left corner, as the window and the screenshot have them.
struct DrawItem {
  DrawKind kind = DrawKind::Rectangle;
  std::string objectName;
  // Image, Rectangle, Ellipse: the quad's corners, in the order the sprite's local corners
  // (-x,+y) (+x,+y) (+x,-y) (-x,-y) land on the screen, so rotation and mirroring are kept.
  std::array<Vec2, 4> corners{};
  std::string image;  // Image: resource name of the picture ("art/sfera")
  Color color;        // tint for images, fill for shapes, colour of text
  // Text: the anchor point on the screen, the height of one line in pixels, the rotation in
  // degrees counter-clockwise, and how the box hangs from the anchor.
  std::string text;
  std::string font;  // font family name; empty means the default font
  Vec2 anchorPoint{};
  float lineHeight = 0;
  float angle = 0;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  bool rightToLeft = false;
  // Text: lines wider than this many pixels are broken at spaces; 0 never breaks them.
  float wrapWidth = 0;
};

// Everything one frame draws, back to front.
struct RenderFrame {
  int width = 0;
  int height = 0;
  Color clearColor = Color::Black();
  std::vector<DrawItem> items;
  // Pictures that are not drawn but may be any moment: image sprites switched off under an
  // object that is on (a monkey's other skins), placed where they would be drawn. A backend
  // that rasterizes pictures prepares them when it has time to spare. Listed only when the
  // backend asks for them (VideoBackend::WantsHiddenPictures).
  std::vector<DrawItem> hidden;
};

}  // namespace platform
