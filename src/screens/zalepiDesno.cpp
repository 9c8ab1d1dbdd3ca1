#include "screens/zalepiDesno.hpp"

#include "platform/core/Engine.hpp"
#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"

void zalepiDesno::Start() {
  if (GlavnaKameran == nullptr) {
    platform::Log::Warning("zalepiDesno on " + GetGameObject().Name() + " has no camera; left where it is");
    return;
  }
  const platform::Vec3 kamera = GlavnaKameran->GetTransform().Position();
  platform::Vec3 p = GetTransform().Position();
  // On a screen wider than the pictures the edge would lie in the bars beside them; the object
  // stops at the reference screen's edge instead, on the picture.
  const float ivica = GlavnaKameran->ScreenToWorldPoint({static_cast<float>(platform::Screen::Width()), 0, 0}).x;
  p.x = std::min(ivica, kamera.x + kNajdaljeOdSredine);
  GetTransform().SetPosition(p);
}
