#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Transform;
}

// Gives tall phones their extra room: when the coordinator found the screen tall
// (`Komunikacija::iphoneX`), raises `objekat` by `yOffset` and/or scales it, once, when this
// object is created. On other screens it does nothing.
class IphoneX : public platform::BehaviourOf<IphoneX> {
 public:
  bool PodesiPoziciju = false;  // raise `objekat` by `yOffset` in world y
  bool PodesiVelicinu = false;  // scale `objekat` by `velicina`
  platform::Transform* objekat = nullptr;
  float yOffset = 0;
  // The new y and z scale, and the factor of the x scale.
  float velicina = 1;

  IphoneX() = default;
  IphoneX(const IphoneX& other) = default;

  void Awake() override;
};
