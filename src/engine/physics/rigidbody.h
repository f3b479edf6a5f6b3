// Rigidbody: moves its object by velocity each physics step, and lets its colliders (on the object
// and its children) raise trigger events. There is no solver: nothing is pushed apart, nothing
// falls. Kinematic and dynamic bodies move the same way; the flag is for the game's own use.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  enum Constraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezePosition = 3,
    kFreezeRotation = 4,
    kFreezeAll = 7,
  };

  Vec2 velocity{0, 0};        // world units per game second
  float angularVelocity = 0;  // degrees per game second
  int constraints = kFreezeNone;
  bool isKinematic = false;

  Vec2 position() const;
  // Places the object there on the next physics step, instead of moving it by velocity; the
  // constraints do not apply. Trigger events of that step see the new place.
  void MovePosition(Vec2 target) { _moveTarget = target; }

 protected:
  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Integrate(float deltaTime);

  std::optional<Vec2> _moveTarget;
  PhysicsWorld* _physics = nullptr;
};

}  // namespace keg
