#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"

class kontrola;

// Sits on the tutorial overlay of the timer world: when the overlay is switched off, the play
// controller's countdown starts, so an attempt that opens with the overlay counts from its close.
class PokreniTajmerSvet6PosleTut : public platform::BehaviourOf<PokreniTajmerSvet6PosleTut> {
 public:
  kontrola* glavnaKontrola = nullptr;

  void Awake() override;
  void OnDisable() override;

 private:
  platform::ObjectRef<platform::GameObject> objekatKontrole_;
};
