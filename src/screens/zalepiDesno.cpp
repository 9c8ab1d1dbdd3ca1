#include "screens/zalepiDesno.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"

void zalepiDesno::Start() {
  if (GlavnaKameran == nullptr) {
    platform::Log::Warning("zalepiDesno on " + GetGameObject().Name() + " has no camera; left where it is");
    return;
  }
  platform::Vec3 p = GetTransform().Position();
  p.x = GlavnaKameran->ScreenToWorldPoint({static_cast<float>(platform::Screen::Width()), 0, 0}).x;
  GetTransform().SetPosition(p);
}
