#pragma once

#include "platform/core/Math.hpp"

namespace platform {

// Where the game's picture lands in the window. The game draws at a fixed logical size (its
// portrait screen, 540x960 unless asked otherwise); the window may have any size and pixel
// density, so the picture is scaled uniformly to the largest size that fits the drawable area
// and centred, with bars on the two sides that are left over (pillar-boxing for a window wider
// than the picture, letter-boxing for a taller one).
struct Letterbox {
  float scale = 1;  // drawable pixels per logical pixel
  Vec2 offset{};    // drawable position of the picture's top-left corner
  // The picture's area in whole drawable pixels (the clip rectangle of every frame).
  int viewportX = 0;
  int viewportY = 0;
  int viewportWidth = 0;
  int viewportHeight = 0;

  // A logical point (top-left origin) in drawable pixels, and back.
  Vec2 ToOutput(Vec2 logical) const { return offset + logical * scale; }
  Vec2 ToLogical(Vec2 output) const { return scale > 0 ? (output - offset) * (1.0f / scale) : Vec2{}; }
};

// The fit of a logicalWidth x logicalHeight picture into an outputWidth x outputHeight drawable
// area. A zero-sized area (a minimised window) gives scale 0 and an empty viewport.
Letterbox FitLetterbox(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight);

// What a pointer position means to the game: the logical point and whether it lies on the
// picture (false on the bars; the point is then clamped to the picture's nearest edge).
struct LogicalPointer {
  Vec2 position{};
  bool onPicture = false;
};

// The window's geometry as pointer mapping needs it. SDL reports mouse positions in window
// units, which differ from drawable pixels on high-density displays (a 540x960 window of a
// retina display has 1080x1920 pixels); touch positions are fractions of the window.
struct PointerGeometry {
  Vec2 windowSize{};   // in the units of mouse coordinates
  Vec2 outputSize{};   // drawable pixels
  Vec2 logicalSize{};  // the game's picture
};

// A position in window units to the game's logical pixels.
LogicalPointer MapPointer(Vec2 windowPoint, const PointerGeometry& geometry);

}  // namespace platform
