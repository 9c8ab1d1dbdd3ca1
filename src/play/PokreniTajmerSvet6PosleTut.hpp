#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"

class kontrola;

// Sits on every world's tutorial overlay: when the overlay is switched off and the level being
// played has the countdown, the play controller's countdown starts, so an attempt that opens with
// the overlay counts from its close (worlds 6 and 8 alike).
class PokreniTajmerSvet6PosleTut : public platform::BehaviourOf<PokreniTajmerSvet6PosleTut> {
 public:
  kontrola* glavnaKontrola = nullptr;

  void Awake() override;
  void OnDisable() override;

 private:
  platform::ObjectRef<platform::GameObject> objekatKontrole_;
};
