#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
}

// Keeps an element on the screen's left edge: at start, moves its own object to the world x of
// the screen's left edge as `GlavnaKamera` sees it (world y and z unchanged).
class zalepiLevo : public platform::BehaviourOf<zalepiLevo> {
 public:
  platform::Camera* GlavnaKamera = nullptr;

  zalepiLevo() = default;
  zalepiLevo(const zalepiLevo& other) = default;

  void Start() override;
};
