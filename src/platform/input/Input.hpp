#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "platform/input/InputEvent.hpp"

namespace platform {

// What the pointer and the keys did this frame, as behaviours read it. The primary pointer is
// the left mouse button or the first finger. Positions are screen pixels with the origin at the
// bottom-left corner (y up), the convention the game's screen-to-world code expects.
class Input {
 public:
  static bool GetMouseButtonDown(int button);  // only button 0, the primary pointer, exists
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec3 MousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool BackKeyDown() { return GetKeyDown(KeyCode::Back); }

  // Engine side. Applies one frame's events in order. A press and a release of the same pointer
  // (or key) arriving in one frame would hide the press from code that tests "down, else up",
  // so a release that follows a press of the same frame is held back to the next frame and
  // returned in `deferred`.
  static void BeginFrame(const std::vector<InputEvent>& events, int screenHeight,
                         std::vector<InputEvent>& deferred);
  static void Reset();

  // A full-screen overlay of the platform (a house interstitial) holds the input while it is
  // up: the game then reads no pointer and no keys, as when another activity covers it on a
  // phone, and the overlay reads them through the Overlay* calls.
  static void SetHeldByOverlay(bool held);
  static bool HeldByOverlay();
  static bool OverlayPointerUp();
  static bool OverlayBackKeyDown();
  static Vec3 OverlayPointerPosition();
};

}  // namespace platform
