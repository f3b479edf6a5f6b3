#include "engine/physics/collider_shape.h"

#include <box2d/b2_distance.h>

namespace keg {
namespace {

// Shapes this close count as touching: a hair above float noise at the game's scale (a world unit
// is a board cell), so that two circles placed exactly a diameter apart do overlap.
constexpr float kTouch = 1e-5f;
// A cast stops once the gap left is below this; a hundredth of a pixel on screen.
constexpr float kCastTolerance = 1e-4f;
constexpr int kMaxCastSteps = 32;

// A shape as Box2D's distance routine reads it. The vertices live here, since the proxy only
// points at them.
struct Proxy {
  std::array<b2Vec2, 4> vertices;
  b2DistanceProxy proxy;

  explicit Proxy(const ColliderShape& shape) {
    if (shape.kind == ColliderShape::Kind::Circle) {
      vertices[0] = {shape.center.x, shape.center.y};
      proxy.Set(vertices.data(), 1, shape.radius);
      return;
    }
    for (size_t i = 0; i < 4; ++i) vertices[i] = {shape.corners[i].x, shape.corners[i].y};
    // Boxes get no skin: Box2D's polygons usually carry a small radius for its solver, which would
    // make every box a little larger than the one authored.
    proxy.Set(vertices.data(), 4, 0);
  }
  explicit Proxy(Vec2 point) {
    vertices[0] = {point.x, point.y};
    proxy.Set(vertices.data(), 1, 0);
  }
};

ShapeGap Gap(const Proxy& a, const Proxy& b, bool useRadii) {
  b2DistanceInput input;
  input.proxyA = a.proxy;
  input.proxyB = b.proxy;
  input.transformA.SetIdentity();
  input.transformB.SetIdentity();
  input.useRadii = useRadii;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return {output.distance, {output.pointA.x, output.pointA.y}, {output.pointB.x, output.pointB.y}};
}

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

ColliderShape ColliderShape::Circle(Vec2 center, float radius) {
  ColliderShape shape;
  shape.kind = Kind::Circle;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

ColliderShape ColliderShape::Box(Vec2 center, Vec2 size) {
  ColliderShape shape;
  shape.kind = Kind::Box;
  shape.center = center;
  Vec2 h = size * 0.5f;
  shape.corners = {center + Vec2(-h.x, -h.y), center + Vec2(h.x, -h.y), center + Vec2(h.x, h.y),
                   center + Vec2(-h.x, h.y)};
  return shape;
}

Rect ShapeBounds(const ColliderShape& shape) {
  if (shape.kind == ColliderShape::Kind::Circle) {
    float r = shape.radius;
    return {shape.center.x - r, shape.center.y - r, 2 * r, 2 * r};
  }
  Vec2 lo = shape.corners[0], hi = shape.corners[0];
  for (Vec2 c : shape.corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
  return Gap(Proxy(a), Proxy(b), true).distance < kTouch;
}

ShapeGap ShapeDistance(const ColliderShape& a, const ColliderShape& b) {
  ShapeGap gap = Gap(Proxy(a), Proxy(b), true);
  if (gap.distance < kTouch) gap.distance = 0;
  return gap;
}

bool ShapeContains(const ColliderShape& shape, Vec2 point) {
  if (shape.kind == ColliderShape::Kind::Circle) {
    Vec2 d = point - shape.center;
    return glm::dot(d, d) <= shape.radius * shape.radius + kTouch;
  }
  for (size_t i = 0; i < 4; ++i) {
    Vec2 a = shape.corners[i];
    Vec2 b = shape.corners[(i + 1) % 4];
    if (Cross(b - a, point - a) < -kTouch) return false;
  }
  return true;
}

Vec2 ClosestPointOnShape(const ColliderShape& shape, Vec2 point) {
  if (ShapeContains(shape, point)) return point;
  if (shape.kind == ColliderShape::Kind::Circle)
    return shape.center + glm::normalize(point - shape.center) * shape.radius;
  return Gap(Proxy(shape), Proxy(point), false).pointA;
}

// Newton's method on the gap between the moving circle and the target's core (its centre, or the
// box itself). That gap is a convex function of the distance travelled, so each step lands short
// of the first contact, never past it, and a step whose slope does not close the gap proves a miss.
std::optional<ShapeHit> CastCircle(const ColliderShape& target, Vec2 origin, float radius, Vec2 direction,
                                   float maxDistance) {
  float length = glm::length(direction);
  Vec2 dir = length > 0 ? direction / length : Vec2(0, 0);
  if (length == 0) maxDistance = 0;
  ColliderShape core = target;
  float coreRadius = 0;
  if (target.kind == ColliderShape::Kind::Circle) {
    coreRadius = target.radius;
    core.radius = 0;
  }
  Proxy coreProxy(core);
  float t = 0;
  for (int step = 0; step < kMaxCastSteps; ++step) {
    Vec2 at = origin + dir * t;
    ShapeGap g = Gap(coreProxy, Proxy(at), false);
    bool centreOutside = g.distance > kTouch;
    Vec2 normal = centreOutside ? (at - g.pointA) / g.distance : -dir;
    float gap = g.distance - coreRadius - radius;
    if (gap <= kCastTolerance) {
      Vec2 point = centreOutside ? g.pointA + normal * coreRadius : at;
      return ShapeHit{t, point, normal};
    }
    float closing = -glm::dot(dir, normal);
    if (closing <= 0) return std::nullopt;
    t += gap / closing;
    if (t > maxDistance) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace keg
