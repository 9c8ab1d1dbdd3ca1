/*
 * Keeps one shared record of the pointer, the keys and the pads, which BeginFrame updates from a
 * list of events and the getters read until its next call. Down and up flags last from one
 * BeginFrame to the next, while held flags stay set until a release is applied. The ordinary
 * button and key getters first check that no system screen is up; the System ones read the same
 * record without that check.
 */
#include "platform/input/Input.hpp"

#include <array>

namespace platform {
namespace {

// Back is the last enumerator, so its value plus one sizes the key arrays; a key added after it
// would fall outside them.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Back) + 1;

struct InputState {
  bool pointerDown = false, pointerHeld = false, pointerUp = false;
  Vec3 pointer{};
  std::array<bool, kKeyCount> keyDown{}, keyHeld{}, keyUp{};
  Input::Device lastDevice = Input::Device::Pointer;
  int pads = 0;
  // A count rather than a flag: with two screens up, both must be hidden before the getters see
  // input again.
  int systemScreens = 0;
};

// Relies on the pad codes standing together in KeyCode, from PadA to PadDown.
bool IsPadKey(KeyCode key) { return key >= KeyCode::PadA && key <= KeyCode::PadDown; }

InputState& State() {
  static InputState state;
  return state;
}

// False while a system screen is up.
bool Visible() { return State().systemScreens == 0; }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return Visible() && SystemMouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return Visible() && button == 0 && State().pointerHeld; }
bool Input::GetMouseButtonUp(int button) { return Visible() && SystemMouseButtonUp(button); }
// Not gated, so the position keeps following the pointer under a system screen.
Vec3 Input::MousePosition() { return State().pointer; }
bool Input::GetKeyDown(KeyCode key) { return Visible() && State().keyDown[static_cast<std::size_t>(key)]; }
bool Input::GetKey(KeyCode key) { return Visible() && State().keyHeld[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Visible() && State().keyUp[static_cast<std::size_t>(key)]; }

bool Input::SystemMouseButtonDown(int button) { return button == 0 && State().pointerDown; }
bool Input::SystemMouseButtonUp(int button) { return button == 0 && State().pointerUp; }
bool Input::SystemKeyDown(KeyCode key) { return State().keyDown[static_cast<std::size_t>(key)]; }
bool Input::SystemKeyUp(KeyCode key) { return State().keyUp[static_cast<std::size_t>(key)]; }
void Input::SystemScreenShown() { ++State().systemScreens; }
void Input::SystemScreenHidden() {
  // Stops at zero, because a negative count would make Visible() false with no screen up.
  if (State().systemScreens > 0) --State().systemScreens;
}
bool Input::SystemScreenUp() { return State().systemScreens > 0; }

bool Input::ConfirmDown() {
  return GetKeyDown(KeyCode::Space) || GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::PadA);
}

int Input::HorizontalDown() {
  const bool left = GetKeyDown(KeyCode::Left) || GetKeyDown(KeyCode::PadLeft);
  const bool right = GetKeyDown(KeyCode::Right) || GetKeyDown(KeyCode::PadRight);
  // Equal covers both neither and both: left and right pressed in the same frame cancel out to 0.
  return left == right ? 0 : (right ? 1 : -1);
}

int Input::VerticalDown() {
  const bool up = GetKeyDown(KeyCode::Up) || GetKeyDown(KeyCode::PadUp);
  const bool down = GetKeyDown(KeyCode::Down) || GetKeyDown(KeyCode::PadDown);
  return up == down ? 0 : (up ? 1 : -1);
}

Input::Device Input::LastDevice() { return State().lastDevice; }
int Input::PadsConnected() { return State().pads; }

// Given press, release, move, it applies the press, defers the other two and returns 1. Passed in
// on the next call, the release goes through, since pointerDown has been cleared by then. Deferred
// events are appended; the list is not emptied here.
std::size_t Input::BeginFrame(const std::vector<InputEvent>& events, int screenHeight,
                              std::vector<InputEvent>& deferred) {
  InputState& s = State();
  s.pointerDown = s.pointerUp = false;
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  bool holding = false;  // once something is held back, everything after it waits too, in order
  std::size_t consumed = 0;
  for (const InputEvent& e : events) {
    const auto k = static_cast<std::size_t>(e.key);
    if (holding) {
      deferred.push_back(e);
      continue;
    }
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        s.lastDevice = Device::Pointer;
        s.pointerDown = s.pointerHeld = true;
        // Flips y: on a screen 720 high, an event at y 100 is stored as 620.
        s.pointer = {e.position.x, static_cast<float>(screenHeight) - e.position.y, 0};
        break;
      case InputEvent::Type::PointerMove:
        s.pointer = {e.position.x, static_cast<float>(screenHeight) - e.position.y, 0};
        break;
      case InputEvent::Type::PointerUp:
        if (s.pointerDown) {
          holding = true;
          deferred.push_back(e);
          // Continues the event loop, not the switch, so the held-back event skips the count
          // below.
          continue;
        }
        s.pointerUp = true;
        s.pointerHeld = false;
        s.pointer = {e.position.x, static_cast<float>(screenHeight) - e.position.y, 0};
        break;
      case InputEvent::Type::KeyDown:
        if (k < kKeyCount) s.keyDown[k] = s.keyHeld[k] = true;
        if (e.key != KeyCode::None) s.lastDevice = IsPadKey(e.key) ? Device::Pad : Device::Keyboard;
        break;
      case InputEvent::Type::PadConnected: ++s.pads; break;
      case InputEvent::Type::PadDisconnected:
        if (s.pads > 0) --s.pads;
        // The prompts need a device that is still there, so losing the last pad falls back to the
        // keyboard.
        if (s.pads == 0 && s.lastDevice == Device::Pad) s.lastDevice = Device::Keyboard;
        break;
      case InputEvent::Type::KeyUp:
        if (k < kKeyCount && s.keyDown[k]) {
          holding = true;
          deferred.push_back(e);
          continue;
        }
        if (k < kKeyCount) {
          s.keyUp[k] = true;
          s.keyHeld[k] = false;
        }
        break;
      default: break;
    }
    ++consumed;
  }
  return consumed;
}

// Also forgets held keys, connected pads and any system screens counted as up.
void Input::Reset() { State() = InputState{}; }

}  // namespace platform
