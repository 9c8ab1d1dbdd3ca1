#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
}

// Keeps an element on the screen's right edge: at start, moves its own object to the world x of
// the screen's right edge as `GlavnaKameran` sees it (world y and z unchanged).
class zalepiDesno : public platform::BehaviourOf<zalepiDesno> {
 public:
  platform::Camera* GlavnaKameran = nullptr;

  zalepiDesno() = default;
  zalepiDesno(const zalepiDesno& other) = default;

  void Start() override;
};
