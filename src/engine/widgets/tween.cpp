/*
 * Drives timed animation: a coroutine turns elapsed clock time into a fraction for a callback, and
 * the easing functions reshape such a fraction.
 */
#include "engine/widgets/tween.h"

#include "engine/core/math.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

double Now(Clock clock) {
  const FrameClock& c = Time();
  return clock == Clock::Real ? c.unscaledTime : c.time;
}

}  // namespace

Routine Tween(float seconds, Clock clock, std::function<void(float)> fn) {
  if (seconds <= 0) {
    fn(1);
    co_return;
  }
  double start = Now(clock);
  fn(0);
  for (;;) {
    co_await NextFrame();
    // Subtracted as doubles before narrowing, so a long-running clock keeps its precision. The
    // clamp makes a late last frame land on exactly 1.
    float t = Clamp01(float((Now(clock) - start) / seconds));
    fn(t);
    if (t >= 1) co_return;
  }
}

float EaseOutCubic(float t) {
  t = Clamp01(t);
  float u = 1 - t;
  return 1 - u * u * u;
}

float EaseOutQuart(float t) {
  t = Clamp01(t);
  float u = 1 - t;
  return 1 - u * u * u * u;
}

float EaseInCubic(float t) {
  t = Clamp01(t);
  return t * t * t;
}

float EaseInOut(float t) {
  t = Clamp01(t);
  // The halves meet at 0.5; 0.25 gives 0.0625 and 0.75 gives 0.9375.
  return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
}

float EaseOutBack(float t, float overshoot) {
  t = Clamp01(t);
  if (t >= 1) return 1;
  float c3 = overshoot + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + overshoot * u * u;
}

float TwoKeyCurve(float t, float t1, float v1) {
  t = Clamp01(t);
  // Keeps both divisions below away from zero. With t1 = 0.5 and v1 = 1.2, t = 0.25 gives 0.6 and
  // t = 0.75 gives 1.1.
  t1 = std::clamp(t1, 0.001f, 0.999f);
  if (t <= t1) return v1 * EaseInOut(t / t1);
  return LerpF(v1, 1, EaseInOut((t - t1) / (1 - t1)));
}

}  // namespace keg
