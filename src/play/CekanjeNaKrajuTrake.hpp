#pragma once

#include <string_view>

#include "platform/core/Behaviour.hpp"

class kretanjeMajmunaGore;
class kretanjeMajmunaDole;

namespace platform {
class Collider2D;
}

namespace traka {

// What both lane-end triggers (GranicaLevo, GranicaDesno) do when a collider named `ime` enters:
// the first arrival since the upper monkey last crossed the centre takes the waiting slot and,
// if it is a monkey, stops its lane; then the other lane is released (the upper one for any
// name but exactly "MajmunGore").
void UsaoUKrajTrake(std::string_view ime, kretanjeMajmunaGore* gore, kretanjeMajmunaDole* dole);

}  // namespace traka

// A lane-end trigger, the logic of both ends (GranicaLevo, GranicaDesno): the first monkey to
// reach a lane end after the upper one last crossed the centre waits there; the other monkey
// reaching an end releases it.
class KrajTrake : public platform::Behaviour {
 public:
  kretanjeMajmunaDole* majmunDole = nullptr;
  kretanjeMajmunaGore* majmunGore = nullptr;

  void OnTriggerEnter2D(platform::Collider2D& other) override;

 protected:
  KrajTrake() = default;
  KrajTrake(const KrajTrake& other) = default;
};
