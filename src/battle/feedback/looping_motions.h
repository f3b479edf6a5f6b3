// Small motions for effects and markers: a pulsing glow, a gentle bob, and a timed removal.
//
//   GlowPulse        scale breathes up to 1 + scaleAmount, alpha between minAlpha and maxAlpha
//   GentleBob        drifts round its start on two slow sines (each object out of step with the
//                    others by a random seed), and breathes its scale a little
//   AutoDestroyAfter removes its object `life` seconds after each enable
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class SpriteRenderer;

class GlowPulse : public Component {
 public:
  Vec3 baseScale{1, 1, 1};
  float scaleAmount = 0.12f;
  float scaleSpeed = 6;
  Ref<SpriteRenderer> sr;
  float minAlpha = 0.55f;
  float maxAlpha = 1;
  float alphaSpeed = 6;

 protected:
  void Awake() override;
  void Update() override;
};

class GentleBob : public Component {
 public:
  Vec2 amplitude{2, 3};
  Vec2 speed{0.18f, 0.12f};
  bool useScale = true;
  float scaleAmp = 0.01f;
  float scaleSpeed = 0.08f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Vec3 _startPos{0, 0, 0};
  Vec3 _startScale{1, 1, 1};
  float _seed = 0;
};

class AutoDestroyAfter : public Component {
 public:
  float life = 0.12f;

 protected:
  void OnEnable() override;
};

}  // namespace keg
