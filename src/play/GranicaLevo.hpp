#pragma once

#include "platform/core/Behaviour.hpp"

class kretanjeMajmunaGore;
class kretanjeMajmunaDole;

namespace platform {
class Collider2D;
}

// A lane-end trigger at the left end. The first monkey to reach a lane end after the upper one
// last crossed the centre waits there; the other monkey reaching an end releases it.
class GranicaLevo : public platform::BehaviourOf<GranicaLevo> {
 public:
  kretanjeMajmunaDole* majmunDole = nullptr;
  kretanjeMajmunaGore* majmunGore = nullptr;

  void OnTriggerEnter2D(platform::Collider2D& other) override;
};
