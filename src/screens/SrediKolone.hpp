#pragma once

#include <array>

#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

// Spreads four columns across the actual screen width, 0.8 world units in from each edge, at
// even steps (world y and z of each column unchanged). Runs once, at start.
class SrediKolone : public platform::BehaviourOf<SrediKolone> {
 public:
  // Half the reference screen's width (5.625 units on 9:16): how far from the middle the
  // edges are taken, so that on a wider screen nothing lands beside the scene's pictures.
  static constexpr float kNajdaljeOdSredine = 2.8125f;
  static constexpr float kMargina = 0.8f;

  std::array<platform::Transform*, 4> kolone{};
  platform::Camera* HUDCamera = nullptr;

  SrediKolone() = default;
  SrediKolone(const SrediKolone& other) = default;

  void Start() override;
};
