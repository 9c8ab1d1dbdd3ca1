#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SwapRemoveList.hpp"
#include "platform/render/Camera.hpp"

namespace platform {

class World;
class GameObject;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  GameObject* object = nullptr;
  float distance = 0;  // world units from the ray's origin along its direction
  Vec3 point;
};

// A layer mask that takes every layer.
inline constexpr unsigned kAllLayers = ~0u;

// The 3D button colliders of one engine, which camera rays are cast against. Colliders add and
// remove themselves when attached to and detached from objects.
class PickWorld {
 public:
  explicit PickWorld(World& engine) : engine_(engine) {}
  PickWorld(const PickWorld&) = delete;
  PickWorld& operator=(const PickWorld&) = delete;

  // The nearest live collider on a layer of `layerMask` that the ray meets within
  // `maxDistance`; a ray that starts inside a box hits it at distance 0. Equally near hits go
  // to the collider attached first. The ray's direction need not be of unit length; a zero
  // direction hits nothing. False (and `hit` untouched) when nothing is hit.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask = kAllLayers) const;

  void Add(BoxCollider& collider);
  void Remove(BoxCollider& collider);
  std::size_t ColliderCount() const { return colliders_.size(); }

 private:
  World& engine_;
  SwapRemoveList<BoxCollider, &BoxCollider::index_> colliders_;
  std::uint64_t nextOrder_ = 1;
};

// Casts against the running engine's button colliders, as game code does.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask = kAllLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit) { return Raycast(ray, kInfinity, hit); }
};

// Whether a camera draws objects on `layer` (layers 0 to 31; others are drawn by none).
bool CameraSeesLayer(const Camera& camera, int layer);

// Where a player would tap to press the object's button: the screen point (pixels, top-left
// origin, as input scripts use) of the centre of its BoxCollider, or of its BoxCollider2D when
// it has no 3D one, as shown by the first switched-on camera (in drawing order) whose culling
// mask takes the object's layer and whose view contains that centre. Nothing when the object is
// switched off, has neither collider, or no camera shows it. A disabled collider still has a
// place on the screen; a tap there simply hits nothing.
std::optional<Vec2> ButtonScreenPosition(const GameObject& object);

}  // namespace platform
