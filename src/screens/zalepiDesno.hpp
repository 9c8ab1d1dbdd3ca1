#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
}

// Keeps an element on the screen's right edge: at start, moves its own object to the world x of
// the screen's right edge as `GlavnaKameran` sees it (world y and z unchanged).
class zalepiDesno : public platform::BehaviourOf<zalepiDesno> {
 public:
  // Half the reference screen's width (5.625 units on 9:16): how far from the middle the
  // edges are taken, so that on a wider screen nothing lands beside the scene's pictures.
  static constexpr float kNajdaljeOdSredine = 2.8125f;
  platform::Camera* GlavnaKameran = nullptr;

  zalepiDesno() = default;
  zalepiDesno(const zalepiDesno& other) = default;

  void Start() override;
};
