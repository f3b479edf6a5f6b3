/*
 * Turns a level into a look by picking a stage and multiplying its values onto a base pose
 * captured once. Setters store their value first and then run the whole of ApplyVisual, so level,
 * extra scale and extra alpha combine the same way in whatever order they arrive. Nothing is
 * accumulated on the scene objects, which makes repeated calls harmless to the result.
 */
#include "battle/feedback/unit_visual_controller.h"

#include <algorithm>

#include "battle/units/unit.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace keg {

// With stages 1-3 and 3-5, level 3 matches both and the second wins, as its minimum is higher. On
// equal minimums the earlier entry stays. Level 9 matches neither and gets the last entry in the
// list, whatever its range. Only an empty list gives nullptr.
const UnitVisualData::Stage* UnitVisualData::GetStage(int level) const {
  if (stages.empty()) return nullptr;
  const Stage* chosen = nullptr;
  for (const Stage& stage : stages) {
    int lo = std::max(1, stage.minLevel);
    int hi = std::max(lo, stage.maxLevel);
    if (level < lo || level > hi) continue;
    if (!chosen || std::max(1, chosen->minLevel) < lo) chosen = &stage;
  }
  return chosen ? chosen : &stages.back();
}

void UnitVisualController::ResolveTargets() {
  if (!visualRoot) visualRoot = &object();
  if (!targetRenderer) targetRenderer = object().GetComponentInChildren<SpriteRenderer>(true);
  if (!targetAnimator) targetAnimator = object().GetComponentInChildren<Animator>(true);
}

void UnitVisualController::Awake() {
  ResolveTargets();
  unitOwner = object().GetComponentInParent<Unit>(true);
  CaptureBasePose();
  ApplyVisual(level, false);
}

void UnitVisualController::OnEnable() {
  ResolveTargets();
  CaptureBasePose();
  ApplyVisual(level, false);
}

// Must run before the first scale is written, or a stage's scale would become part of the base and
// be multiplied in twice. The HP bar's base is taken only if hpRoot is set by then.
void UnitVisualController::CaptureBasePose() {
  if (_basePoseCached) return;
  const SceneObject* root = visualRoot ? visualRoot.get() : &object();
  _visualBaseLocalScale = root->localScale();
  _visualBaseLocalPosition = root->localPosition();
  if (const SceneObject* hp = hpRoot.get()) {
    _hpBaseLocalScale = hp->localScale();
    _hpBaseLocalPosition = hp->localPosition();
  }
  _basePoseCached = true;
}

void UnitVisualController::SetLevel(int newLevel, bool playVfx) {
  level = std::max(1, newLevel);
  ApplyVisual(level, playVfx);
}

void UnitVisualController::SetExtraVisualScale(float scale) {
  // The floor of 0.01 keeps the root from collapsing to zero or being mirrored by a negative
  // scale.
  _extraVisualScale = std::max(0.01f, scale);
  ApplyVisual(level, false);
}

void UnitVisualController::SetExtraAlpha(float alpha) {
  _extraAlpha = std::clamp(alpha, 0.0f, 1.0f);
  ApplyVisual(level, false);
}

void UnitVisualController::ApplyVisual(int applyLevel, bool /*playVfx*/) {
  // The caller's new level, scale or alpha is already stored, so it shows at the next ApplyVisual
  // that finds the unit alive.
  if (const Unit* owner = unitOwner.get(); owner && owner->IsDead()) return;
  if (!visualData) {
    LogWarning("[" + object().name() + "] UnitVisualData is null.");
    return;
  }
  const UnitVisualData::Stage* stage = visualData->GetStage(applyLevel);
  if (!stage) {
    LogWarning(Format("[{0}] Visual stage not found for level {1}.", object().name(), applyLevel));
    return;
  }
  SpriteRenderer* renderer = targetRenderer.get();
  if (renderer && !stage->sprite.empty()) renderer->SetSprite(stage->sprite);
  if (Animator* animator = targetAnimator.get();
      animator && stage->animatorController && animator->controller() != stage->animatorController)
    animator->SetController(stage->animatorController);

  CaptureBasePose();
  SceneObject* root = visualRoot ? visualRoot.get() : &object();
  // Base 2, stage 1.5 and extra 0.5 give 1.5. Starting from the base each time keeps repeated
  // calls from compounding.
  root->SetLocalScale(_visualBaseLocalScale * stage->localScale * _extraVisualScale);
  if (SceneObject* hp = hpRoot.get()) {
    hp->SetLocalScale(_hpBaseLocalScale * stage->hpBarLocalScale);
    hp->SetLocalPosition(_hpBaseLocalPosition + stage->hpBarLocalPositionOffset);
  }
  // Alpha starts from the stage's tint each time: tint 0.8 with extra 0.5 draws at 0.4.
  if (renderer) renderer->color = stage->tint.WithAlpha(stage->tint.a * _extraAlpha);
  if (SceneObject* effect = effect2_0.get(); effect && effect->activeSelf() != (applyLevel == 2))
    effect->SetActive(applyLevel == 2);
}

}  // namespace keg
