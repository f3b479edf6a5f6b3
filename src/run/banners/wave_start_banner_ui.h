// WaveStartBannerUI: the banner that slides up with "웨이브 n" when a wave starts, and the separate
// clear banner when a cleared wave reopens the shop. Each enters from below, punches twice, stays
// briefly and leaves upwards fading, on real time. Either call interrupts whichever is showing.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
class Label;
class RectTransform;
class SceneObject;

class WaveStartBannerUI : public Component {
 public:
  static inline Ref<WaveStartBannerUI> I;

  Ref<SceneObject> root;
  Ref<RectTransform> bannerRoot;
  Ref<CanvasGroup> canvasGroup;
  Ref<Label> waveText;
  Ref<SceneObject> clearRoot;
  Ref<RectTransform> clearBannerRoot;
  Ref<CanvasGroup> clearCanvasGroup;
  float startY = -180, showY = 0;
  float clearStartY = -180, clearShowY = 120;
  float enterDuration = 0.18f, stayDuration = 0.4f, exitDuration = 0.15f;
  float startScale = 0.94f;
  float punchScale = 1.12f, punchDuration = 0.18f;
  int punchCount = 2;

  void Play(int waveNumber);
  void PlayClear();
  bool playing() const { return _playCo.running(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Banner {
    Ref<SceneObject> root;
    Ref<RectTransform> rect;
    Ref<CanvasGroup> group;
    float x = 0, startY = 0, showY = 0;
  };
  void HideBoth();
  Routine CoPlay(Banner banner);

  RoutineHandle _playCo;
  Vec2 _basePos{0, 0};
};

}  // namespace keg
