#pragma once

#include <cstddef>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class Physics2DWorld;

// A body that the 2D world moves by its velocity (world units per second) at each fixed step,
// after FixedUpdate and before that step's contacts are found. Nothing pushes it: there are no
// forces, gravity or collision response. It moves only while its object is active in the
// hierarchy and not waiting to be destroyed.
class Rigidbody2D : public CloneableComponent<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  // A copy carries the velocity, not the registration with a world.
  Rigidbody2D(const Rigidbody2D& other) : CloneableComponent(other), velocity_(other.velocity_) {}

  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  bool IsLive() const;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class Physics2DWorld;
  Vec2 velocity_{};
  Physics2DWorld* world_ = nullptr;
  std::size_t index_ = 0;
};

}  // namespace platform
