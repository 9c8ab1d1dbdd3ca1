#pragma once

#include "screens/ZalepiUzIvicu.hpp"

// Keeps an element on the screen's right edge as `GlavnaKameran` sees it (see ZalepiUzIvicu).
class zalepiDesno : public platform::BehaviourOf<zalepiDesno, ZalepiUzIvicu> {
 public:
  platform::Camera* GlavnaKameran = nullptr;

  zalepiDesno() : BehaviourOf(Ivica::Desna, "zalepiDesno") {}
  zalepiDesno(const zalepiDesno& other) = default;

 private:
  platform::Camera* Kamera() const override { return GlavnaKameran; }
};
