/*
 * Caches a collider's world outline and ties its registration in the physics world to its being
 * enabled. Setters only mark the outline dirty; the next worldShape() call rebuilds it through the
 * subclass's ShapeFor, as it does when the object's transform version has changed. Registration
 * needs a current PhysicsWorld at OnEnable, and removal goes through _physics.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace keg {
namespace {

Vec2 XY(Vec3 v) {
  return {v.x, v.y};
}

}  // namespace

Collider::~Collider() {
  // Normally gone already through OnDisable; this covers a collider freed without its hooks.
  if (_physics) _physics->Remove(*this);
}

void Collider::SetOffset(Vec2 offset) {
  _offset = offset;
  _shapeDirty = true;
}

int Collider::layer() const {
  return object().layer();
}

// Inactive or disabled bodies are passed over, so an active one further up can be the result.
Rigidbody* Collider::attachedRigidbody() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* body = o->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  return nullptr;
}

const ColliderShape& Collider::worldShape() const {
  uint32_t version = object().transformVersion();
  if (_shapeDirty || version != _shapeTransformVersion) {
    _shape = ShapeFor(object());
    _shapeTransformVersion = version;
    _shapeDirty = false;
    ++_shapeStamp;
  }
  return _shape;
}

void Collider::OnEnable() {
  if (auto* physics = PhysicsWorld::Current()) physics->Add(*this);
}

void Collider::OnDisable() {
  if (_physics) _physics->Remove(*this);
}

void CircleCollider::SetRadius(float radius) {
  _radius = radius;
  MarkShapeDirty();
}

ColliderShape CircleCollider::ShapeFor(const SceneObject& object) const {
  Vec3 scale = object.lossyScale();
  // A mirrored scale is negative: (-2, 1) must grow the radius by 2, where a plain max would pick
  // 1.
  float grow = std::max(std::abs(scale.x), std::abs(scale.y));
  return ColliderShape::Circle(XY(object.TransformPoint(Vec3(offset(), 0))), _radius * grow);
}

void BoxCollider::SetSize(Vec2 size) {
  _size = size;
  MarkShapeDirty();
}

ColliderShape BoxCollider::ShapeFor(const SceneObject& object) const {
  ColliderShape shape = ColliderShape::Box(offset(), _size);
  const Mat3& m = object.worldMatrix();
  // The third component of 1 makes the matrix apply its translation too.
  for (Vec2& corner : shape.corners) corner = XY(m * Vec3(corner, 1));
  shape.center = XY(m * Vec3(offset(), 1));
  // A mirrored transform (a negative scale, as when a unit turns to face right) turns the corners
  // clockwise; the containment test needs them counter-clockwise.
  float determinant = m[0].x * m[1].y - m[1].x * m[0].y;
  // Swapping these two reverses the winding and keeps corner 0 first: 0, 1, 2, 3 becomes 0, 3, 2,
  // 1.
  if (determinant < 0) std::swap(shape.corners[1], shape.corners[3]);
  return shape;
}

}  // namespace keg
