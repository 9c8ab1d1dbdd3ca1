#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"

// Removes its object a set time after it appears: destroys it (UnistiUgasi) or switches it off.
// Effect objects use it to switch themselves off after they have played.
class unisti : public platform::BehaviourOf<unisti> {
 public:
  float vreme = 0;           // seconds of game time
  bool UnistiUgasi = false;  // true: destroy; false: switch off

  void Start() override;
  void OnEnable() override;

  platform::Routine Unisti();

 private:
  bool prviPut_ = true;
};
