// EnemyDropIn: a new enemy falls from its spawn point into its lane before it fights.
//
// While the drop runs, the object's Enemy component is off (out of the registry, no per-frame
// step), the enemy is held at depth 0.4, and it is pushed apart from other falling enemies near
// it. Within arriveDistance of the target (measured in x and y) the drop ends: the Enemy gets back
// the enabled state it had, and the callback runs once.
//
//   dropIn.arriveDistance = 0.15f;
//   dropIn.BeginDropIn(laneTarget, enemy.speed, [this] { OnEnemyDropArrived(); });
#pragma once

#include <functional>

#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

namespace keg {

class Collider;
class Enemy;
class Rigidbody;
class SceneObject;

class EnemyDropIn : public Component {
 public:
  static constexpr float FIXED_Z = 0.4f;
  static constexpr int kOverlapBufferSize = 16;

  float arriveDistance = 0.05f;
  float snapEpsilon = 0.01f;
  bool snapToTargetOnArrive = false;
  bool useSeparation = true;
  float separationRadius = 0.6f;
  float separationStrength = 2.5f;
  LayerMask separationLayer = kAllLayers;
  float dropSpeedMultiplier = 2;

  bool IsDroppingIn() const { return _dropping; }

  void BeginDropIn(SceneObject* target, float speed, float arriveDist, std::function<void()> onArrived);
  void BeginDropIn(SceneObject* target, float speed, std::function<void()> onArrived) {
    BeginDropIn(target, speed, arriveDistance, std::move(onArrived));
  }

  // The push away from other falling enemies within separationRadius, unscaled.
  Vec2 SeparationPush() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Finish();
  void HoldDepth();

  Ref<Enemy> _enemy;
  Ref<Rigidbody> _body;
  Ref<Collider> _collider;
  Ref<SceneObject> _target;
  std::function<void()> _onArrived;
  float _speed = 0;
  bool _dropping = false;
  bool _enemyWasEnabled = true;
};

}  // namespace keg
