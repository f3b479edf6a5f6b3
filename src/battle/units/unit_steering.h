// UnitSteering: how a unit walks. One step towards a point, bent by a push away from close allies
// (separation, every third frame by default, staggered between units by id) and by steering
// around allies in the way (avoidance, every step); the walk home; the body lock that freezes a
// unit's 2D body while it attacks; and turning to face a target.
//
// Melee units ignore ranged allies in both pushes, so that the front line is not held up by the
// archers behind it; ranged units keep 1.6 times harder clear of melee ones.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class Rigidbody;
class Unit;

class UnitSteering {
 public:
  explicit UnitSteering(Unit& unit) : _unit(unit) {}

  // At wake: the unit's own body, and the id that staggers throttled work.
  void Bind(Rigidbody* body, int idMod);
  int idMod() const { return _idMod; }

  void MoveTowards(Vec3 target);
  void ReturnHomeTick();
  void FaceToTarget(Vec3 target);
  bool facingRight() const { return _facingRight; }

  // Zero off its frames, when the body is held, or without separation.
  Vec2 SeparationOffset() const;
  Vec2 AvoidanceVector(Vec2 desiredDir) const;

  // Every frame, before movement: hold or release the body as the attack wants.
  void ApplyRigidbodyLock();
  bool ShouldLockNow() const;
  bool bodyLocked() const { return _rbLocked; }

 private:
  float WalkStep() const;

  Unit& _unit;
  Ref<Rigidbody> _rb;
  int _rbConstraintsBefore = 0;
  bool _rbLocked = false;
  int _idMod = 0;
  bool _facingRight = false;
};

// True on the frames where a unit with this id does work that runs every n-th frame.
bool OnThrottleFrame(int idMod, int everyN);

}  // namespace keg
