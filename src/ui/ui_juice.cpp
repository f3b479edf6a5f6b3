/*
 * PopScale is a pure curve in three phases; CoPop feeds it the tween's progress, writes the scale
 * and ends on exactly 1. The show/hide component activates its target, hands a rectangle to the
 * juice and switches the other panels off a frame later. Its animated close holds _isBusy until
 * FinishClose, which the close routine and OnDisable share.
 */
#include "ui/ui_juice.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

// Where the pop's three phases meet, as fractions of its time.
constexpr float kOverEnd = 0.65f;
constexpr float kUnderEnd = 0.85f;

}  // namespace

float UIJuice::EaseOutBack(float x) {
  return keg::EaseOutBack(x);
}

float UIJuice::EaseOutCubic(float x) {
  return keg::EaseOutCubic(x);
}

float UIJuice::ScaleAt(float u) const {
  return PopScale(u, startScale, overScale, underScale);
}

// Each phase starts from the scale the one before it ends on, so the curve does not jump. With
// scales 0.9, 1.05 and 0.98 it starts at 0.9, is at 1.05 when u is 0.65, at 0.98 when u is 0.85,
// and at 1 when u is 1.
float UIJuice::PopScale(float u, float startScale, float overScale, float underScale) {
  u = Clamp01(u);
  if (u < kOverEnd) {
    // The back curve is cut at 1: the scale reaches overScale early and holds it to the phase's end.
    float p = u / kOverEnd;
    return startScale + (overScale - startScale) * Clamp01(EaseOutBack(p));
  }
  if (u < kUnderEnd) {
    // Progress within this phase alone: u = 0.75 gives (0.75 - 0.65) / (0.85 - 0.65) = 0.5.
    float p = (u - kOverEnd) / (kUnderEnd - kOverEnd);
    return overScale + (underScale - overScale) * Clamp01(EaseOutCubic(p));
  }
  float p = (u - kUnderEnd) / (1 - kUnderEnd);
  return underScale + (1 - underScale) * Clamp01(EaseOutCubic(p));
}

void UIJuice::Pop(RectTransform* rt) {
  if (!rt) return;
  StopRoutine(_co);
  _co = StartRoutine(CoPop(rt));
}

Routine PopOpened(Ref<UIJuice> juice, Ref<RectTransform> target, bool waitOneFrame) {
  if (waitOneFrame) co_await NextFrame();
  // Tested after the wait, since either object may have been destroyed during that frame.
  if (!juice || !target) co_return;
  target->object().SetLocalScale(1);
  juice->Pop(target.get());
}

Routine UIJuice::CoPop(Ref<RectTransform> rt) {
  co_await Tween(std::max(popTime, kMinPopTime), Clock::Real, [this, rt](float u) {
    if (rt) rt->object().SetLocalScale(ScaleAt(u));
  });
  if (rt) rt->object().SetLocalScale(1);
  _co.Reset();
}

void UIShowHideWithJuice::Toggle() {
  if (!target || _isBusy) return;
  if (target->activeSelf())
    Close();
  else
    Open();
}

void UIShowHideWithJuice::Open() {
  if (!target || _isBusy) return;
  target->SetActive(true);
  target->SetLocalScale(1);
  if (popOnOpen && juice) {
    if (RectTransform* rt = PopRect()) {
      rt->object().SetLocalScale(1);
      juice->Pop(rt);
    }
  }
  StartRoutine(CoCloseOthers());
}

void UIShowHideWithJuice::Close() {
  if (!target || _isBusy) return;
  if (animateClose) {
    StartRoutine(CoClose());
    return;
  }
  target->SetActive(false);
}

RectTransform* UIShowHideWithJuice::PopRect() const {
  if (popTarget) return popTarget.get();
  return target ? target->GetComponent<RectTransform>() : nullptr;
}

Routine UIShowHideWithJuice::CoCloseOthers() {
  co_await NextFrame();
  for (const Ref<SceneObject>& other : closeOnOpenTargets)
    if (other) other->SetActive(false);
}

Routine UIShowHideWithJuice::CoClose() {
  _isBusy = true;
  Ref<RectTransform> rt = PopRect();
  if (rt) {
    // The shrink starts from the scale the panel has now, not from an assumed 1. From 1 to a
    // closeScale of 0.9, halfway is 0.95.
    Vec3 from = rt->object().localScale();
    Vec3 to = Vec3(closeScale);
    co_await Tween(closeDuration, Clock::Real, [rt, from, to](float u) {
      if (rt) rt->object().SetLocalScale(from + (to - from) * u);
    });
  }
  FinishClose();
}

void UIShowHideWithJuice::FinishClose() {
  if (RectTransform* rt = PopRect()) rt->object().SetLocalScale(1);
  // Cleared before the target is deactivated: when this component sits on or under the target,
  // that can run OnDisable, which would call FinishClose again if the flag were still set.
  _isBusy = false;
  if (target) target->SetActive(false);
}

void UIShowHideWithJuice::OnDisable() {
  // Deactivation ends the close routine mid-way; left busy, the panel would ignore every later
  // Open, Close and Toggle. Finish the close at once instead.
  if (_isBusy) FinishClose();
}

}  // namespace keg
