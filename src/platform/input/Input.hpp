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
  // The back key: Escape, the platform's back button, or a game controller's B.
  static bool BackKeyDown() { return GetKeyDown(KeyCode::Back) || GetKeyDown(KeyCode::PadB); }
  // Confirm: Space or Enter on the keyboard, A on a game controller.
  static bool ConfirmDown();
  // A game controller's Start.
  static bool PauseDown() { return GetKeyDown(KeyCode::PadStart); }
  // Arrow keys or the d-pad, this frame: -1 left (or down), +1 right (or up), 0 neither.
  static int HorizontalDown();
  static int VerticalDown();

  // What the player used last: the pointer, the keyboard, or a game controller (which prompts
  // show). A game controller counts until its last one is unplugged.
  enum class Device { Pointer, Keyboard, Pad };
  static Device LastDevice();
  static bool PadInUse() { return LastDevice() == Device::Pad; }
  static int PadsConnected();

  // Engine side. Applies one frame's events in order. A press and a release of the same pointer
  // (or key) arriving in one frame would hide the press from code that tests "down, else up",
  // so a release that follows a press of the same frame is held back to the next frame and
  // returned in `deferred`, and so is everything after it, in order. Returns how many of
  // `events` this frame consumed: always the first ones, the rest are in `deferred`.
  static std::size_t BeginFrame(const std::vector<InputEvent>& events, int screenHeight,
                                std::vector<InputEvent>& deferred);
  static void Reset();

  // While a system screen is up (a phone service's form, dialog or window, drawn by a desktop
  // stand-in) it takes the input, as on a phone: the getters above see no pointer press or release and no
  // keys; the system screen reads the pointer with the two below. Shown and hidden pair up.
  static void SystemScreenShown();
  static void SystemScreenHidden();
  static bool SystemScreenUp();
  static bool SystemMouseButtonDown(int button);
  static bool SystemMouseButtonUp(int button);
  // The keys as a system screen reads them (the back key closes some), and as the developer's
  // own tools do, which work over a system screen too.
  static bool SystemKeyDown(KeyCode key);
  static bool SystemKeyUp(KeyCode key);
};

}  // namespace platform
