#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/ObjectRef.hpp"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

// The game's buttons: scene objects with a 3D collider, an animator and a unique name. Every
// behaviour that reads taps (the screens, the play controller's pause button, the tutorial
// overlay) derives from this alongside its behaviour base and calls it from its Update:
//
//   class PauzaEkran : public platform::BehaviourOf<PauzaEkran>, public TapDugmad { ... };
//
// A press remembers the name under the pointer and shows its pressed look; a release over an
// object of the same name is a click; the released look always goes back to the pressed object.
//
// The same step serves the keyboard and a game controller: the arrows (or the d-pad) move a focus
// over the screen's buttons in reading order, and confirm (Space, Enter, A) clicks the focused
// button, or the only one. The focused button is framed while the keyboard or a controller is in
// use, with the key that presses it ("Enter", or the controller's "A").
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
  // The button confirm presses before any arrow was used (empty: the first in reading order).
  std::string podrazumevanoDugme;
  // False for a screen that reads the arrows and confirm itself (the world map).
  bool fokusTastature = true;

  // Pressed look (`on` == 0: remembers `arg` in `pom`) or released look (`on` != 0: goes to the
  // remembered `pom`): sets the bool "dugmePritisnuto" of the animator of the active object
  // named `pom`. Nothing happens when no such object or animator exists.
  void AnimacijaDugmeta(const std::string& arg, int on);

  // The shared press and release step: on a press, remembers the name under the pointer and shows
  // its pressed look; otherwise on a release, calls `klik` with the name when it equals the
  // pressed one (two empty names are equal), then shows the released look. Then the keyboard's
  // and game controller's step (see above), which also calls `klik`.
  Dodir ObradiPokazivac(const std::function<void(const std::string&)>& klik);

  // The active buttons under `koren` (objects with a 3D collider and an animator), in reading
  // order: top row first, left to right.
  static std::vector<platform::GameObject*> DugmadEkrana(platform::GameObject& koren);
  // The button the keyboard's focus is on; empty before the keyboard or a controller was used.
  const std::string& Fokus() const { return fokus_; }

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
  // Virtual so that the step can find the behaviour (and its screen object) it is part of.
  virtual ~TapDugmad();

 private:
  void ObradiTastaturu(const std::function<void(const std::string&)>& klik);
  void PokaziFokus(platform::GameObject* dugme);

  std::string fokus_;
  platform::ObjectRef<platform::GameObject> okvir_;  // the focus frame, on the focused button
};
