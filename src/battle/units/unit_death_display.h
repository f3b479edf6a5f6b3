// UnitDeathDisplay: what a dead unit looks like, and how it looks alive again.
//
// At death the unit's look gives way to a tombstone that drops from 2 units above with a small
// bounce in its last fifth (or, without a tombstone template, to a dead sprite); after a short
// real-time delay the tombstone fades out and the unit's visual root is hidden. A revive puts the
// alive look back as it was saved: the sprite saved at the object's first death, the animator's
// state and controller saved at each death. The dead state itself belongs to Unit.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class Animator;
class SceneObject;
class SpriteRenderer;
class Unit;
struct AnimatorController;
struct Sprite;

class UnitDeathDisplay {
 public:
  explicit UnitDeathDisplay(Unit& unit) : _unit(unit) {}

  void ApplyDeadSpriteVisual();
  void HideDeadVisualAfterDelay(float delay);
  void StopHideRoutine();
  void RestoreAliveVisualState();
  void DestroyDeadPrefabInstance();

  SceneObject* tombstone() const { return _deadPrefabInstance.get(); }
  bool hideRoutineRunning() const { return _hideDeadVisualRoutine.running(); }

 private:
  SpriteRenderer* ResolveDeadVisualSpriteRenderer();
  Animator* ResolveDeadVisualAnimator();
  SceneObject& VisualRootOrSelf();
  void DropTombstone(SpriteRenderer& target);
  Routine CoHideDeadVisual(float delay);
  Routine CoTombstoneDrop(Vec3 target);
  Routine CoFadeOutTombstone(float fadeDuration);

  Unit& _unit;
  RoutineHandle _hideDeadVisualRoutine;
  RoutineHandle _tombstoneDropRoutine;
  Ref<SceneObject> _deadPrefabInstance;
  const Sprite* _aliveSpriteBeforeDeath = nullptr;
  bool _hasStoredAliveVisualState = false;
  bool _animatorWasEnabledBeforeDeath = false;
  std::shared_ptr<const AnimatorController> _aliveAnimatorControllerBeforeDeath;
};

}  // namespace keg
