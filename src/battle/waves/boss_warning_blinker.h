// BossWarningBlinker: the warning that blinks while a boss or mid-boss wave runs. The spawner
// switches it on at the wave start and before the bosses come, and off when the wave ends.
// It blinks in real time, so a paused game keeps blinking. Switching it on toggles at once, which
// hides the object just shown: the warning first appears one interval later.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class SceneObject;

class BossWarningBlinker : public Component {
 public:
  static constexpr int kMaxParentChain = 50;

  // Must be another object than the blinker's own, which a blink would switch off with its routine.
  Ref<SceneObject> warningGO;
  float interval = 0.25f;  // real seconds between toggles
  bool startOff = true;
  bool forceEnableParents = false;

  void SetActiveBlink(bool on);
  bool blinking() const { return _blink.running(); }
  // Activates the transform and its inactive ancestors, at most kMaxParentChain of them.
  static void ForceEnableParentChain(SceneObject* from);

 protected:
  void Awake() override;

 private:
  Routine CoBlink();

  RoutineHandle _blink;
};

}  // namespace keg
