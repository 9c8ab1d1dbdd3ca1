#include "screens/zalepiLevo.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"

void zalepiLevo::Start() {
  if (GlavnaKamera == nullptr) {
    platform::Log::Warning("zalepiLevo on " + GetGameObject().Name() + " has no camera; left where it is");
    return;
  }
  const platform::Vec3 kamera = GlavnaKamera->GetTransform().Position();
  platform::Vec3 p = GetTransform().Position();
  // On a screen wider than the pictures the edge would lie in the bars beside them; the object
  // stops at the reference screen's edge instead, on the picture.
  p.x = std::max(GlavnaKamera->ScreenToWorldPoint({0, 0, 0}).x, kamera.x - kNajdaljeOdSredine);
  GetTransform().SetPosition(p);
}
