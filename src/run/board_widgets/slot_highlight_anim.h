// SlotHighlightAnim: a highlight that breathes: scale, alpha, colour and a vertical bob, each a
// sine wave of its own speed (cycles a second) between two values, on real time by default.
// Stopped, it goes back to the rest values it found when created.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
class Image;
class RectTransform;

class SlotHighlightAnim : public Component {
 public:
  Ref<RectTransform> target;     // its own when unset
  Ref<CanvasGroup> canvasGroup;  // its own, added when missing
  Ref<Image> targetImage;        // its own when unset
  bool playOnEnable = true;
  bool useUnscaledTime = true;
  bool useScale = true;
  float minScale = 0.96f, maxScale = 1.04f, scaleSpeed = 1.8f;
  bool useAlpha = true;
  float minAlpha = 0.65f, maxAlpha = 1, alphaSpeed = 1.6f;
  bool useColorLerp = false;
  Color colorA{1, 1, 1, 1}, colorB{1, 1, 1, 0.85f};
  float colorSpeed = 1.4f;
  bool useFloat = false;
  float floatAmount = 4, floatSpeed = 1.2f;
  bool hideWhenStopped = false;
  float timeOffset = 0;

  bool isPlaying() const { return _isPlaying; }
  void Play();
  void StopOnly() { _isPlaying = false; }
  void StopAndReset();
  void SetPlaying(bool on);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { ResetVisuals(); }
  void Update() override;

 private:
  void ResetVisuals();

  Vec3 _baseScale{1, 1, 1};
  Vec2 _baseAnchoredPos{0, 0};
  Color _baseColor = Color::White();
  bool _isPlaying = false;
};

}  // namespace keg
