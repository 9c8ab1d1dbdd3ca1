#pragma once

#include <string_view>

#include "play/TrakaMajmuna.hpp"

// The lower monkey's lane, on the object "MajmunDole": TrakaMajmuna at the lower lane's speed,
// without the upper lane's stop-and-go and centre crossing.
class kretanjeMajmunaDole : public platform::BehaviourOf<kretanjeMajmunaDole, TrakaMajmuna> {
 public:
  // Base walking speed of the lower lane (units per second); written by set-up and the ramp.
  static float brzinaMajmunaDole;
  static void ResetStatics();

  kretanjeMajmunaDole() : BehaviourOf(traka::Traka::Dole) {}
  kretanjeMajmunaDole(const kretanjeMajmunaDole& other) = default;

  // "smanji" shrinks the monkey; anything else grows it back.
  void PodesiBrzinuDole(std::string_view arg) { PodesiBrzinu(arg); }

 private:
  float BrzinaTrake() const override { return brzinaMajmunaDole; }
};
