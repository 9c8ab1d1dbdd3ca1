#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.hpp"

namespace platform {
class Camera;
}

// The game's buttons: scene objects with a 3D collider, an animator and a unique name. Every
// behaviour that reads taps (the screens, the play controller's pause button, the tutorial
// overlay) derives from this alongside its behaviour base and calls it from its Update:
//
//   class PauzaEkran : public platform::BehaviourOf<PauzaEkran>, public TapDugmad { ... };
//
// A press remembers the name under the pointer and shows its pressed look; a release over an
// object of the same name is a click; the released look always goes back to the pressed object.
class TapDugmad {
 public:
  // The camera whose view the buttons are in; set by the scene.
  platform::Camera* HudCamera = nullptr;
  // Name of the object under the pointer when it went down; empty when nothing was hit.
  std::string rez2dKamera;
  // Name of the object whose pressed look is on.
  std::string pom;

  // What the pointer did this frame, as seen by ObradiPokazivac.
  enum class Dodir { Nista, Pritisak, Pustanje };

  // Name of the object whose 3D collider lies under the pointer (pixels, origin bottom-left) as
  // seen by HudCamera, up to 30 world units away; empty when nothing is hit or there is no camera.
  std::string RaycastFunct(platform::Vec3 pointer) const;
  // Pressed look (`on` == 0: remembers `arg` in `pom`) or released look (`on` != 0: goes to the
  // remembered `pom`): sets the bool "dugmePritisnuto" of the animator of the active object
  // named `pom`. Nothing happens when no such object or animator exists.
  void AnimacijaDugmeta(const std::string& arg, int on);

  // The shared press and release step: on a press, remembers the name under the pointer and shows
  // its pressed look; otherwise on a release, calls `klik` with the name when it equals the
  // pressed one (two empty names are equal), then shows the released look.
  Dodir ObradiPokazivac(const std::function<void(const std::string&)>& klik);

  // True when the back key went down this frame and an overlay advertisement is on screen; the
  // message "SkloniChartboost" has then been sent to "Komunikacija" (when it exists) and the
  // screen must do nothing else with the key.
  static bool NazadUzimaReklama();
  // The shared back-key step: when the back key went down this frame, either hands it to the
  // advertisement (see NazadUzimaReklama) or calls `nazad`. True when the key went down.
  static bool ObradiNazad(const std::function<void()>& nazad);

 protected:
  TapDugmad() = default;
  TapDugmad(const TapDugmad&) = default;
  TapDugmad& operator=(const TapDugmad&) = default;
  ~TapDugmad() = default;
};
