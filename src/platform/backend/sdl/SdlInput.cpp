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
  return MapPointer(Vec2{finger.x * geometry.windowSize.x, finger.y * geometry.windowSize.y},
                    geometry);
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

void SdlEventTranslator::Translate(const SDL_Event& event, const PointerGeometry& geometry,
                                   std::vector<InputEvent>& out) {
  using Foreground = ForegroundState::Change;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports each touch as a mouse click; the finger events below already carry it.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return;
      }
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
      return;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      const LogicalPointer where = MousePosition(event.motion.x, event.motion.y, geometry);
      // A mouse hovering over the bars is nowhere the game can see; a held button dragged
      // onto them stays at the picture's edge.
      if (!where.onPicture && !mouseDown_) return;
      out.push_back(PointerEvent(InputEvent::Type::PointerMove, where.position));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Where the system turns mouse clicks into touches as well, the mouse events above
      // already carry them.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const LogicalPointer where = FingerPosition(event.tfinger, geometry);
      const Vec2 position = where.position;
      if (event.type == SDL_FINGERDOWN) {
        // Only the first finger is the pointer; the others are ignored until it lifts. A
        // finger that lands on the bars is not the pointer either.
        if (fingerDown_ || !where.onPicture) return;
        fingerDown_ = true;
        fingerTouch_ = event.tfinger.touchId;
        finger_ = event.tfinger.fingerId;
        out.push_back(PointerEvent(InputEvent::Type::PointerDown, position));
        return;
      }
      if (!fingerDown_ || event.tfinger.touchId != fingerTouch_ ||
          event.tfinger.fingerId != finger_) {
        return;
      }
      if (event.type == SDL_FINGERUP) {
        fingerDown_ = false;
        out.push_back(PointerEvent(InputEvent::Type::PointerUp, position));
      } else {
        out.push_back(PointerEvent(InputEvent::Type::PointerMove, position));
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys repeat; the game wants one down and one up per press.
      if (event.key.repeat != 0) return;
      const KeyCode code = KeyCodeFromSdl(event.key.keysym.sym);
      if (code == KeyCode::None) return;
      InputEvent key;
      key.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      key.key = code;
      out.push_back(key);
      return;
    }
    case SDL_QUIT: {
      InputEvent quit;
      quit.type = InputEvent::Type::Quit;
      out.push_back(quit);
      return;
    }
    case SDL_APP_WILLENTERBACKGROUND:
      Change(Foreground::AppBackground, out);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      Change(Foreground::AppForeground, out);
      return;
    case SDL_WINDOWEVENT:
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
    default:
      return;
  }
}

}  // namespace platform
