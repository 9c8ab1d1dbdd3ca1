/*
 * Keeps an object's local position, angles and scale and derives its world pose from them through
 * a cached matrix. Local setters store a value and mark this transform and its descendants dirty;
 * LocalToWorldMatrix rebuilds stale matrices when a world value is next read. World setters
 * convert to local values and then use the local setters. The hierarchy itself is held by
 * GameObject, which is asked for parent and children each time.
 */
#include "platform/core/Transform.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"

namespace platform {

Transform* Transform::Parent() const {
  GameObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

int Transform::ChildCount() const { return static_cast<int>(owner_.Children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = owner_.Children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view nameOrPath) const {
  GameObject* child = owner_.FindChild(nameOrPath);
  return child ? &child->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::MarkDirty() {
  if (dirty_) return;  // children of a dirty transform are dirty already
  dirty_ = true;
  for (GameObject* child : owner_.Children()) child->GetTransform().MarkDirty();
}

// Bringing the parent up to date first means a transform cleaned here has no dirty ancestor, the
// rule MarkDirty's early return rests on. The reference is to the cache, so its contents change
// with a later rebuild.
const Mat4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    const Mat4 local = Mat4::Trs(localPosition_, localEuler_, localScale_);
    const Transform* parent = Parent();
    world_ = parent ? parent->LocalToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::Position() const {
  const Mat4& m = LocalToWorldMatrix();
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = Parent();
  // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) is stored as local (2, 0,
  // 0).
  SetLocalPosition(parent ? parent->WorldToLocalMatrix().MultiplyPoint(world) : world);
}

Vec3 Transform::EulerAngles() const {
  if (!Parent()) return localEuler_;
  // Sum of the angles when every ancestor only turns about Z (the 2D case); otherwise decompose.
  bool onlyZ = true;
  Vec3 sum = localEuler_;
  for (const Transform* p = Parent(); p; p = p->Parent()) {
    const Vec3 e = p->LocalEulerAngles();
    if (e.x != 0 || e.y != 0) onlyZ = false;
    sum.z += e.z;
  }
  // A child at 300 degrees under a parent at 90 sums to 390 and reads 30. A transform without a
  // parent has already returned its angles as they were set, unfolded.
  if (onlyZ && localEuler_.x == 0 && localEuler_.y == 0) return {0, 0, Repeat360(sum.z)};
  const Mat4& m = LocalToWorldMatrix();
  const Vec3 sx = Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}.Normalized();
  const Vec3 sy = Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}.Normalized();
  const Vec3 sz = Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}.Normalized();
  // R = Ry Rx Rz: r12 = -sin(x), r02 = sin(y)cos(x), r22 = cos(y)cos(x), r10 = cos(x)sin(z), r11 =
  // cos(x)cos(z)
  const float x = std::asin(Clamp(-sz.y, -1, 1));
  // cos(x) is a factor of both arguments and drops out of the ratio; it is not negative, since
  // asin keeps x within 90 degrees of zero.
  const float y = std::atan2(sz.x, sz.z);
  const float z = std::atan2(sx.y, sy.y);
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

void Transform::SetEulerAngles(Vec3 world) {
  const Transform* parent = Parent();
  if (!parent) {
    SetLocalEulerAngles(world);
    return;
  }
  const Vec3 parentAngles = parent->EulerAngles();
  // Angles are subtracted one by one, which suits turns about Z: world 10 under a parent at 30
  // stores -20, unfolded.
  SetLocalEulerAngles(world - parentAngles);
}

Vec3 Transform::LossyScale() const {
  const Mat4& m = LocalToWorldMatrix();
  auto len = [](float a, float b, float c) { return std::sqrt(a * a + b * b + c * c); };
  Vec3 s{len(m.m[0][0], m.m[0][1], m.m[0][2]), len(m.m[1][0], m.m[1][1], m.m[1][2]),
         len(m.m[2][0], m.m[2][1], m.m[2][2])};
  // Keep the sign of mirrored axes, as the local scales multiply out.
  Vec3 sign = localScale_;
  // Column lengths carry no sign, so it comes from the product of the local scales; two mirrored
  // levels cancel out.
  for (const Transform* p = Parent(); p; p = p->Parent()) sign = Vec3::Scale(sign, p->LocalScale());
  if (sign.x < 0) s.x = -s.x;
  if (sign.y < 0) s.y = -s.y;
  if (sign.z < 0) s.z = -s.z;
  return s;
}

void Transform::Translate(Vec3 delta, Space relativeTo) {
  if (relativeTo == Space::World) {
    SetPosition(Position() + delta);
  } else {
    // The axes have unit length, so the delta counts in world units: (1, 0, 0) on an object turned
    // 90 degrees about Z moves it by about (0, 1, 0) at any positive scale.
    SetPosition(Position() + TransformDirection(delta));
  }
}

void Transform::Rotate(Vec3 eulerDelta) { SetLocalEulerAngles(localEuler_ + eulerDelta); }

Vec3 Transform::TransformDirection(Vec3 local) const {
  // Rotation only: normalise the basis so that scale does not stretch directions.
  const Mat4& m = LocalToWorldMatrix();
  const Vec3 bx = Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}.Normalized();
  const Vec3 by = Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}.Normalized();
  const Vec3 bz = Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}.Normalized();
  return bx * local.x + by * local.y + bz * local.z;
}

// Dotting with the unit axes undoes TransformDirection while those axes are perpendicular; an axis
// scaled to zero normalises to zero and yields 0.
Vec3 Transform::InverseTransformDirection(Vec3 world) const {
  const Mat4& m = LocalToWorldMatrix();
  const Vec3 bx = Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}.Normalized();
  const Vec3 by = Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}.Normalized();
  const Vec3 bz = Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}.Normalized();
  return {Vec3::Dot(world, bx), Vec3::Dot(world, by), Vec3::Dot(world, bz)};
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localEuler_ = other.localEuler_;
  localScale_ = other.localScale_;
  MarkDirty();
}

}  // namespace platform
