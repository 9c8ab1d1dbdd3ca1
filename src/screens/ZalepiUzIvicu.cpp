#include "screens/ZalepiUzIvicu.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"

void ZalepiUzIvicu::Start() {
  platform::Camera* kamera = Kamera();
  if (kamera == nullptr) {
    platform::Log::Warning(std::string(ime_) + " on " + GetGameObject().Name() +
                           " has no camera; left where it is");
    return;
  }
  const platform::Vec3 sredina = kamera->GetTransform().Position();
  platform::Vec3 p = GetTransform().Position();
  // On a screen wider than the pictures the edge would lie in the bars beside them; the object
  // stops at the reference screen's edge instead, on the picture.
  if (ivica_ == Ivica::Leva) {
    p.x = std::max(kamera->ScreenToWorldPoint({0, 0, 0}).x, sredina.x - kNajdaljeOdSredine);
  } else {
    const float ivica = kamera->ScreenToWorldPoint({static_cast<float>(platform::Screen::Width()), 0, 0}).x;
    p.x = std::min(ivica, sredina.x + kNajdaljeOdSredine);
  }
  GetTransform().SetPosition(p);
}
