#include "screens/zalepiLevo.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"

void zalepiLevo::Start() {
  if (GlavnaKamera == nullptr) {
    platform::Log::Warning("zalepiLevo on " + GetGameObject().Name() + " has no camera; left where it is");
    return;
  }
  platform::Vec3 p = GetTransform().Position();
  p.x = GlavnaKamera->ScreenToWorldPoint({0, 0, 0}).x;
  GetTransform().SetPosition(p);
}
