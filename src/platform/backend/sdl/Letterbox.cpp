#include "platform/backend/sdl/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox FitLetterbox(int logicalWidth, int logicalHeight, int outputWidth, int outputHeight) {
  Letterbox box;
  if (logicalWidth <= 0 || logicalHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
    box.scale = 0;
    return box;
  }
  const float lw = static_cast<float>(logicalWidth);
  const float lh = static_cast<float>(logicalHeight);
  const float ow = static_cast<float>(outputWidth);
  const float oh = static_cast<float>(outputHeight);
  box.scale = std::min(ow / lw, oh / lh);
  // The picture's size is rounded to whole pixels and centred; the scale is kept exact so that
  // a window of exactly the logical size maps every pixel onto itself.
  box.viewportWidth = std::clamp(static_cast<int>(std::lround(lw * box.scale)), 1, outputWidth);
  box.viewportHeight = std::clamp(static_cast<int>(std::lround(lh * box.scale)), 1, outputHeight);
  box.viewportX = (outputWidth - box.viewportWidth) / 2;
  box.viewportY = (outputHeight - box.viewportHeight) / 2;
  box.offset = Vec2{static_cast<float>(box.viewportX), static_cast<float>(box.viewportY)};
  return box;
}

LogicalPointer MapPointer(Vec2 windowPoint, const PointerGeometry& geometry) {
  LogicalPointer result;
  if (geometry.windowSize.x <= 0 || geometry.windowSize.y <= 0) return result;
  const Vec2 output{windowPoint.x * geometry.outputSize.x / geometry.windowSize.x,
                    windowPoint.y * geometry.outputSize.y / geometry.windowSize.y};
  const Letterbox box = FitLetterbox(static_cast<int>(std::lround(geometry.logicalSize.x)),
                                     static_cast<int>(std::lround(geometry.logicalSize.y)),
                                     static_cast<int>(std::lround(geometry.outputSize.x)),
                                     static_cast<int>(std::lround(geometry.outputSize.y)));
  if (box.scale <= 0) return result;
  const Vec2 logical = box.ToLogical(output);
  // The picture's edges count as on it, so that a touch at the very edge of a full-screen
  // picture is a touch and not a bar.
  result.onPicture = logical.x >= 0 && logical.y >= 0 && logical.x <= geometry.logicalSize.x &&
                     logical.y <= geometry.logicalSize.y;
  result.position = Vec2{std::clamp(logical.x, 0.0f, geometry.logicalSize.x),
                         std::clamp(logical.y, 0.0f, geometry.logicalSize.y)};
  return result;
}

}  // namespace platform
