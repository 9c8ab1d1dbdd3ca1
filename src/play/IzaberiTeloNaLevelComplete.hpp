#pragma once

#include "platform/core/Behaviour.hpp"

// Shows one of the first ten children of its object, chosen at random, each time the object is
// switched on; every other child is switched off.
class IzaberiTeloNaLevelComplete : public platform::BehaviourOf<IzaberiTeloNaLevelComplete> {
 public:
  static constexpr int kBrojTela = 10;

  void OnEnable() override;
};
