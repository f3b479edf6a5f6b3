/*
 * Moves a falling enemy towards its target frame by frame and reports the end through a callback.
 * BeginDropIn stores the enemy's enabled state and switches it off, Update steps until arrival,
 * and Finish restores that state and calls back. A drop with no target, or one whose target is
 * gone, also ends through Finish.
 */
#include "battle/enemies/enemy_drop_in.h"

#include <algorithm>

#include "battle/enemies/enemy.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinDropSpeed = 0.01f;
constexpr float kMinArriveDistance = 0.0001f;
constexpr float kStillSqr = 0.000001f;
constexpr float kCoincident = 0.0001f;

Vec2 Flat(Vec3 p) {
  return {p.x, p.y};
}

}  // namespace

void EnemyDropIn::Awake() {
  _enemy = GetComponent<Enemy>();
  _body = GetComponent<Rigidbody>();
  _collider = GetComponent<Collider>();
}

void EnemyDropIn::BeginDropIn(SceneObject* target, float speed, float arriveDist,
                              std::function<void()> onArrived) {
  SetEnabled(true);
  _target = target;
  _onArrived = std::move(onArrived);
  // With dropSpeedMultiplier 2, a speed of 1.5 falls at 3. The lower bound keeps a zero or
  // negative speed from leaving the enemy hanging.
  _speed = std::max(kMinDropSpeed, dropSpeedMultiplier * speed);
  arriveDistance = std::max(kMinArriveDistance, arriveDist);
  _dropping = target != nullptr;
  HoldDepth();
  if (_enemy) {
    _enemyWasEnabled = _enemy->enabled();
    _enemy->SetEnabled(false);
  }
  if (_body) {
    _body->velocity = {0, 0};
    _body->angularVelocity = 0;
  }
  // Without a target the callback runs inside this call, before BeginDropIn returns.
  if (!target) Finish();
}

void EnemyDropIn::Update() {
  if (!_dropping) return;
  if (!_target) {
    Finish();
    return;
  }
  SceneObject& self = object();
  // The lane targets stand at depth 0 while a falling enemy is held at 0.4: only x and y count.
  Vec2 position = Flat(self.position());
  Vec2 target = Flat(_target->position());
  Vec2 toTarget = target - position;
  float distSqr = glm::dot(toTarget, toTarget);
  if (distSqr > arriveDistance * arriveDistance) {
    Vec2 dir = distSqr > kStillSqr ? toTarget / std::sqrt(distSqr) : Vec2(0, 0);
    // The push outweighs the pull, so two enemies bound for one target could hold each other off
    // it for good: close to the target only the pull counts.
    bool nearTarget = distSqr <= separationRadius * separationRadius;
    Vec2 sep = useSeparation && !nearTarget ? SeparationPush() : Vec2(0, 0);
    Vec2 v = dir + sep * separationStrength;
    v = glm::dot(v, v) > kStillSqr ? glm::normalize(v) : dir;
    Vec2 step = v * _speed * Time().deltaTime;
    // A step longer than the remaining way lands on the target instead of passing it: with 0.1
    // left and a step of 0.2, the enemy is put on the target and finishes at the next update.
    Vec2 next = glm::dot(step, step) > distSqr ? target : position + step;
    self.SetPosition(Vec3(next, FIXED_Z));
    return;
  }
  if (snapToTargetOnArrive && distSqr <= snapEpsilon * snapEpsilon) self.SetPosition(Vec3(target, FIXED_Z));
  Finish();
}

Vec2 EnemyDropIn::SeparationPush() const {
  Vec2 position = Flat(object().position());
  Vec2 sum{0, 0};
  auto found =
      PhysicsWorld::OverlapCircle(position, separationRadius, separationLayer, true, kOverlapBufferSize);
  for (Collider* other : found) {
    if (other == _collider.get()) continue;
    EnemyDropIn* neighbour = other->object().GetComponentInParent<EnemyDropIn>();
    if (!neighbour || neighbour == this || !neighbour->IsDroppingIn()) continue;
    Vec2 diff = position - Flat(neighbour->object().position());
    float dist = glm::length(diff);
    if (dist <= kCoincident) {
      // Two enemies on one spot give no direction to push along, so the parity of this object's id
      // picks left or right.
      sum.x += (id() % 2 != 0) ? 1.0f : -1.0f;
      continue;
    }
    if (dist >= separationRadius) continue;
    sum += diff / dist * (1 - dist / separationRadius);
  }
  return sum;
}

void EnemyDropIn::HoldDepth() {
  Vec3 p = object().position();
  if (p.z != FIXED_Z) object().SetPosition(Vec3(p.x, p.y, FIXED_Z));
}

void EnemyDropIn::Finish() {
  _dropping = false;
  HoldDepth();
  if (_enemy) _enemy->SetEnabled(_enemyWasEnabled);
  // The callback is moved out and the member cleared before the call, so a callback that starts a
  // new drop does not get its new callback wiped.
  auto callback = std::move(_onArrived);
  _onArrived = nullptr;
  if (callback) callback();
}

}  // namespace keg
