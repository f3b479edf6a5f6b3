/*
 * Plays the shake as one coroutine of three phases that write the target's anchored position and
 * local scale frame by frame. All phases build on the stored rest pose, so Play stops a running
 * shake and restores the pose before reading it again.
 */
#include "run/shop/slot_machine_shaker.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// Keeps a phase length of 0 from becoming a division by zero; such a phase still takes one frame.
constexpr float kMinPhase = 0.001f;

}  // namespace

SlotMachineShaker::Curve SlotMachineShaker::EaseInOutCurve(float start, float end) {
  return [start, end](float u) {
    u = Clamp01(u);
    // At u = 0.25 the blend is 0.15625, so a curve from 1 to 0 gives about 0.84.
    return start + (end - start) * (u * u * (3 - 2 * u));
  };
}

void SlotMachineShaker::Awake() {
  if (!target) target = Ref<RectTransform>(GetComponent<RectTransform>());
  TakeRestPose();
}

void SlotMachineShaker::OnEnable() {
  TakeRestPose();
}

void SlotMachineShaker::TakeRestPose() {
  RectTransform* rt = target.get();
  if (!rt) return;
  _basePos = rt->anchoredPosition();
  _baseScale = rt->object().localScale();
}

void SlotMachineShaker::ApplyRestPose() {
  RectTransform* rt = target.get();
  if (!rt) return;
  rt->SetAnchoredPosition(_basePos);
  rt->object().SetLocalScale(_baseScale);
}

void SlotMachineShaker::Play() {
  if (!target) return;
  // An interrupted shake leaves the frame lifted and displaced: that must not become the rest pose.
  if (_co.running()) {
    StopRoutine(_co);
    ApplyRestPose();
  }
  TakeRestPose();
  _co = StartRoutine(CoShake());
}

void SlotMachineShaker::StopAndReset() {
  if (_co.running()) StopRoutine(_co);
  _co.Reset();
  ApplyRestPose();
}

Routine SlotMachineShaker::CoShake() {
  Ref<RectTransform> rt = target;
  auto place = [&](Vec2 pos, Vec3 scale) {
    // The rectangle can go away during a wait; false then ends the routine.
    if (!rt) return false;
    rt->SetAnchoredPosition(pos);
    rt->object().SetLocalScale(scale);
    return true;
  };
  const float lift = std::max(liftDuration, kMinPhase);
  for (float t = 0; t < lift;) {
    co_await NextFrame();
    t += Time().unscaledDeltaTime;
    const float a = liftCurve(Clamp01(t / lift));
    // Only the scale clamps the curve's value, so an overshooting curve lifts past liftY but never
    // grows past popScale.
    if (!place(_basePos + Vec2{0, a * liftY}, _baseScale * (1 + Clamp01(a) * (popScale - 1)))) co_return;
  }
  const float shake = std::max(duration, kMinPhase);
  for (float t = 0; t < shake;) {
    co_await NextFrame();
    t += Time().unscaledDeltaTime;
    const float d = damper(Clamp01(t / shake));
    // The sine runs on the global clock, so a shake may begin at either side; strength 18 and d =
    // 0.5 allow 9 units each way.
    const float x = d * strength * std::sin(static_cast<float>(Time().unscaledTime) * frequency);
    if (!place(_basePos + Vec2{x, liftY}, _baseScale * popScale)) co_return;
  }
  const float settle = std::max(returnDuration, kMinPhase);
  if (!rt) co_return;
  // Starting from the pose actually reached avoids a jump when the damper does not end at 0.
  const Vec2 fromPos = rt->anchoredPosition();
  const Vec3 fromScale = rt->object().localScale();
  for (float r = 0; r < settle;) {
    co_await NextFrame();
    r += Time().unscaledDeltaTime;
    const float q = returnCurve(Clamp01(r / settle));
    if (!place(fromPos + (_basePos - fromPos) * q, fromScale + (_baseScale - fromScale) * q)) co_return;
  }
  // Lands exactly on the rest pose even if returnCurve does not end at 1.
  place(_basePos, _baseScale);
}

}  // namespace keg
