#pragma once

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/ForegroundState.hpp"
#include "platform/backend/sdl/Letterbox.hpp"
#include "platform/input/InputEvent.hpp"

namespace platform {

// The engine's key for an SDL key, KeyCode::None for keys the game does not read.
KeyCode KeyCodeFromSdl(SDL_Keycode key);
// The engine's key for a game controller's button (SDL_GameControllerButton), KeyCode::None for
// buttons the game does not read.
KeyCode KeyCodeFromControllerButton(Uint8 button);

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
//
// Game controllers go through SDL's game controller API, whatever their make, once
// StartControllers has been called: each one plugged in (before or later) is opened and reported as
// PadConnected, each one unplugged closed and reported as PadDisconnected; their A, B, Start and d-pad
// buttons become the Pad key codes.
class SdlEventTranslator {
 public:
  SdlEventTranslator() = default;
  ~SdlEventTranslator();
  SdlEventTranslator(const SdlEventTranslator&) = delete;
  SdlEventTranslator& operator=(const SdlEventTranslator&) = delete;

  // Sets up SDL's game controllers, once; the controllers plugged in by then arrive as "added"
  // events, like those plugged in later. Without it no controller is seen.
  void StartControllers();
  void Translate(const SDL_Event& event, const PointerGeometry& geometry, std::vector<InputEvent>& out);
  bool Background() const { return foreground_.Background(); }
  std::size_t OpenControllers() const { return controllers_.size(); }

 private:
  // One part per kind of event.
  void TranslateMouse(const SDL_Event& event, const PointerGeometry& geometry, std::vector<InputEvent>& out);
  void TranslateFinger(const SDL_TouchFingerEvent& finger, const PointerGeometry& geometry,
                       std::vector<InputEvent>& out);
  void TranslateKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out);
  void TranslateController(const SDL_Event& event, std::vector<InputEvent>& out);
  void TranslateLifecycle(const SDL_Event& event, std::vector<InputEvent>& out);
  void Change(ForegroundState::Change change, std::vector<InputEvent>& out);

  bool controllersTried_ = false;
  bool controllersReady_ = false;
  std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers_;

  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_TouchID fingerTouch_ = 0;
  SDL_FingerID finger_ = 0;
  ForegroundState foreground_;
};

}  // namespace platform
