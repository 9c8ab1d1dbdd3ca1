#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class PickWorld;

// A 3D box that camera rays hit, the shape of an on-screen button: `Size` local units around
// `Center`, following the object's world position, rotation and scale. It can be hit while it is
// enabled and its object is active in the hierarchy and not waiting to be destroyed.
class BoxCollider : public CloneableComponent<BoxCollider> {
 public:
  BoxCollider() = default;
  // A copy carries the settings, not the registration with a world.
  BoxCollider(const BoxCollider& other)
      : CloneableComponent(other), center_(other.center_), size_(other.size_), enabled_(other.enabled_) {}

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  Vec3 Size() const { return size_; }
  // Negative sizes are taken as their absolute values.
  void SetSize(Vec3 size);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  bool IsLive() const;
  Vec3 WorldCenter() const;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class PickWorld;
  Vec3 center_{};
  Vec3 size_{1, 1, 1};
  bool enabled_ = true;
  PickWorld* world_ = nullptr;
  std::size_t index_ = 0;
  std::uint64_t order_ = 0;  // attachment order, settles equally near hits
};

}  // namespace platform
