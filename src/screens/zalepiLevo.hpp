#pragma once

#include "screens/ZalepiUzIvicu.hpp"

// Keeps an element on the screen's left edge as `GlavnaKamera` sees it (see ZalepiUzIvicu).
class zalepiLevo : public platform::BehaviourOf<zalepiLevo, ZalepiUzIvicu> {
 public:
  platform::Camera* GlavnaKamera = nullptr;

  zalepiLevo() : BehaviourOf(Ivica::Leva, "zalepiLevo") {}
  zalepiLevo(const zalepiLevo& other) = default;

 private:
  platform::Camera* Kamera() const override { return GlavnaKamera; }
};
