/*
 * Computes each pulse or bob afresh from the clock and a pose stored in Awake, so rounding errors
 * do not pile up over frames. Moving or scaling such an object from elsewhere lasts only until its
 * next Update writes that property again.
 */
#include "battle/feedback/looping_motions.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMaxSeed = 1000;

// Maps a sine from -1..1 to 0..1: t = 0 gives 0.5, so a glow starts halfway through its range.
float Wave01(float t) {
  return Clamp01((std::sin(t) + 1) / 2);
}

}  // namespace

void GlowPulse::Awake() {
  baseScale = object().localScale();
  if (!sr) sr = GetComponent<SpriteRenderer>();
}

void GlowPulse::Update() {
  float t = static_cast<float>(Time().time);
  object().SetLocalScale(baseScale * (1 + scaleAmount * Wave01(t * scaleSpeed)));
  if (SpriteRenderer* renderer = sr.get())
    renderer->color.a = minAlpha + Wave01(t * alphaSpeed) * (maxAlpha - minAlpha);
}

void GentleBob::Awake() {
  _startPos = object().localPosition();
  _startScale = object().localScale();
  _seed = LookRandom().Range(0, kMaxSeed);
}

void GentleBob::Update() {
  float t = static_cast<float>(Time().time) + _seed;
  object().SetLocalPosition(
      _startPos + Vec3(amplitude.x * std::sin(speed.x * t), amplitude.y * std::sin(speed.y * t), 0));
  if (!useScale) return;
  float f = 1 + scaleAmp * std::sin(t * scaleSpeed);
  object().SetLocalScale(Vec3(_startScale.x * f, _startScale.y * f, _startScale.z));
}

void AutoDestroyAfter::OnEnable() {
  Destroy(object(), life);
}

}  // namespace keg
