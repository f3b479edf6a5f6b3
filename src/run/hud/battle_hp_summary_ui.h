// BattleHpSummaryUI: the summed HP of the army and of the enemies, each as "cur / max" and a bar.
// A side's maximum is the largest total seen since the component was enabled, so the bars show
// what is left of the strongest the field has been.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace keg {

class Label;
class SceneObject;
class Slider;

class BattleHpSummaryUI : public Component {
 public:
  Ref<SceneObject> allyUnitsRoot, enemyUnitsRoot;
  Ref<Slider> allyHpSlider, enemyHpSlider;
  Ref<Label> allyHpText, enemyHpText;
  bool updateEveryFrame = true;
  float updateInterval = 0.1f;  // game seconds when not every frame; at least 0.02

  void RefreshNow();
  void ResetObservedMaxHp();
  int64_t allyObservedMaxHpSum() const { return _allyMax; }
  int64_t enemyObservedMaxHpSum() const { return _enemyMax; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  double _nextUpdateTime = 0;
  int64_t _allyMax = 0, _enemyMax = 0;
};

}  // namespace keg
