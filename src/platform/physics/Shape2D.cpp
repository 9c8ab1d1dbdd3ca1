#include "platform/physics/Shape2D.hpp"

#include <cmath>

namespace platform {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

// Half the length of the box's shadow on `axis` (scaled by the axis length, which cancels out
// in the comparisons below, so the axes need no normalising).
float Radius(const OrientedBox2D& box, Vec2 axis) {
  return std::fabs(Dot(box.halfX, axis)) + std::fabs(Dot(box.halfY, axis));
}

// A zero-length edge (a box of zero width or height) has no normal to separate along; the
// other axes still decide, so a flat box overlaps what it cuts through.
bool Degenerate(Vec2 axis) { return Dot(axis, axis) < 1e-20f; }

bool SeparatedAlong(const OrientedBox2D& a, const OrientedBox2D& b, Vec2 axis) {
  if (Degenerate(axis)) return false;
  const float distance = std::fabs(Dot(b.center - a.center, axis));
  return distance >= Radius(a, axis) + Radius(b, axis);
}

}  // namespace

Bounds2D OrientedBox2D::Bounds() const {
  const Vec2 extent{std::fabs(halfX.x) + std::fabs(halfY.x), std::fabs(halfX.y) + std::fabs(halfY.y)};
  return {center - extent, center + extent};
}

bool OrientedBox2D::Overlaps(const OrientedBox2D& other) const {
  // Separating axis test: two convex shapes are apart exactly when their shadows are apart on
  // one of their edge normals.
  const Vec2 axes[4] = {Perpendicular(halfX), Perpendicular(halfY), Perpendicular(other.halfX),
                        Perpendicular(other.halfY)};
  for (const Vec2& axis : axes) {
    if (SeparatedAlong(*this, other, axis)) return false;
  }
  // Two flat boxes that lie along one line have no usable axis at all; they overlap only if
  // their centres coincide, which the point test below settles.
  if (Degenerate(axes[0]) && Degenerate(axes[1]) && Degenerate(axes[2]) && Degenerate(axes[3])) {
    return center == other.center;
  }
  return true;
}

bool OrientedBox2D::Contains(Vec2 point) const {
  const OrientedBox2D dot{point, {}, {}};
  return Overlaps(dot);
}

}  // namespace platform
