/*
 * Decides when a 2D collider counts as live, tracks each loss of that state, and turns a box's
 * local size and offset into the world footprint used for overlaps.
 */
#include "platform/physics/Collider2D.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Physics2D.hpp"

namespace platform {

void Collider2D::SetEnabled(bool enabled) {
  // Only a change from on to off counts; contacts recorded under the older number stay void even
  // after the collider is enabled again.
  if (enabled_ && !enabled) ++lifetime_;
  enabled_ = enabled;
}

bool Collider2D::IsLive() const {
  if (!enabled_ || !Attached()) return false;
  const GameObject& object = GetGameObject();
  return object.ActiveInHierarchy() && !object.IsDestroyed();
}

Vec3 Collider2D::WorldCenter() const { return GetTransform().TransformPoint(LocalCenter()); }

void Collider2D::OnActiveChanged(bool activeInHierarchy) {
  if (!activeInHierarchy) ++lifetime_;
}

void BoxCollider2D::SetSize(Vec2 size) { size_ = {std::fabs(size.x), std::fabs(size.y)}; }

OrientedBox2D BoxCollider2D::WorldShape() const {
  const Mat4& m = GetTransform().LocalToWorldMatrix();
  const Vec3 center = m.MultiplyPoint(offset_);
  // Half edges are transformed as vectors, so the object's position does not shift them.
  const Vec3 halfX = m.MultiplyVector({size_.x * 0.5f, 0, 0});
  const Vec3 halfY = m.MultiplyVector({0, size_.y * 0.5f, 0});
  return {center.xy(), halfX.xy(), halfY.xy()};
}

}  // namespace platform
