// ColliderShape: a collider's outline in world space, and the exact questions asked of it.
//
// A circle is a centre and a radius. A box is its four corners in counter-clockwise order, so a
// rotated, scaled or mirrored box (and one under a skewing parent) is still exact. Every answer is
// in world units; "touching" counts as overlapping.
#pragma once

#include <array>
#include <optional>

#include "engine/core/math.h"

namespace keg {

struct ColliderShape {
  enum class Kind { Circle, Box };
  Kind kind = Kind::Circle;
  Vec2 center{0, 0};              // the circle's centre, or the box's
  float radius = 0;               // circles only
  std::array<Vec2, 4> corners{};  // boxes only, counter-clockwise

  static ColliderShape Circle(Vec2 center, float radius);
  // An axis-aligned box; rotate it with the corners of an affine transform instead where needed.
  static ColliderShape Box(Vec2 center, Vec2 size);
};

// The closest points between two shapes, and how far apart they are (0 when they overlap).
struct ShapeGap {
  float distance = 0;
  Vec2 pointA{0, 0};
  Vec2 pointB{0, 0};
};

// Where a moving circle first touches a shape: how far it travelled, the point of contact on the
// shape, and the shape's outward normal there.
struct ShapeHit {
  float distance = 0;
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
};

Rect ShapeBounds(const ColliderShape& shape);
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);
ShapeGap ShapeDistance(const ColliderShape& a, const ColliderShape& b);
// The point itself when it lies inside the shape.
Vec2 ClosestPointOnShape(const ColliderShape& shape, Vec2 point);
bool ShapeContains(const ColliderShape& shape, Vec2 point);
// A circle of `radius` moving from `origin` along the unit vector `direction` for up to
// `maxDistance`. Starting in contact is a hit at distance 0, with the normal facing the mover
// (or against the direction, when the mover's centre is inside the shape).
std::optional<ShapeHit> CastCircle(const ColliderShape& target, Vec2 origin, float radius, Vec2 direction,
                                   float maxDistance);

}  // namespace keg
