/*
 * Drives the attack trigger and the walk flag of one animator. Bind stores names, hashes and
 * parameter checks, which the other two methods rely on, so it has to run first.
 */
#include "battle/units/unit_animator_link.h"

#include "engine/render/animation/animator.h"

namespace keg {

void UnitAnimatorLink::Bind(Animator* animator, const AnimSettings& anim) {
  _animator = animator;
  _attackTriggerName = anim.attackTriggerName;
  _moveBoolName = anim.moveBoolName;
  // Hash 0 stands for an empty name, and the setters below then go by name.
  _attackTriggerHash = _attackTriggerName.empty() ? 0 : Animator::StringToHash(_attackTriggerName);
  _moveBoolHash = _moveBoolName.empty() ? 0 : Animator::StringToHash(_moveBoolName);
  _hasAttackTriggerParam = animator && animator->HasParameter(_attackTriggerName, ParameterType::Trigger);
  _hasMoveBoolParam = animator && animator->HasParameter(_moveBoolName, ParameterType::Bool);
}

void UnitAnimatorLink::TriggerAttack() {
  Animator* anim = _animator.get();
  if (!anim) return;
  if (_attackTriggerHash != 0)
    anim->SetTrigger(_attackTriggerHash, _attackTriggerName);
  else
    anim->SetTrigger(_attackTriggerName);
}

void UnitAnimatorLink::SetMoving(bool on) {
  Animator* anim = _animator.get();
  if (!anim || _isMovingAnim == on) return;
  // Stored before the parameter check, so isMovingAnim stays right for a controller without a walk
  // flag.
  _isMovingAnim = on;
  if (!_hasMoveBoolParam) return;
  if (_moveBoolHash != 0)
    anim->SetBool(_moveBoolHash, on, _moveBoolName);
  else
    anim->SetBool(_moveBoolName, on);
}

}  // namespace keg
