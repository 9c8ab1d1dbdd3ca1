#pragma once

#include "platform/core/Math.hpp"

namespace platform {

// An axis-aligned rectangle in world units, as the broad phase sorts them.
struct Bounds2D {
  Vec2 min;
  Vec2 max;
};

// A box collider's footprint in the world's XY plane: a centre and the two half-edge vectors that
// reach from it to the middle of the box's right and top sides. Rotation and scale make the
// vectors turn and stretch; a parent scaled unevenly under a rotation can shear them, so the
// footprint is a parallelogram in general and a rectangle in the usual case.
struct OrientedBox2D {
  Vec2 center;
  Vec2 halfX;
  Vec2 halfY;

  Bounds2D Bounds() const;
  // True when the two footprints share some area. Boxes that only touch along an edge or at a
  // corner do not overlap, so neighbouring boxes laid side by side never report each other.
  bool Overlaps(const OrientedBox2D& other) const;
  // True when the point lies strictly inside the footprint.
  bool Contains(Vec2 point) const;
};

}  // namespace platform
