// UnitAnimatorLink: a unit's animator and the two parameters the unit drives, the attack trigger
// and the walk flag, hashed once and checked against the controller once.
#pragma once

#include <string>

#include "battle/units/unit_settings.h"
#include "engine/scene/object.h"

namespace keg {

class Animator;

class UnitAnimatorLink {
 public:
  void Bind(Animator* animator, const AnimSettings& anim);
  Animator* animator() const { return _animator.get(); }
  bool hasAttackTriggerParam() const { return _hasAttackTriggerParam; }
  bool hasMoveBoolParam() const { return _hasMoveBoolParam; }

  // Fires the attack trigger; nothing without an animator.
  void TriggerAttack();
  // The walk flag: nothing without an animator or when it already holds `on`.
  void SetMoving(bool on);
  bool isMovingAnim() const { return _isMovingAnim; }

 private:
  Ref<Animator> _animator;
  std::string _attackTriggerName;
  std::string _moveBoolName;
  int _attackTriggerHash = 0;
  int _moveBoolHash = 0;
  bool _hasAttackTriggerParam = false;
  bool _hasMoveBoolParam = false;
  bool _isMovingAnim = false;
};

}  // namespace keg
