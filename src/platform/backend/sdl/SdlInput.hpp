#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backend/sdl/ForegroundState.hpp"
#include "platform/backend/sdl/Letterbox.hpp"
#include "platform/input/InputEvent.hpp"

namespace platform {

// The engine's key for an SDL key, KeyCode::None for keys the game does not read.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

// The window's own key: F11, or Alt+Enter, switches between a window and the full screen. The
// window handles it; the game never sees it.
bool IsFullscreenKey(SDL_Keycode key, Uint16 modifiers);

// Turns SDL's events into the engine's input events. It keeps the little state that needs:
// which finger or mouse press is the primary pointer and whether the application is in the
// background, so that a touch is not reported twice and Background/Foreground come only on an
// actual change.
//
// Pointer positions are mapped into the game's logical pixels through the letterbox. A press on
// the bars beside or above the picture is ignored, together with its moves and release; a press
// that started on the picture is followed off it, clamped to the picture's edge, so that it
// always ends with a release the game sees.
class SdlEventTranslator {
 public:
  void Translate(const SDL_Event& event, const PointerGeometry& geometry,
                 std::vector<InputEvent>& out);
  bool Background() const { return foreground_.Background(); }

 private:
  void Change(ForegroundState::Change change, std::vector<InputEvent>& out);

  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_TouchID fingerTouch_ = 0;
  SDL_FingerID finger_ = 0;
  ForegroundState foreground_;
};

}  // namespace platform
