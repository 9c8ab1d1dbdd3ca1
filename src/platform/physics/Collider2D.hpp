#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/Shape2D.hpp"

namespace platform {

class Physics2DWorld;

// The base of the 2D colliders. A collider takes part in contacts while it is "live": enabled,
// on an object that is active in the hierarchy and not waiting to be destroyed. Contacts are
// found by the engine's Physics2DWorld after each fixed step; a pair of colliders reports them
// when at least one of the two is a trigger (there is no solid collision response).
class Collider2D : public Component {
 public:
  bool Enabled() const { return enabled_; }
  // Disabling forgets every overlap the collider had, without exit contacts: enabling it again
  // while it still overlaps something gives a new enter contact.
  void SetEnabled(bool enabled);
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }

  bool IsLive() const;
  // The collider's footprint in world units, from the object's current world transform.
  virtual OrientedBox2D WorldShape() const = 0;
  // The centre of the footprint in world units (z is the object's).
  Vec3 WorldCenter() const;

 protected:
  Collider2D() = default;
  // Copies carry the settings, not the registration with a world.
  Collider2D(const Collider2D& other)
      : Component(other), enabled_(other.enabled_), isTrigger_(other.isTrigger_) {}

  void OnAttached() override;
  void OnDetached() override;
  void OnActiveChanged(bool activeInHierarchy) override;
  // The footprint's centre in the object's local units.
  virtual Vec2 LocalCenter() const = 0;

 private:
  friend class Physics2DWorld;
  bool enabled_ = true;
  bool isTrigger_ = false;
  Physics2DWorld* world_ = nullptr;
  std::uint64_t id_ = 0;        // attachment order in the world; names pairs
  std::size_t index_ = 0;       // place in the world's list
  std::uint32_t lifetime_ = 0;  // counts the times it stopped being live; older overlaps are void
};

// A rectangle of `Size` local units around `Offset` on the object's XY plane; it follows the
// object's world position, rotation and scale.
class BoxCollider2D : public CloneableComponent<BoxCollider2D, Collider2D> {
 public:
  Vec2 Size() const { return size_; }
  // Negative sizes are taken as their absolute values.
  void SetSize(Vec2 size);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }

  OrientedBox2D WorldShape() const override;

 protected:
  Vec2 LocalCenter() const override { return offset_; }

 private:
  Vec2 size_{1, 1};
  Vec2 offset_{};
};

}  // namespace platform
