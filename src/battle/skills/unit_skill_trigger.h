// UnitSkillTrigger: the run-time skills of one unit. The stats ask it for the attack bonuses its
// skills give at each damage computation, and tell it when the unit's fusion level changes.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class UnitSkillTrigger : public Component {
 public:
  // Fractions added to the unit's attack; 0 while no such skill is active.
  virtual float GetAttackPowerBoostBelowHpPct(float /*hpRatio*/) const { return 0; }
  virtual float GetWaveScalingPowerPct() const { return 0; }
  virtual float GetPlacedUnitCountAttackPowerBuffPct() const { return 0; }
  virtual float GetPointBasedAttackPowerBuffPct() const { return 0; }

  // Skills whose level follows the unit take its new fusion level.
  virtual void SyncSkillLevelsFromUnitLevel() {}
};

}  // namespace keg
