// UpgradeGainText: what one attack grade of the run's UpgradePo gives, on a label: the attack
// bonus now and after the next level ("공격력 +5% → +10%"), or the bonus alone at the top level.
// It follows the grade's level as it rises.
#pragma once

#include <string>

#include "battle/units/unit_def.h"
#include "run/upgrade_po.h"

namespace keg {

class Label;

class UpgradeGainText : public Component {
 public:
  UnitRare rarity = UnitRare::normal;
  Ref<Label> text;  // its own when unset
  std::string format = "공격력 +{0}%";
  std::string nextFormat = "공격력 +{0}% → +{1}%";

  static std::string Describe(const UpgradePo::GradeUpgrade& grade, const std::string& format,
                              const std::string& nextFormat);

 protected:
  void Awake() override;
  void OnEnable() override { _shownLevel = -1; }
  void Update() override;

 private:
  int _shownLevel = -1;
};

}  // namespace keg
