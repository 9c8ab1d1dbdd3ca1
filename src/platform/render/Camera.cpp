/*
 * Converts points between the world and the screen for an orthographic camera, and keeps the list
 * of attached cameras that lookups start from. Both conversions pass through view space, where the
 * visible box runs from -halfW to halfW and from -halfH to halfH, so one undoes the other.
 * AllCameras narrows the shared list to the switched-on cameras of the current engine and sorts
 * them, and Main picks from that result.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace platform {
namespace {

// Cameras of every engine, in creation order; the running engine's are picked out by owner.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// The camera's world placement without its scale: the view box is set by the size alone.
Mat4 ViewToWorld(const Transform& t) { return Mat4::Trs(t.Position(), t.EulerAngles(), {1, 1, 1}); }

}  // namespace

void Camera::OnAttached() { Registry().push_back(this); }

void Camera::OnDetached() {
  auto& r = Registry();
  // Erasing this way keeps the remaining cameras in creation order, which the stable sort in
  // AllCameras relies on for equal depths.
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Mat4 Camera::WorldToViewMatrix() const { return ViewToWorld(GetTransform()).AffineInverse(); }

float Camera::Aspect() const {
  World& e = GetGameObject().GetWorld();
  const int h = e.ScreenHeight();
  return h > 0 ? static_cast<float>(e.ScreenWidth()) / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  World& e = GetGameObject().GetWorld();
  const float w = static_cast<float>(std::max(1, e.ScreenWidth()));
  const float h = static_cast<float>(std::max(1, e.ScreenHeight()));
  const float halfH = orthographicSize_;
  const float halfW = orthographicSize_ * Aspect();
  // On an 800 by 600 screen with size 6, halfW is 8; pixel x 600 becomes 0.5 and then 4 units
  // right of the centre.
  const Vec3 view{(screen.x / w * 2 - 1) * halfW, (screen.y / h * 2 - 1) * halfH, screen.z};
  return ViewToWorld(GetTransform()).MultiplyPoint(view);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  World& e = GetGameObject().GetWorld();
  const float w = static_cast<float>(std::max(1, e.ScreenWidth()));
  const float h = static_cast<float>(std::max(1, e.ScreenHeight()));
  const Vec3 view = WorldToViewMatrix().MultiplyPoint(world);
  const float halfH = orthographicSize_;
  const float halfW = orthographicSize_ * Aspect();
  // The reverse of the mapping above: on that same screen, 4 units right gives (0.5 + 1) * 0.5 *
  // 800 = 600.
  return {(view.x / halfW + 1) * 0.5f * w, (view.y / halfH + 1) * 0.5f * h, view.z};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  const Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
  return {origin, GetTransform().Forward().Normalized()};
}

// Among several tagged cameras the one drawn first wins; the result is null when no camera is
// switched on or no engine is running.
Camera* Camera::Main() {
  Camera* fallback = nullptr;
  for (Camera* c : AllCameras()) {
    if (c->GetGameObject().Tag() == "MainCamera") return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  World* engine = World::CurrentOrNull();
  if (!engine) return out;
  for (Camera* c : Registry()) {
    if (&c->GetGameObject().GetWorld() == engine && c->enabled_ && c->GetGameObject().ActiveInHierarchy()) {
      out.push_back(c);
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

}  // namespace platform
