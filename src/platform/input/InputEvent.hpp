#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Math.hpp"

namespace platform {

// The keys the game and its developer tools read. `Back` is the Escape key on the desktop and
// the platform's back button elsewhere. The `Pad` codes are a game controller's buttons, as the
// common layout names them (A below, B right of it, Start in the middle, the d-pad's four).
enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PadA,
  PadB,
  PadStart,
  PadLeft,
  PadRight,
  PadUp,
  PadDown,
  Back,
};

// "S", "Space", "Return", "F5", "Back", "Escape" (same as Back), "0".."9", "PadA", "PadStart":
// case-insensitive.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode code);

// One input event as a backend or a script delivers it. Positions are screen pixels with the
// origin at the top-left corner (as the window reports them); the input state turns them into
// the engine's convention.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Background,       // the application lost the foreground (minimised, phone's home button)
    Foreground,       // ... and got it back
    Quit,             // the window was closed
    PadConnected,     // a game controller was plugged in (or was there at start)
    PadDisconnected,  // ... and unplugged
  };
  Type type = Type::PointerMove;
  Vec2 position{};
  KeyCode key = KeyCode::None;
};

}  // namespace platform
