#include "platform/backend/sdl/SdlInput.hpp"

namespace platform {
namespace {

InputEvent PointerEvent(InputEvent::Type type, Vec2 position) {
  InputEvent event;
  event.type = type;
  event.position = position;
  return event;
}

Vec2 MousePosition(int x, int y, Vec2 pixelSize, Vec2 windowSize) {
  const float scaleX = windowSize.x > 0 ? pixelSize.x / windowSize.x : 1.0f;
  const float scaleY = windowSize.y > 0 ? pixelSize.y / windowSize.y : 1.0f;
  return {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY};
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

void SdlEventTranslator::SetBackground(bool background, std::vector<InputEvent>& out) {
  if (background == background_) return;
  background_ = background;
  InputEvent event;
  event.type = background ? InputEvent::Type::Background : InputEvent::Type::Foreground;
  out.push_back(event);
}

void SdlEventTranslator::Translate(const SDL_Event& event, Vec2 pixelSize, Vec2 windowSize,
                                   std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports each touch as a mouse click; the finger events below already carry it.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return;
      }
      out.push_back(PointerEvent(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                                   : InputEvent::Type::PointerUp,
                                 MousePosition(event.button.x, event.button.y, pixelSize,
                                               windowSize)));
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      out.push_back(PointerEvent(
          InputEvent::Type::PointerMove,
          MousePosition(event.motion.x, event.motion.y, pixelSize, windowSize)));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 position{event.tfinger.x * pixelSize.x, event.tfinger.y * pixelSize.y};
      if (event.type == SDL_FINGERDOWN) {
        // Only the first finger is the pointer; the others are ignored until it lifts.
        if (fingerDown_) return;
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
      SetBackground(true, out);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(false, out);
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetBackground(true, out);
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetBackground(false, out);
          return;
        default:
          return;
      }
    default:
      return;
  }
}

}  // namespace platform
