// UpgradePo: the in-run attack upgrade panel, which sells an attack bonus per rarity.
#pragma once

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"

namespace keg {

class UpgradePo : public Component {
 public:
  static inline Ref<UpgradePo> I;

  // The attack bonus (a fraction, at least 0) bought for that rarity in this run.
  virtual float GetGradeAtkPct(UnitDef::Rare /*rarity*/) const { return 0; }

 protected:
  void Awake() override { I = Ref<UpgradePo>(this); }
};

}  // namespace keg
