// UnitSkillTrigger: the run-time skills of one unit, beside its Unit, UnitStats and UnitAttack.
//
// It keeps one RuntimeSkillState per skill from four sources: the unit's own list (rebuilt at
// every Bind), kill-reward unlocks (UnlockSkill), definition synergies (AddSynergySkill) and
// external sources held by keys (AddExternalSkill). Skills with levels that need no kill reward
// take the unit's fusion level. Every change of the states ends in RebuildAllTeamAuraBuffs, which
// turns the army's team attack and team max-HP skills into every unit's team-aura buff.
//
// The acting half (unit_skill_effects.cpp) runs the skills at their moments:
//   on hit     OnHitEnemy, from attacks and shots (skill clones run none)
//   on kill    OnKillEnemy, when a hit took the enemy from above 0 to 0
//   hurt       TryEmergencyHealBeforeIncomingDamage, OnOwnerDamaged, OnOwnerHealed
//   attacking  the speed, damage and heal multipliers and TryGetExtraProjectileAttack
//   stats      the four attack percentages UnitStats adds up
// and makes the translucent skill clones, which end with the combat that made them.
//
// A skill's level is stepped as base + perLevel x max(0, level - 1); chances succeed when a draw
// in 0..1 is at most the chance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/skills/runtime_skill_state.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class ChainLightningSkillHandler;
class Enemy;
class SceneObject;
class Unit;
struct UnitDef;
struct UnitSkillDef;

class UnitSkillTrigger : public Component {
 public:
  // Settings, authored per unit template.
  Ref<Unit> owner;
  // When it holds a skill, it replaces the catalogue row's list.
  std::vector<const UnitSkillDef*> overrideSkills;
  // Whose direct children are the placed units; the object named "Unitcontainer" when empty.
  Ref<SceneObject> unitContainer;
  // Taken from the same object at Bind; a unit without one has no chain lightning.
  Ref<ChainLightningSkillHandler> chainLightningHandler;

  // Run-time state.
  std::vector<RuntimeSkillState> runtimeSkills;
  uint32_t aoeEnemyLayer = 0;  // the owner's aoe.aoeEnemyLayer, copied at Bind
  int attackBuffKillStacks = 0;
  int summonedWaveIndex = 0;
  std::vector<Ref<Unit>> activeSkillClones;
  const UnitDef* boundUnitDef = nullptr;

  // Binding, phases and the board.
  virtual void Bind(Unit& unit, const UnitDef* unitDef);
  virtual void SyncSkillLevelsFromUnitLevel();
  static void RebuildAllTeamAuraBuffs();
  virtual void OnCombatEnter();
  virtual void OnCombatExit();

  // Kill-reward unlocks and levels.
  bool IsSkillUnlocked(const UnitSkillDef* def) const;
  void UnlockSkill(const UnitSkillDef* def);
  int GetSkillLevel(const UnitSkillDef* def) const;
  int SkillCount() const { return static_cast<int>(runtimeSkills.size()); }
  const UnitSkillDef* GetSkillDef(int index) const;
  bool IsSkillUnlocked(int index) const;
  void UnlockSkillByIndex(int index);
  bool HasSkill(const UnitSkillDef* def) const;
  bool HasAnyLockedRewardSkill() const;
  void GetLockedRewardSkills(std::vector<const UnitSkillDef*>& resultBuffer) const;
  void GetRewardSelectableSkills(std::vector<const UnitSkillDef*>& resultBuffer) const;
  int GetUnlockedSkillCount() const;

  // Synergy and external skills.
  void ClearSynergySkills();
  void AddSynergySkill(const UnitSkillDef* def, int level, std::string_view sourceSynergyId);
  void AddExternalSkill(const UnitSkillDef* def, std::string_view externalSourceKey);
  void RemoveExternalSkill(const UnitSkillDef* def, std::string_view externalSourceKey);
  void RemoveExternalSkillsBySourcePrefix(std::string_view prefix);

  // Team auras: the sums over this unit's unlocked team skills.
  float GetLocalTeamAttackPowerBuffPct() const;
  float GetTeamAttackPowerBuffPct() const { return GetLocalTeamAttackPowerBuffPct(); }
  float GetLocalTeamMaxHpBuffPct() const;

  // Live values.
  int GetCurrentWaveIndex() const;
  int GetElapsedWaveCountSinceSummon() const;
  // Active, living direct children of the unit container, the owner included.
  int GetPlacedUnitCount();
  int GetCurrentPointFromSlotMachineFlow() const;
  int GetOwnerLevelForAutoSkill() const;

  // Texts, with live numbers where the effect has them.
  int GetDisplaySkillLevel(const UnitSkillDef* def) const;
  int GetDisplaySkillLevelForRegisteredSkill(const UnitSkillDef* def) const {
    return GetDisplaySkillLevel(def);
  }
  std::string GetRewardTitle(const UnitSkillDef* def) const;
  std::string GetRewardIcon(const UnitSkillDef* def) const;
  std::string GetRewardDescription(const UnitSkillDef* def);
  std::string GetRegisteredSkillDescriptionText(const UnitSkillDef* def);
  std::string GetRegisteredUnitDefSkillsDescriptionText();
  std::string GetUnlockedSkillsDescriptionText();

  // The acting half: effects at their moments (unit_skill_effects.cpp).
  virtual void OnHitEnemy(Enemy& target, int damage);
  virtual void OnKillEnemy(Enemy& target);
  bool CanActivateEffect(const UnitSkillDef& def) const;
  void ExecuteEffect(const UnitSkillDef& def, Enemy& target, int damage, int skillLevel);
  // Asked before a hit lands: a lethal hit on an armed emergency heal heals first.
  virtual bool TryEmergencyHealBeforeIncomingDamage(int incomingDamage);
  virtual void OnOwnerDamaged(int hpBefore, int hpAfter);
  virtual void OnOwnerHealed(int hpBefore, int hpAfter);

  // Multipliers the attack asks for; 1 without a skill. The random one is rolled at every call.
  virtual float GetAttackDamageMultiplier() const;
  virtual float GetRandomAttackDamageMultiplier();
  virtual bool TryGetExtraProjectileAttack(int& extraProjectileCount, float& spreadAngleDeg);
  virtual float GetAttackSpeedMultiplier() const;
  virtual float GetHealAmountMultiplier() const;
  // A fraction 0..1 named as a reduction of incoming damage; nothing in the battle applies it.
  float GetDamageReductionMultiplier() const;
  float GetPointGainMultiplier() const;
  // Fractions UnitStats adds to the unit's attack.
  virtual float GetAttackPowerBoostBelowHpPct(float hpRatio) const;
  virtual float GetWaveScalingPowerPct() const;
  virtual float GetPlacedUnitCountAttackPowerBuffPct() const;
  virtual float GetPointBasedAttackPowerBuffPct() const;
  float GetOwnerHpRatio() const;

  void DespawnAllSkillClones();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BuildRuntimeSkills();
  RuntimeSkillState* FindState(const UnitSkillDef* def);
  const RuntimeSkillState* FindState(const UnitSkillDef* def) const;
  SceneObject* UnitContainer() const;
  int CountedUnits(bool includeSelf, int maxCount) const;
  std::string LiveDescription(const UnitSkillDef& def, int level);

  // Effects (unit_skill_effects.cpp).
  void DealSkillDamageWithPopup(Enemy& target, int amount, float popupDelay, bool isCrit);
  void ApplySelfHeal(int amount);
  void AddPoint(int amount);
  std::vector<Ref<Enemy>> AreaSearch(Vec3 at, float radius) const;
  void ApplyEmergencyHealBelowHp(const UnitSkillDef& def, int level, int maxHp);
  void FireEmergencyHeal(RuntimeSkillState& state, float rearmLevel);
  void TrySpawnSkillClones(const UnitSkillDef& def, int level);
  Unit* SpawnOneSkillClone(float statMultiplier, float alpha, float scale, Vec2 offsetRange, int index);
  Vec3 GetSkillCloneSpawnPosition(int index, Vec2 range) const;
  void CleanupDestroyedSkillClones();
  void DestroySkillClones();
  Routine DespawnSkillCloneAtWave(Ref<Unit> clone, int despawnWave);
};

}  // namespace keg
