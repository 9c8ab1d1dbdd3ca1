#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
}

// Keeps an element on the screen's left edge: at start, moves its own object to the world x of
// the screen's left edge as `GlavnaKamera` sees it (world y and z unchanged).
class zalepiLevo : public platform::BehaviourOf<zalepiLevo> {
 public:
  // Half the reference screen's width (5.625 units on 9:16): how far from the middle the
  // edges are taken, so that on a wider screen nothing lands beside the scene's pictures.
  static constexpr float kNajdaljeOdSredine = 2.8125f;
  platform::Camera* GlavnaKamera = nullptr;

  zalepiLevo() = default;
  zalepiLevo(const zalepiLevo& other) = default;

  void Start() override;
};
