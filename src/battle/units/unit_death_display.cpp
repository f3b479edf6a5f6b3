/*
 * Swaps a unit's living look for a dead one and back. ApplyDeadSpriteVisual saves the sprite and
 * animator state, switches the animator off and shows a tombstone or a dead sprite.
 * HideDeadVisualAfterDelay then waits, fades the stone and hides the visual root, checking again
 * after each wait that the unit is still dead. RestoreAliveVisualState undoes these changes from
 * the saved state. The drop and hide steps run as routines on the unit, and both work on the one
 * tombstone kept in _deadPrefabInstance.
 */
#include "battle/units/unit_death_display.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "battle/feedback/unit_visual_controller.h"
#include "battle/units/unit.h"
#include "engine/core/log.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr float kBounceStart = 0.8f;    // the last fifth of the drop bounces
constexpr float kBounceHeight = 0.12f;  // as a share of the drop distance

}  // namespace

// Falls back to the unit's own object, so callers get something to search for renderers even
// without a visual root.
SceneObject& UnitDeathDisplay::VisualRootOrSelf() {
  SceneObject* root = _unit.visualRoot();
  return root ? *root : _unit.object();
}

// The visual controller's renderer comes first, then the unit's main sprite, then a search of its
// children. A renderer found by the search is stored in the unit.
SpriteRenderer* UnitDeathDisplay::ResolveDeadVisualSpriteRenderer() {
  if (const UnitVisualController* visual = _unit.visualController.get())
    if (SpriteRenderer* renderer = visual->targetRenderer.get()) return renderer;
  if (SpriteRenderer* sprite = _unit.mainSprite()) return sprite;
  SpriteRenderer* found = _unit.object().GetComponentInChildren<SpriteRenderer>(true);
  if (found) _unit._sprite = found;
  return found;
}

Animator* UnitDeathDisplay::ResolveDeadVisualAnimator() {
  if (const UnitVisualController* visual = _unit.visualController.get())
    if (Animator* animator = visual->targetAnimator.get()) return animator;
  if (Animator* animator = _unit.animator()) return animator;
  return _unit.object().GetComponentInChildren<Animator>(true);
}

void UnitDeathDisplay::ApplyDeadSpriteVisual() {
  SpriteRenderer* target = ResolveDeadVisualSpriteRenderer();
  if (!target) {
    LogWarning("[Unit][DeadSprite] " + _unit.object().name() + " targetSprite is null");
    return;
  }
  // The flag is never cleared: later deaths keep the first sprite, and RestoreAliveVisualState
  // reads it to tell whether the unit has died at all.
  if (!_hasStoredAliveVisualState) {
    _aliveSpriteBeforeDeath = target->sprite();
    _hasStoredAliveVisualState = true;
  }
  if (Animator* animator = ResolveDeadVisualAnimator()) {
    // The enabled state has to be read before the animator is switched off, or a revive would
    // restore it as off.
    _animatorWasEnabledBeforeDeath = animator->enabled();
    _aliveAnimatorControllerBeforeDeath = animator->controller();
    animator->SetEnabled(false);
  }
  if (UnitVisualController* visual = _unit.visualController.get()) visual->SetEnabled(false);
  SceneObject& root = VisualRootOrSelf();
  if (!root.activeSelf()) root.SetActive(true);

  const DeathReviveSettings& death = _unit.cfg().death;
  const Template* tombstone = TemplateLibrary::Find(death.deadPrefab);
  // With a tombstone the unit's own renderer goes dark; without one it stays on to carry the dead
  // sprite.
  target->SetEnabled(!tombstone);
  if (tombstone) {
    DropTombstone(*target);
    return;
  }
  if (death.deadSprite.empty()) {
    LogWarning("[Unit][DeadSprite] " + _unit.object().name() + " deadSprite is null");
    return;
  }
  target->SetSprite(death.deadSprite);
}

// The caller has already checked that the template exists and has set the state of `target`, which
// is why the loop leaves that renderer out. The others stay off until RestoreAliveVisualState
// turns them on again.
void UnitDeathDisplay::DropTombstone(SpriteRenderer& target) {
  const DeathReviveSettings& death = _unit.cfg().death;
  DestroyDeadPrefabInstance();
  for (SpriteRenderer* renderer : VisualRootOrSelf().GetComponentsInChildren<SpriteRenderer>(false))
    if (renderer != &target) renderer->SetEnabled(false);

  const Template* prefab = TemplateLibrary::Find(death.deadPrefab);
  Vec3 at = _unit.object().position();
  SceneObject* stone = prefab->Instantiate(nullptr, at);
  stone->SetPosition(at + Vec3(0, death.tombstoneDropDistance, 0));
  stone->SetRotation(0);
  // The tombstone stands outside the unit's sorting group: it takes the group's place.
  SortPlace place = OutermostSortPlace(target, target.sortingLayer, target.sortingOrder);
  for (SpriteRenderer* renderer : stone->GetComponentsInChildren<SpriteRenderer>(true)) {
    renderer->sortingLayer = place.layer;
    renderer->sortingOrder = place.order;
  }
  // Has to be set before the drop routine starts, since CoTombstoneDrop takes its stone from this
  // field.
  _deadPrefabInstance = stone;
  if (_tombstoneDropRoutine) _unit.StopRoutine(_tombstoneDropRoutine);
  _tombstoneDropRoutine = _unit.StartRoutine(CoTombstoneDrop(at));
}

// Falls with t squared: from a height of 2 the stone is still 1.5 up at t = 0.5. The bounce is
// zero at both its ends, so it joins the fall without a jump. At t = 0.9 the fall leaves 0.38 and
// the bounce adds 0.5 * 1 * 2 * 0.12 = 0.12, so the stone stands at 0.5.
Routine UnitDeathDisplay::CoTombstoneDrop(Vec3 target) {
  const DeathReviveSettings& death = _unit.cfg().death;
  float distance = death.tombstoneDropDistance;
  Vec3 start = target + Vec3(0, distance, 0);
  Ref<SceneObject> stone = _deadPrefabInstance;
  co_await Tween(death.tombstoneDropDuration, Clock::Game, [stone, start, target, distance](float t) {
    SceneObject* s = stone.get();
    if (!s) return;
    Vec3 p = start + (target - start) * (t * t);
    if (t > kBounceStart) {
      float u = (t - kBounceStart) / (1 - kBounceStart);
      p.y += (1 - u) * std::sin(u * std::numbers::pi_v<float>) * distance * kBounceHeight;
    }
    s->SetPosition(p);
  });
  if (SceneObject* s = stone.get()) s->SetPosition(target);
  _tombstoneDropRoutine.Reset();
}

// Stops a wait that is already running, so a new call starts the delay afresh and one hide routine
// exists at a time.
void UnitDeathDisplay::HideDeadVisualAfterDelay(float delay) {
  StopHideRoutine();
  _hideDeadVisualRoutine = _unit.StartRoutine(CoHideDeadVisual(delay));
}

void UnitDeathDisplay::StopHideRoutine() {
  if (_hideDeadVisualRoutine) _unit.StopRoutine(_hideDeadVisualRoutine);
  _hideDeadVisualRoutine.Reset();
}

// The delay runs in real time, but the fade runs on the game clock. The handle is kept until the
// fade is over.
Routine UnitDeathDisplay::CoHideDeadVisual(float delay) {
  co_await RealSeconds(delay);
  // The unit may have been revived during the delay. A visual root is required here because hiding
  // the unit's own object instead would switch off the whole unit.
  if (!_unit.IsDead() || !_unit.cfg().death.hideVisualWhenDead || !_unit.visualRoot()) {
    _hideDeadVisualRoutine.Reset();
    co_return;
  }
  if (_deadPrefabInstance) co_await CoFadeOutTombstone(_unit.settings.tombstoneFadeOutDuration);
  _hideDeadVisualRoutine.Reset();
  // A unit revived during the fade stays visible.
  if (!_unit.IsDead()) co_return;
  if (SceneObject* root = _unit.visualRoot()) root->SetActive(false);
  DestroyDeadPrefabInstance();
}

// A duration of 0 or less skips the fade, and the caller removes the stone at once.
Routine UnitDeathDisplay::CoFadeOutTombstone(float fadeDuration) {
  SceneObject* stone = _deadPrefabInstance.get();
  if (!stone || fadeDuration <= 0) co_return;
  std::vector<Ref<SpriteRenderer>> renderers;
  std::vector<Color> colors;
  for (SpriteRenderer* renderer : stone->GetComponentsInChildren<SpriteRenderer>(false)) {
    if (!renderer->enabled()) continue;
    renderers.emplace_back(renderer);
    colors.push_back(renderer->color);
  }
  if (renderers.empty()) co_return;
  Ref<SceneObject> alive = stone;
  // The two lists are captured by reference: they live in this routine's frame, which outlasts the
  // tween it waits for. Each renderer is a Ref, as it may be destroyed midway.
  co_await Tween(fadeDuration, Clock::Game, [&renderers, &colors, alive](float t) {
    if (!alive) return;
    for (size_t i = 0; i < renderers.size(); ++i)
      if (SpriteRenderer* r = renderers[i].get()) r->color = colors[i].WithAlpha(1 - t);
  });
}

// Also works on a unit that never died: the saved sprite is then null and the renderer keeps its
// own.
void UnitDeathDisplay::RestoreAliveVisualState() {
  SpriteRenderer* target = ResolveDeadVisualSpriteRenderer();
  Animator* animator = ResolveDeadVisualAnimator();
  SceneObject& root = VisualRootOrSelf();
  if (!root.activeSelf()) root.SetActive(true);
  if (target) {
    target->SetEnabled(true);
    if (_aliveSpriteBeforeDeath) target->SetSprite(_aliveSpriteBeforeDeath);
  }
  // Turns on every renderer under the root, not just those that DropTombstone switched off.
  for (SpriteRenderer* renderer : root.GetComponentsInChildren<SpriteRenderer>(true))
    renderer->SetEnabled(true);
  if (UnitVisualController* visual = _unit.visualController.get()) visual->SetEnabled(true);
  DestroyDeadPrefabInstance();

  // A unit that never died keeps its animator as it is.
  if (_hasStoredAliveVisualState && animator) {
    animator->SetEnabled(_animatorWasEnabledBeforeDeath);
    if (_aliveAnimatorControllerBeforeDeath) animator->SetController(_aliveAnimatorControllerBeforeDeath);
    if (animator->enabled()) {
      animator->Rebind();
      animator->Update(0);
    }
  }
  if (UnitVisualController* visual = _unit.visualController.get()) visual->SetLevel(_unit.level(), false);
}

// Does nothing without a stone, so it can be called repeatedly. The drop is stopped first, so that
// no routine goes on moving a stone that is being destroyed.
void UnitDeathDisplay::DestroyDeadPrefabInstance() {
  SceneObject* stone = _deadPrefabInstance.get();
  if (!stone) return;
  if (_tombstoneDropRoutine) _unit.StopRoutine(_tombstoneDropRoutine);
  _tombstoneDropRoutine.Reset();
  Destroy(*stone);
  _deadPrefabInstance.Reset();
}

}  // namespace keg
