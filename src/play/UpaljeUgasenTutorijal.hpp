#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

class kontrola;
class kontrolaZvuka;

namespace platform {
class Camera;
}

// The in-attempt tutorial overlay of a world. While it is open (kontrola::upaljenTut) the play
// controller does not fire or pause and set-up does not start the countdown. Every tap clicks;
// the close button ("xDugmeSviTutorijali"), a world button (a name containing "Svet") or the
// back key close it, and the controller is told so that play resumes 0.05 s later.
class UpaljeUgasenTutorijal : public platform::BehaviourOf<UpaljeUgasenTutorijal> {
 public:
  platform::Camera* HudCamera = nullptr;
  std::string rez2dKamera;
  kontrola* GlavnaKontrola = nullptr;
  kontrolaZvuka* pustiZvuk = nullptr;  // found by the name "Zvuci"
  std::string pom;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  std::string RaycastFunct(platform::Vec3 pointer);
  void AnimacijaDugmeta(const std::string& arg, int on);
  void KlikNaObjekat(const std::string& imeObjekta);
};
