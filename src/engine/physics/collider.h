// Colliders: the shapes that physics queries find and that raise trigger events.
//
// A collider takes its pose from its object's transform (position, rotation, scale) and its layer
// from the object's layer (0-31). A query made right after a transform change sees the new pose.
// A collider that is disabled, or on an inactive object, is left out of every query and event.
//
// Trigger events: a pair of colliders raises OnTriggerEnter, OnTriggerStay and OnTriggerExit on
// the components of both objects when at least one of the two is a trigger and at least one has a
// Rigidbody on its object or a parent (see physics_world.h for the details and the order).
#pragma once

#include "engine/physics/collider_shape.h"
#include "engine/scene/component.h"

namespace keg {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  // A trigger reports overlaps; a plain collider is only found by queries (nothing is pushed apart).
  bool isTrigger = false;

  Vec2 offset() const { return _offset; }
  void SetOffset(Vec2 offset);
  int layer() const;
  // The Rigidbody on this object or the nearest parent that has one.
  Rigidbody* attachedRigidbody() const;

  // The outline in world space, brought up to date with the transform.
  const ColliderShape& worldShape() const;
  Rect bounds() const { return ShapeBounds(worldShape()); }
  bool OverlapPoint(Vec2 point) const { return ShapeContains(worldShape(), point); }

 protected:
  Collider() = default;
  ~Collider() override;
  // The outline for the given world transform of the object.
  virtual ColliderShape ShapeFor(const SceneObject& object) const = 0;
  // For subclasses whose size changes: the next read of worldShape() rebuilds it.
  void MarkShapeDirty() { _shapeDirty = true; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  Vec2 _offset{0, 0};
  PhysicsWorld* _physics = nullptr;  // set while registered
  int _proxy = -1;                   // broad-phase entry, or -1
  uint32_t _proxyStamp = 0;          // the shape stamp that the broad-phase entry was fitted to
  Rigidbody* _stepBody = nullptr;    // scratch for the trigger pass of one step
  mutable ColliderShape _shape;
  mutable uint32_t _shapeTransformVersion = 0;
  mutable uint32_t _shapeStamp = 0;  // bumped whenever _shape is rebuilt
  mutable bool _shapeDirty = true;
};

class CircleCollider final : public Collider {
 public:
  explicit CircleCollider(float radius = 0.5f) : _radius(radius) {}
  float radius() const { return _radius; }
  void SetRadius(float radius);

 protected:
  // The radius grows with the larger of the two scale factors.
  ColliderShape ShapeFor(const SceneObject& object) const override;

 private:
  float _radius;
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(Vec2 size = {1, 1}) : _size(size) {}
  Vec2 size() const { return _size; }
  void SetSize(Vec2 size);

 protected:
  ColliderShape ShapeFor(const SceneObject& object) const override;

 private:
  Vec2 _size;
};

}  // namespace keg
