// SlotMachineShaker: lifts the slot machine's frame, shakes it sideways with a fading amplitude and
// lets it settle, on real time. A new Play restarts from the rest pose; StopAndReset ends in it.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class RectTransform;

class SlotMachineShaker : public Component {
 public:
  using Curve = std::function<float(float)>;
  // A two-key curve with flat ends: start + (end - start) * (3u^2 - 2u^3).
  static Curve EaseInOutCurve(float start, float end);

  Ref<RectTransform> target;  // empty: the shaker's own rectangle
  float liftY = 22;
  float popScale = 1.06f;
  float liftDuration = 0.08f;
  float returnDuration = 0.12f;
  float duration = 0.6f;
  float strength = 18;
  float frequency = 28;  // radians a second
  Curve damper = EaseInOutCurve(1, 0);
  Curve liftCurve = EaseInOutCurve(0, 1);
  Curve returnCurve = EaseInOutCurve(0, 1);

  void Play();
  void StopAndReset();
  bool playing() const { return _co.running(); }
  Vec2 basePos() const { return _basePos; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void TakeRestPose();
  void ApplyRestPose();
  Routine CoShake();

  RoutineHandle _co;
  Vec2 _basePos{0, 0};
  Vec3 _baseScale{1, 1, 1};
};

}  // namespace keg
