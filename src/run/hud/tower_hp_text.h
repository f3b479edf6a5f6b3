// The tower's HP as "12 / 20", refreshed every updateInterval seconds of real time (every frame at
// 0 or less); "" without a run controller. The scene may use either of the two names: they are
// the same label.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class Label;

class TowerHpTextBinder : public Component {
 public:
  Ref<Label> text;  // the label on its own object when unset
  float updateInterval = 0.1f;

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float _t = 0;
};

class TowerHpTextUIBinder : public TowerHpTextBinder {};

}  // namespace keg
