/*
 * Checks the geometry of circles and boxes with no world or components involved: overlap,
 * containment, closest points, gaps and circle casts. Shapes are built directly as values, some of
 * them turned, and the expected numbers follow from plain geometry. Touching counts as overlap,
 * and shapes that overlap are at distance 0.
 */
#include "engine/physics/collider_shape.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

// Builds the box at the origin first so that the turn is about its own centre, then shifts each
// corner into place. At 45 degrees, corner (1, 1) of a 2 by 2 box goes to (0, 1.414).
ColliderShape RotatedBox(Vec2 center, Vec2 size, float degrees) {
  ColliderShape box = ColliderShape::Box({0, 0}, size);
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  for (Vec2& p : box.corners) p = center + Vec2(c * p.x - s * p.y, s * p.x + c * p.y);
  // The loop moves only the corners, so the centre has to be set as well to keep the two in step.
  box.center = center;
  return box;
}

TEST(ColliderShape, OverlapAndContainment) {
  struct Case {
    const char* name;
    ColliderShape a, b;
    bool overlap;
  };
  // Near the corner, (1.6, 1.6) is 0.849 from (1, 1), just over the radius of 0.8. The turned box
  // has a corner at x = 1.414, which the circle reaches at 1.4; unturned, its side would stop at
  // 1.
  const Case cases[] = {
      {"circles apart", ColliderShape::Circle({0, 0}, 1), ColliderShape::Circle({2.1f, 0}, 1), false},
      {"circles touching", ColliderShape::Circle({0, 0}, 1), ColliderShape::Circle({2, 0}, 1), true},
      {"circle in box", ColliderShape::Circle({0, 0}, 0.1f), ColliderShape::Box({0, 0}, {4, 4}), true},
      // The circle reaches past the box's side but not its corner.
      {"circle near corner", ColliderShape::Circle({1.6f, 1.6f}, 0.8f), ColliderShape::Box({0, 0}, {2, 2}),
       false},
      {"box corner turned in", ColliderShape::Circle({1.6f, 0}, 0.2f), RotatedBox({0, 0}, {2, 2}, 45), true},
      {"boxes apart", ColliderShape::Box({0, 0}, {1, 1}), ColliderShape::Box({1.01f, 0}, {1, 1}), false},
  };
  for (const Case& c : cases) {
    // Both orders are checked, since the answer must not depend on which shape comes first.
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name;
  }

  ColliderShape diamond = RotatedBox({0, 0}, {2, 2}, 45);
  EXPECT_TRUE(ShapeContains(diamond, {1.3f, 0}));
  // The diamond holds points where |x| + |y| is at most 1.414. This one sums to 1.8, though the
  // unturned box would contain it.
  EXPECT_FALSE(ShapeContains(diamond, {0.9f, 0.9f}));
  EXPECT_EQ(ShapeBounds(ColliderShape::Circle({1, 2}, 0.5f)), (Rect{0.5f, 1.5f, 1, 1}));
}

TEST(ColliderShape, ClosestPointAndDistance) {
  ColliderShape box = ColliderShape::Box({0, 0}, {2, 2});
  EXPECT_EQ(ClosestPointOnShape(box, {0.5f, 0.2f}), Vec2(0.5f, 0.2f)) << "inside: the point itself";
  Vec2 p = ClosestPointOnShape(box, {3, 0.5f});
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  p = ClosestPointOnShape(ColliderShape::Circle({1, 1}, 1), {1, 4});
  EXPECT_NEAR(p.y, 2, 1e-5f);

  // The box ends at x = 1 and the circle begins at x = 3, which gives the gap and its two end
  // points.
  ShapeGap gap = ShapeDistance(box, ColliderShape::Circle({4, 0}, 1));
  EXPECT_NEAR(gap.distance, 2, 1e-5f);
  EXPECT_NEAR(gap.pointA.x, 1, 1e-5f);
  EXPECT_NEAR(gap.pointB.x, 3, 1e-5f);
  EXPECT_EQ(ShapeDistance(box, ColliderShape::Circle({1.5f, 0}, 1)).distance, 0);
}

TEST(ColliderShape, CircleCastFindsFirstContact) {
  ColliderShape box = ColliderShape::Box({5, 0}, {2, 2});
  // The box begins at x = 4, so the circle's centre stops at 3.5. The distance is the centre's
  // travel, while the point lies on the target's surface and the normal faces back at the caster.
  auto hit = CastCircle(box, {0, 0}, 0.5f, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 4, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-3f);

  // Aimed off centre at a circle: contact where the two rims meet, normal through the target's centre.
  hit = CastCircle(ColliderShape::Circle({5, 1}, 1), {0, 0}, 1, {1, 0}, 10);
  ASSERT_TRUE(hit);
  float expected = 5 - std::sqrt(3.0f);  // centres 2 apart when the dy of 1 leaves dx of sqrt 3
  EXPECT_NEAR(hit->distance, expected, 1e-3f);
  EXPECT_NEAR(glm::length(hit->point - Vec2(5, 1)), 1, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -std::sqrt(3.0f) / 2, 1e-3f);

  EXPECT_FALSE(CastCircle(box, {0, 0}, 0.5f, {1, 0}, 3)) << "too short";
  EXPECT_FALSE(CastCircle(box, {0, 0}, 0.5f, {-1, 0}, 10)) << "away";
  // The top of the box is at y = 1. This circle reaches down to 1.1 and the next one to 0.9.
  EXPECT_FALSE(CastCircle(box, {0, 1.6f}, 0.5f, {1, 0}, 10)) << "passes above";
  EXPECT_TRUE(CastCircle(box, {0, 1.4f}, 0.5f, {1, 0}, 10)) << "grazes the top";

  // Already in touch: distance 0 whatever the length, a zero length included.
  for (float length : {0.0f, 5.0f}) {
    hit = CastCircle(box, {3.8f, 0}, 0.5f, {1, 0}, length);
    ASSERT_TRUE(hit) << length;
    EXPECT_EQ(hit->distance, 0);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  }
  // A point at the box's centre has no nearest side to take a normal from, so the normal is the
  // cast direction reversed.
  hit = CastCircle(box, {5, 0}, 0, {0, 1}, 0);
  ASSERT_TRUE(hit) << "a point inside";
  EXPECT_EQ(hit->normal, Vec2(0, -1));
}

}  // namespace
}  // namespace keg
