#pragma once

#include <SDL.h>

#include <vector>

#include "platform/input/InputEvent.hpp"

namespace platform {

// The engine's key for an SDL key, KeyCode::None for keys the game does not read.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

// Turns SDL's events into the engine's input events. It keeps the little state that needs: which
// finger is the primary pointer and whether the application is in the background, so that a
// touch is not reported twice and Background/Foreground come only on an actual change.
class SdlEventTranslator {
 public:
  // `pixelSize` is the drawable size in pixels; `windowSize` the window's size in the units of
  // SDL's mouse coordinates (the same unless the display scales).
  void Translate(const SDL_Event& event, Vec2 pixelSize, Vec2 windowSize,
                 std::vector<InputEvent>& out);

 private:
  void SetBackground(bool background, std::vector<InputEvent>& out);

  bool fingerDown_ = false;
  SDL_TouchID fingerTouch_ = 0;
  SDL_FingerID finger_ = 0;
  bool background_ = false;
};

}  // namespace platform
