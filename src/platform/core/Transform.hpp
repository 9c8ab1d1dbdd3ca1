#pragma once

#include <string_view>

#include "platform/core/Math.hpp"

namespace platform {

class GameObject;

enum class Space { Self, World };

// Position, rotation (Euler degrees, applied Z, then X, then Y) and scale of an object relative
// to its parent, with conversions to and from world space. Every GameObject has exactly one; its
// parent is the parent object's transform. World matrices are cached and recomputed when this
// transform or one of its ancestors changes.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return owner_; }
  Transform* Parent() const;
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // A direct child by name, or a path of names separated by '/'; switched-off children count.
  Transform* Find(std::string_view nameOrPath) const;

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  // World rotation as Euler angles. Exact for the rotations about Z that a 2D game uses; for
  // general 3D rotations it is one Euler decomposition of the world matrix.
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 world);
  // The world scale, ignoring any shear that rotated parents introduce.
  Vec3 LossyScale() const;

  void Translate(Vec3 delta, Space relativeTo = Space::Self);
  void Rotate(Vec3 eulerDelta);  // adds to the local angles

  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().AffineInverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 InverseTransformDirection(Vec3 world) const;
  Vec3 Right() const { return TransformDirection({1, 0, 0}); }
  Vec3 Up() const { return TransformDirection({0, 1, 0}); }
  Vec3 Forward() const { return TransformDirection({0, 0, 1}); }

  // Copies position, rotation and scale from another transform (used by instantiation).
  void CopyLocalFrom(const Transform& other);
  void MarkDirty();

 private:
  GameObject& owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{};
  mutable bool dirty_ = true;
};

}  // namespace platform
