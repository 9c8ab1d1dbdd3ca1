/*
 * Takes the screen edges as HUDCamera sees them, pulls both in to the picture and by the margin,
 * and sets the columns from one end to the other. Empty slots are skipped without moving the rest.
 */
#include "screens/SrediKolone.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"

namespace {
void PostaviX(platform::Transform* kolona, float x) {
  if (kolona == nullptr) return;
  platform::Vec3 p = kolona->Position();
  p.x = x;
  kolona->SetPosition(p);
}
}  // namespace

void SrediKolone::Start() {
  if (HUDCamera == nullptr) {
    platform::Log::Warning("SrediKolone on " + GetGameObject().Name() +
                           " has no camera; columns left where they are");
    return;
  }
  const platform::Vec3 kamera = HUDCamera->GetTransform().Position();
  // On a screen wider than the scene's pictures the columns spread over the picture, not beyond.
  const float levo =
      std::max(HUDCamera->ScreenToWorldPoint({0, 0, 0}).x, kamera.x - kNajdaljeOdSredine) + kMargina;
  const float desno =
      std::min(HUDCamera->ScreenToWorldPoint({static_cast<float>(platform::Screen::Width()), 0, 0}).x,
               kamera.x + kNajdaljeOdSredine) -
      kMargina;
  // Four columns leave three gaps. With the camera at x 0 and both edges clamped, levo is -2.0125
  // and desno 2.0125, so the step is about 1.342 and the inner columns stand near -0.671 and
  // 0.671.
  const float korak = (desno - levo) / 3;
  PostaviX(kolone[0], levo);
  PostaviX(kolone[1], levo + korak);
  PostaviX(kolone[2], desno - korak);
  PostaviX(kolone[3], desno);
}
