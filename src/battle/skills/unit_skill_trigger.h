// UnitSkillTrigger: the run-time skills of one unit. The stats ask it for the attack bonuses its
// skills give at each damage computation, and tell it when the unit's fusion level changes; the
// unit tells it about combat and about the HP it loses and gains; the attack module asks it how
// fast, how hard and how many shots, and tells it what each hit did.
//
// Every answer here is the neutral one (no skill active): the skill runtime overrides them.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace keg {

class Enemy;
class Unit;
struct UnitDef;
struct UnitSkillDef;

class UnitSkillTrigger : public Component {
 public:
  // Fractions added to the unit's attack; 0 while no such skill is active.
  virtual float GetAttackPowerBoostBelowHpPct(float /*hpRatio*/) const { return 0; }
  virtual float GetWaveScalingPowerPct() const { return 0; }
  virtual float GetPlacedUnitCountAttackPowerBuffPct() const { return 0; }
  virtual float GetPointBasedAttackPowerBuffPct() const { return 0; }

  // Skills whose level follows the unit take its new fusion level.
  virtual void SyncSkillLevelsFromUnitLevel() {}

  // From the unit: as it wakes, at combat start and end, and around the HP it loses and gains.
  virtual void Bind(Unit& /*owner*/, const UnitDef* /*def*/) {}
  virtual void OnCombatEnter() {}
  virtual void OnCombatExit() {}
  // Asked before a hit lands, so that a skill may heal first.
  virtual void TryEmergencyHealBeforeIncomingDamage(int /*dmg*/) {}
  virtual void OnOwnerDamaged(int /*hpBefore*/, int /*hpAfter*/) {}
  virtual void OnOwnerHealed(int /*hpBefore*/, int /*hpAfter*/) {}

  // From the attack module. Multipliers are 1 without a skill; the random one is rolled anew at
  // every call.
  virtual float GetAttackSpeedMultiplier() const { return 1; }
  virtual float GetAttackDamageMultiplier() const { return 1; }
  virtual float GetRandomAttackDamageMultiplier() { return 1; }
  virtual float GetHealAmountMultiplier() const { return 1; }
  // Extra shots for this attack and their fan in degrees; false when no skill adds any.
  virtual bool TryGetExtraProjectileAttack(int& /*extraProjectileCount*/, float& /*spreadAngleDeg*/) {
    return false;
  }
  // After each hit, with the HP it removed (an explosion reports its full damage), and after a kill.
  virtual void OnHitEnemy(Enemy& /*target*/, int /*damageDealt*/) {}
  virtual void OnKillEnemy(Enemy& /*target*/) {}

  // From the board's synergies. Synergy skills are all withdrawn and granted again at every board
  // change; external skills go by their source key ("TypeSynergyRule:3").
  virtual void AddSynergySkill(const UnitSkillDef& /*skill*/, int /*level*/,
                               const std::string& /*sourceSynergyId*/) {}
  virtual void ClearSynergySkills() {}
  virtual void AddExternalSkill(const UnitSkillDef& /*skill*/, const std::string& /*externalSourceKey*/) {}
  virtual void RemoveExternalSkillsBySourcePrefix(std::string_view /*prefix*/) {}
  // The attack fraction this unit's team attack skills give every placed unit.
  virtual float GetTeamAttackPowerBuffPct() const { return 0; }
};

}  // namespace keg
