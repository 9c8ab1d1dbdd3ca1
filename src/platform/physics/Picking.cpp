/*
 * Finds the nearest live 3D box a ray meets, and the screen position at which an object's collider
 * centre can be seen. Box colliders register with their world's pick list when attached and leave
 * it when detached, so a cast walks that list and reads each transform afresh. The cast takes each
 * ray into a box's local space and tests it there, while the screen query goes the other way,
 * projecting a world centre through the world's cameras.
 */
#include "platform/physics/Picking.hpp"

#include <cmath>
#include <utility>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"

namespace platform {
namespace {

// A box scaled to nothing along some axis has no inverse; rays cannot meet it.
bool Invertible(const Mat4& m) {
  const float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
  const float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
  const float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
  // The determinant is the volume scale: a uniform scale of 0.001 gives about 1e-9 and passes,
  // 0.00001 gives about 1e-15 and is rejected.
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  return std::isfinite(det) && std::fabs(det) >= 1e-12f;
}

float Axis(Vec3 v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// Slab test in the box's own space. The inverse of an affine map keeps the ray's parameter, so
// the distances found there are world distances along the unit world direction.
bool Slabs(Vec3 origin, Vec3 direction, Vec3 lo, Vec3 hi, float maxDistance, float& distance) {
  // Starting at 0 gives distance 0 for an origin inside the box and rejects boxes wholly behind
  // the ray. With o = -5, d = 1 and faces at -0.5 and 0.5, the range is 4.5 to 5.5, so a
  // maxDistance of 4 misses.
  float enter = 0;
  float leave = maxDistance;
  for (int k = 0; k < 3; ++k) {
    const float o = Axis(origin, k), d = Axis(direction, k);
    const float l = Axis(lo, k), h = Axis(hi, k);
    // A ray parallel to these faces never crosses them, and dividing by zero could yield NaN; it
    // passes only if it starts between them, faces included.
    if (d == 0) {
      if (o < l || o > h) return false;
      continue;
    }
    float t1 = (l - o) / d;
    float t2 = (h - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) enter = t1;
    if (t2 < leave) leave = t2;
    if (enter > leave) return false;
  }
  distance = enter;
  return true;
}

}  // namespace

// --- colliders ------------------------------------------------------------------------------

void BoxCollider::SetSize(Vec3 size) { size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}; }

bool BoxCollider::IsLive() const {
  if (!enabled_ || !Attached()) return false;
  const GameObject& object = GetGameObject();
  return object.ActiveInHierarchy() && !object.IsDestroyed();
}

Vec3 BoxCollider::WorldCenter() const { return GetTransform().TransformPoint(center_); }

void BoxCollider::OnAttached() { GetGameObject().GetWorld().Picking().Add(*this); }

void BoxCollider::OnDetached() {
  if (world_) world_->Remove(*this);
}

void PickWorld::Add(BoxCollider& collider) {
  collider.world_ = this;
  collider.order_ = nextOrder_++;
  colliders_.Add(collider);
}

void PickWorld::Remove(BoxCollider& collider) {
  if (collider.world_ != this) return;
  colliders_.Remove(collider);
  collider.world_ = nullptr;
}

// --- casts ----------------------------------------------------------------------------------

bool PickWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask) const {
  (void)engine_;
  const float length = ray.direction.Length();
  // The negated comparisons also reject NaN, while an infinite maxDistance is accepted.
  if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0)) return false;
  const Vec3 direction = ray.direction / length;
  BoxCollider* best = nullptr;
  float bestDistance = 0;
  for (BoxCollider* c : colliders_) {
    if (!c->IsLive()) continue;
    const int layer = c->GetGameObject().Layer();
    // The range check must precede the shift, which is undefined for a negative count or one of 32
    // and more.
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    const Mat4& world = c->GetTransform().LocalToWorldMatrix();
    if (!Invertible(world)) continue;
    const Mat4 toLocal = world.AffineInverse();
    const Vec3 half = c->size_ * 0.5f;
    float distance = 0;
    // The local direction must not be normalised again: at scale 2, an origin 10 units away
    // becomes 5 and the direction 0.5, so the parameter is still 10.
    if (!Slabs(toLocal.MultiplyPoint(ray.origin), toLocal.MultiplyVector(direction), c->center_ - half,
               c->center_ + half, maxDistance, distance)) {
      continue;
    }
    // Equal distances go to the collider attached first, whatever the list order.
    if (!best || distance < bestDistance || (distance == bestDistance && c->order_ < best->order_)) {
      best = c;
      bestDistance = distance;
    }
  }
  // On a miss the caller's hit is left untouched.
  if (!best) return false;
  hit.collider = best;
  hit.object = &best->GetGameObject();
  hit.distance = bestDistance;
  hit.point = ray.origin + direction * bestDistance;
  return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask) {
  return World::Current().Picking().Raycast(ray, maxDistance, hit, layerMask);
}

bool CameraSeesLayer(const Camera& camera, int layer) {
  return layer >= 0 && layer <= 31 && (camera.CullingMask() & (1u << layer)) != 0;
}

std::optional<Vec2> ButtonScreenPosition(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return std::nullopt;
  Vec3 center;
  // A 3D box takes precedence when the object also has a 2D collider.
  if (const auto* box = object.GetComponent<BoxCollider>()) {
    center = box->WorldCenter();
  } else if (const auto* box2d = object.GetComponent<Collider2D>()) {
    center = box2d->WorldCenter();
  } else {
    return std::nullopt;
  }
  const World& engine = object.GetWorld();
  const float width = static_cast<float>(engine.ScreenWidth());
  const float height = static_cast<float>(engine.ScreenHeight());
  for (const Camera* camera : Camera::AllCameras()) {
    if (&camera->GetGameObject().GetWorld() != &engine) continue;
    if (!CameraSeesLayer(*camera, object.Layer())) continue;
    const Vec3 screen = camera->WorldToScreenPoint(center);
    // Written as a negated range test so that NaN coordinates are skipped too; the screen's edges
    // count as inside.
    if (!(screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= height)) continue;
    // Y is measured from the opposite edge: at height 600, a projected y of 100 is returned as
    // 500.
    return Vec2{screen.x, height - screen.y};
  }
  return std::nullopt;
}

}  // namespace platform
