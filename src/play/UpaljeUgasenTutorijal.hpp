#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"
#include "ui/TapDugmad.hpp"

class kontrola;
class kontrolaZvuka;

// The in-attempt tutorial overlay of a world. While it is open (kontrola::upaljenTut) the play
// controller does not fire or pause and set-up does not start the countdown. Every completed tap
// clicks; the close button ("xDugmeSviTutorijali"), a world button (a name containing "Svet") or
// the back key close it, and the controller is told so that play resumes 0.05 s later.
// HudCamera, rez2dKamera and pom come from TapDugmad.
class UpaljeUgasenTutorijal : public platform::BehaviourOf<UpaljeUgasenTutorijal>, public TapDugmad {
 public:
  kontrola* GlavnaKontrola = nullptr;
  kontrolaZvuka* pustiZvuk = nullptr;  // found by the name "Zvuci"

  UpaljeUgasenTutorijal() = default;
  UpaljeUgasenTutorijal(const UpaljeUgasenTutorijal& other) = default;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);

 private:
  platform::ObjectRef<platform::GameObject> objekatKontrole_;
};
