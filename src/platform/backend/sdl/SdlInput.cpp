#include "platform/backend/sdl/SdlInput.hpp"

namespace platform {
namespace {

InputEvent PointerEvent(InputEvent::Type type, Vec2 position) {
  InputEvent event;
  event.type = type;
  event.position = position;
  return event;
}

LogicalPointer MousePosition(int x, int y, const PointerGeometry& geometry) {
  return MapPointer(Vec2{static_cast<float>(x), static_cast<float>(y)}, geometry);
}

// SDL gives touch positions as fractions of the window.
LogicalPointer FingerPosition(const SDL_TouchFingerEvent& finger, const PointerGeometry& geometry) {
  return MapPointer(Vec2{finger.x * geometry.windowSize.x, finger.y * geometry.windowSize.y}, geometry);
}

}  // namespace

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  }
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return KeyCode::None;
  }
}

KeyCode KeyCodeFromControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
    default: return KeyCode::None;
  }
}

bool IsFullscreenKey(SDL_Keycode key, Uint16 modifiers) {
  if (key == SDLK_F11) return (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI)) == 0;
  // Alt+Enter, but not with Ctrl as well: AltGr comes as Ctrl+Alt on some systems, and
  // AltGr+Enter is no shortcut anyone means.
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    return (modifiers & KMOD_ALT) != 0 && (modifiers & (KMOD_CTRL | KMOD_GUI)) == 0;
  }
  return false;
}

void SdlEventTranslator::Change(ForegroundState::Change change, std::vector<InputEvent>& out) {
  const std::optional<bool> background = foreground_.Apply(change);
  if (!background) return;
  InputEvent event;
  event.type = *background ? InputEvent::Type::Background : InputEvent::Type::Foreground;
  out.push_back(event);
}

void SdlEventTranslator::StartControllers() {
  if (controllersTried_) return;
  controllersTried_ = true;
  // Without the subsystem (no joystick support) the game simply has no controllers.
  controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlEventTranslator::~SdlEventTranslator() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The window may have been the last other user of SDL and left it running for this one.
  if (controllersReady_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlEventTranslator::Translate(const SDL_Event& event, const PointerGeometry& geometry,
                                   std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: TranslateMouse(event, geometry, out); return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: TranslateFinger(event.tfinger, geometry, out); return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key, out); return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: TranslateController(event, out); return;
    case SDL_QUIT: {
      InputEvent quit;
      quit.type = InputEvent::Type::Quit;
      out.push_back(quit);
      return;
    }
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
    case SDL_WINDOWEVENT: TranslateLifecycle(event, out); return;
    default: return;
  }
}

void SdlEventTranslator::TranslateMouse(const SDL_Event& event, const PointerGeometry& geometry,
                                        std::vector<InputEvent>& out) {
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    const LogicalPointer where = MousePosition(event.motion.x, event.motion.y, geometry);
    // A mouse hovering over the bars is nowhere the game can see; a held button dragged
    // onto them stays at the picture's edge.
    if (!where.onPicture && !mouseDown_) return;
    out.push_back(PointerEvent(InputEvent::Type::PointerMove, where.position));
    return;
  }
  // SDL also reports each touch as a mouse click; the finger events already carry it.
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  const LogicalPointer where = MousePosition(event.button.x, event.button.y, geometry);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // A press while one is held means its release went missing (the window lost the
    // mouse while the button was down): the new press counts.
    if (!where.onPicture) return;
    mouseDown_ = true;
    out.push_back(PointerEvent(InputEvent::Type::PointerDown, where.position));
  } else {
    if (!mouseDown_) return;
    mouseDown_ = false;
    out.push_back(PointerEvent(InputEvent::Type::PointerUp, where.position));
  }
}

void SdlEventTranslator::TranslateFinger(const SDL_TouchFingerEvent& finger, const PointerGeometry& geometry,
                                         std::vector<InputEvent>& out) {
  // Where the system turns mouse clicks into touches as well, the mouse events already carry
  // them.
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;
  const LogicalPointer where = FingerPosition(finger, geometry);
  const Vec2 position = where.position;
  if (finger.type == SDL_FINGERDOWN) {
    // Only the first finger is the pointer; the others are ignored until it lifts. A finger
    // that lands on the bars is not the pointer either.
    if (fingerDown_ || !where.onPicture) return;
    fingerDown_ = true;
    fingerTouch_ = finger.touchId;
    finger_ = finger.fingerId;
    out.push_back(PointerEvent(InputEvent::Type::PointerDown, position));
    return;
  }
  if (!fingerDown_ || finger.touchId != fingerTouch_ || finger.fingerId != finger_) return;
  if (finger.type == SDL_FINGERUP) {
    fingerDown_ = false;
    out.push_back(PointerEvent(InputEvent::Type::PointerUp, position));
  } else {
    out.push_back(PointerEvent(InputEvent::Type::PointerMove, position));
  }
}

void SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) {
  // Held keys repeat; the game wants one down and one up per press.
  if (key.repeat != 0) return;
  const KeyCode code = KeyCodeFromSdl(key.keysym.sym);
  if (code == KeyCode::None) return;
  InputEvent event;
  event.type = key.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  event.key = code;
  out.push_back(event);
}

void SdlEventTranslator::TranslateController(const SDL_Event& event, std::vector<InputEvent>& out) {
  InputEvent pad;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the device index here; the controller's events carry its instance id.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (!controllers_.emplace(id, controller).second) {
        SDL_GameControllerClose(controller);  // the same one reported twice
        return;
      }
      pad.type = InputEvent::Type::PadConnected;
      out.push_back(pad);
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto found = controllers_.find(event.cdevice.which);
      if (found == controllers_.end()) return;
      SDL_GameControllerClose(found->second);
      controllers_.erase(found);
      pad.type = InputEvent::Type::PadDisconnected;
      out.push_back(pad);
      return;
    }
    default: {
      const KeyCode code = KeyCodeFromControllerButton(event.cbutton.button);
      if (code == KeyCode::None) return;
      pad.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      pad.key = code;
      out.push_back(pad);
      return;
    }
  }
}

void SdlEventTranslator::TranslateLifecycle(const SDL_Event& event, std::vector<InputEvent>& out) {
  using Foreground = ForegroundState::Change;
  if (event.type == SDL_APP_WILLENTERBACKGROUND) {
    Change(Foreground::AppBackground, out);
    return;
  }
  if (event.type == SDL_APP_DIDENTERFOREGROUND) {
    Change(Foreground::AppForeground, out);
    return;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: Change(Foreground::FocusLost, out); return;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Change(Foreground::FocusGained, out); return;
    case SDL_WINDOWEVENT_MINIMIZED: Change(Foreground::Minimised, out); return;
    // Leaving the minimised state: to the old size, or straight to maximised.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: Change(Foreground::Restored, out); return;
    case SDL_WINDOWEVENT_HIDDEN: Change(Foreground::Hidden, out); return;
    case SDL_WINDOWEVENT_SHOWN: Change(Foreground::Shown, out); return;
    default: return;
  }
}

}  // namespace platform
