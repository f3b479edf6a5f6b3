/*
 * Registers a body with the current PhysicsWorld while it is enabled; that world's Step then moves
 * the object through Integrate.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace keg {

Rigidbody::~Rigidbody() {
  if (_physics) _physics->Remove(*this);
}

Vec2 Rigidbody::position() const {
  Vec3 p = object().position();
  return {p.x, p.y};
}

void Rigidbody::OnEnable() {
  if (auto* physics = PhysicsWorld::Current()) physics->Add(*this);
}

void Rigidbody::OnDisable() {
  if (_physics) _physics->Remove(*this);
}

void Rigidbody::Integrate(float deltaTime) {
  SceneObject& o = object();
  if (_moveTarget) {
    o.SetPosition(*_moveTarget);
    // Clearing the target makes it last one step. Rotation below runs either way.
    _moveTarget.reset();
  } else {
    Vec2 step = velocity * deltaTime;
    // The constraints are bits, so kFreezePosition (3) stops both axes.
    if (constraints & kFreezePositionX) step.x = 0;
    if (constraints & kFreezePositionY) step.y = 0;
    // An unmoved body leaves its transform version alone, so its colliders keep their shapes.
    if (step != Vec2(0, 0)) o.SetPosition(position() + step);
  }
  if (!(constraints & kFreezeRotation) && angularVelocity != 0)
    o.SetRotation(o.rotation() + angularVelocity * deltaTime);
}

}  // namespace keg
