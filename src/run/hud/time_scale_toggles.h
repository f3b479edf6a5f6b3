// The two HUD speed switches. Each sets the game's time scale when it wakes and whenever the
// player flips it; neither watches what else sets the scale (pause, game over, the kill reward
// choice), so the last writer wins.
//
//   TimeScale2xToggle   off: normal speed, on: double speed; tints its button when on. ShowNormalSpeed
//                       puts it back off, silently, where the game itself went back to normal speed
//   TimeScaleButton     on: normal speed, off: game time frozen (the run/freeze switch)
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Image;
class Toggle;

class TimeScale2xToggle : public Component {
 public:
  Ref<Toggle> toggle;      // the toggle on its own object when unset
  Ref<Image> buttonImage;  // the image on its own object when unset
  Color normalColor{1, 1, 1, 1};
  Color activeColor{1.3f, 1.3f, 1.3f, 1};
  float normalScale = 1, fastScale = 2;
  float minScale = 0, maxScale = 3;

  void Apply(bool on);
  // Off without notice, in its normal tint: the time scale is left as it is.
  void ShowNormalSpeed();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class TimeScaleButton : public Component {
 public:
  Ref<Toggle> toggle;
  float onTimeScale = 1, offTimeScale = 0;
  float minTimeScale = 0, maxTimeScale = 3;
  bool debugLog = false;

  void Apply(bool on);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace keg
