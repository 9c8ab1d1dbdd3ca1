#pragma once

#include <cstddef>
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
  // returned in `deferred`, and so is everything after it, in order. Returns how many of
  // `events` this frame consumed: always the first ones, the rest are in `deferred`.
  static std::size_t BeginFrame(const std::vector<InputEvent>& events, int screenHeight,
                         std::vector<InputEvent>& deferred);
  static void Reset();

  // While a system screen is up (a phone service's form or dialog, drawn by a desktop stand-in)
  // it takes the input, as on a phone: the getters above see no pointer press or release and no
  // keys; the system screen reads the pointer with the two below. Shown and hidden pair up.
  static void SystemScreenShown();
  static void SystemScreenHidden();
  static bool SystemScreenUp();
  static bool SystemMouseButtonDown(int button);
  static bool SystemMouseButtonUp(int button);
};

}  // namespace platform
