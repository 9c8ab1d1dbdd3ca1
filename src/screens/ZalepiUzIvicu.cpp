#include "screens/ZalepiUzIvicu.hpp"

#include <string>

#include "platform/core/Engine.hpp"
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
  const float ekranX = ivica_ == Ivica::Leva ? 0.0f : static_cast<float>(platform::Screen::Width());
  platform::Vec3 p = GetTransform().Position();
  p.x = kamera->ScreenToWorldPoint({ekranX, 0, 0}).x;
  GetTransform().SetPosition(p);
}
