#pragma once

#include <string_view>

#include "platform/core/Routine.hpp"
#include "play/TrakaMajmuna.hpp"

// The upper monkey's lane, on the object "MajmunGore" (the walk, turns, shrinking and skins are
// TrakaMajmuna's). It also re-arms the lane-end waiting whenever it crosses the centre, and owns
// the stop-and-go halts of both monkeys.
class kretanjeMajmunaGore : public platform::BehaviourOf<kretanjeMajmunaGore, TrakaMajmuna> {
 public:
  // Base walking speed of the upper lane (units per second); written by set-up and the ramp.
  static float brzinaMajmunaGore;
  static void ResetStatics();

  kretanjeMajmunaGore() : BehaviourOf(traka::Traka::Gore) {}
  kretanjeMajmunaGore(const kretanjeMajmunaGore& other) = default;

  // "smanji" shrinks the monkey; anything else grows it back.
  void PodesiBrzinuGore(std::string_view arg) { PodesiBrzinu(arg); }

  // Stop-and-go, started on a turn at the left end while StartStopNivo is on.
  platform::Routine Zaustavi();
  void StartStopSistem();
  platform::Routine NastaviKretanje();

 private:
  float BrzinaTrake() const override { return brzinaMajmunaGore; }
  void PosleKoraka(float x) override;
  void OkrenutLevo() override;
};
