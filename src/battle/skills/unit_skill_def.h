// UnitSkillDef: one authored unit skill. It names the skill, says how it unlocks and levels, which
// effect it has, when that effect may fire, and carries a parameter block per effect of which only
// the block of `effectType` is read. It holds no state: every answer is computed from the authored
// fields and a skill level.
//
//   const UnitSkillDef& skill = ...;
//   int level = skill.ClampSkillLevel(stateLevel);
//   std::string title = skill.GetDisplayTitle(level, true);      // "연쇄 번개 Lv.2"
//   std::string text = skill.GetRewardDescription(level);        // placeholders filled at that level
//
// Skills are read from data/skills.json (skill_database.h).
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "battle/skills/skill_effect_blocks.h"
#include "engine/core/format.h"
#include "engine/core/records.h"

namespace keg {

// Which trigger group a value falls in is the definition's own classification: IsOnHitEffect and
// its sisters. CloneSelfOnAttack is an on-hit effect despite its name.
enum class SkillEffectType {
  None = 0,
  BonusDamageOnHit = 1,
  SplashDamageOnHit = 2,
  HealSelfOnHit = 3,
  StunOnHit = 4,
  SlowOnHit = 5,
  ExecuteOnHit = 6,
  LifeStealOnHit = 7,
  CriticalDoubleDamageOnHit = 8,
  ChainLightningOnHit = 9,
  HealSelfOnKill = 10,
  GainGoldOnKill = 11,
  GainPointOnKill = 12,
  ExplodeOnKill = 13,
  AttackPowerBuffOnKill = 14,
  AttackSpeedBoostBelowHp = 15,
  HealAmountBoost = 16,
  DamageReductionBelowHp = 17,
  PointGainMultiplier = 18,
  AttackPowerBoostBelowHp = 19,
  TeamAttackPowerBuff = 20,
  TeamMaxHpBuff = 21,
  RandomAttackPowerOnAttack = 22,
  ExtraProjectileOnAttack = 23,
  WaveScalingPower = 24,
  TeamHealOnKill = 25,
  PlacedUnitCountAttackPower = 26,
  PointBasedAttackPower = 27,
  Custom = 28,
  EmergencyHealBelowHp = 29,
  CloneSelfOnAttack = 30,
};
BOOST_DESCRIBE_ENUM(SkillEffectType, None, BonusDamageOnHit, SplashDamageOnHit, HealSelfOnHit, StunOnHit,
                    SlowOnHit, ExecuteOnHit, LifeStealOnHit, CriticalDoubleDamageOnHit, ChainLightningOnHit,
                    HealSelfOnKill, GainGoldOnKill, GainPointOnKill, ExplodeOnKill, AttackPowerBuffOnKill,
                    AttackSpeedBoostBelowHp, HealAmountBoost, DamageReductionBelowHp, PointGainMultiplier,
                    AttackPowerBoostBelowHp, TeamAttackPowerBuff, TeamMaxHpBuff, RandomAttackPowerOnAttack,
                    ExtraProjectileOnAttack, WaveScalingPower, TeamHealOnKill, PlacedUnitCountAttackPower,
                    PointBasedAttackPower, Custom, EmergencyHealBelowHp, CloneSelfOnAttack)
KEG_JSON_ENUM_AS_NAME(SkillEffectType)

// The gate tested before an effect fires.
enum class SkillConditionType {
  None = 0,
  ExactLevel = 1,      // the unit's fusion level equals max(1, requiredLevel)
  MinLevel = 2,        // the unit's fusion level is at least max(1, requiredLevel)
  HpBelowPercent = 3,  // the unit's HP fraction is at most hpThreshold, clamped to 0..1
};
BOOST_DESCRIBE_ENUM(SkillConditionType, None, ExactLevel, MinLevel, HpBelowPercent)
KEG_JSON_ENUM_AS_NAME(SkillConditionType)

inline constexpr const char* kDefaultSkillTitle = "고유 스킬";

struct UnitSkillDef {
  using SkillEffectType = keg::SkillEffectType;
  using SkillConditionType = keg::SkillConditionType;

  std::string skillId;
  std::string skillTitle = kDefaultSkillTitle;
  std::string skillDescription;  // composite format, filled by GetRewardDescription
  std::string skillIcon;         // sprite name
  // Locked on its unit until a kill-reward choice unlocks it; off: active from the start.
  bool requireKillRewardUnlock = true;
  // Off together with requireKillRewardUnlock: the unlock is withdrawn at every combat start.
  bool keepUnlockBetweenWaves = true;
  bool useSkillLevel = false;
  int startSkillLevel = 1;
  int maxSkillLevel = 5;
  // Off: once unlocked the skill counts as complete for kill rewards.
  bool allowSkillLevelUpReward = true;
  SkillEffectType effectType = SkillEffectType::None;
  SkillConditionType conditionType = SkillConditionType::None;
  int requiredLevel = 1;
  float hpThreshold = 0.3f;

  BonusDamageOnHitData bonusDamageOnHit;
  SplashDamageOnHitData splashDamageOnHit;
  HealSelfOnHitData healSelfOnHit;
  StunOnHitData stunOnHit;
  SlowOnHitData slowOnHit;
  ExecuteOnHitData executeOnHit;
  LifeStealOnHitData lifeStealOnHit;
  CriticalDoubleDamageOnHitData criticalDoubleDamageOnHit;
  ChainLightningOnHitData chainLightningOnHit;
  HealSelfOnKillData healSelfOnKill;
  GainGoldOnKillData gainGoldOnKill;
  GainPointOnKillData gainPointOnKill;
  ExplodeOnKillData explodeOnKill;
  AttackPowerBuffOnKillData attackPowerBuffOnKill;
  AttackSpeedBoostBelowHpData attackSpeedBoostBelowHp;
  HealAmountBoostData healAmountBoost;
  DamageReductionBelowHpData damageReductionBelowHp;
  PointGainMultiplierData pointGainMultiplier;
  AttackPowerBoostBelowHpData attackPowerBoostBelowHp;
  TeamAttackPowerBuffData teamAttackPowerBuff;
  TeamMaxHpBuffData teamMaxHpBuff;
  RandomAttackPowerOnAttackData randomAttackPowerOnAttack;
  ExtraProjectileOnAttackData extraProjectileOnAttack;
  WaveScalingPowerData waveScalingPower;
  TeamHealOnKillData teamHealOnKill;
  PlacedUnitCountAttackPowerData placedUnitCountAttackPower;
  PointBasedAttackPowerData pointBasedAttackPower;
  EmergencyHealBelowHpData emergencyHealBelowHp;
  CloneSelfOnAttackData cloneSelfOnAttack;

  std::string customEffectKey;  // reserved for Custom skills; nothing reads it

  // Levels. Without useSkillLevel every level query answers 1.
  bool HasSkillLevel() const { return useSkillLevel; }
  int GetMaxSkillLevel() const;
  int GetStartSkillLevel() const;
  int ClampSkillLevel(int level) const;
  bool CanLevelUp(int currentLevel) const;
  // Levelled and active from the start: the skill's level is its unit's fusion level.
  bool FollowsUnitLevel() const { return useSkillLevel && !requireKillRewardUnlock; }
  int ResolveSkillLevel(int unitLevel, int currentSkillLevel) const;

  bool IsOnHitEffect() const;
  bool IsOnKillEffect() const;
  bool IsPassiveEffect() const;
  bool IsOnAttackEffect() const;

  // "고유 스킬" for an empty title; "{title} Lv.{level}" when asked and the skill has levels.
  std::string GetDisplayTitle(int currentLevel, bool showLevelIfPossible) const;
  // The same, with "{unit name} 스킬" for an empty title.
  std::string GetRewardTitle(std::string_view fallbackUnitName, int currentLevel,
                             bool showLevelIfPossible) const;
  const std::string& GetRewardIcon() const { return skillIcon; }

  // The description filled with the effect's numbers at the level, before anything has accrued;
  // the text as authored when it cannot be filled.
  std::string GetRewardDescription(int level) const;
  // The numbers GetRewardDescription fills in, in placeholder order; the skill runtime replaces
  // the accrued ones with live values. Empty for None, Custom and unknown effects.
  std::vector<FormatArg> GetDescriptionArgs(int level) const;
};
BOOST_DESCRIBE_STRUCT(UnitSkillDef, (),
                      (skillId, skillTitle, skillDescription, skillIcon, requireKillRewardUnlock,
                       keepUnlockBetweenWaves, useSkillLevel, startSkillLevel, maxSkillLevel,
                       allowSkillLevelUpReward, effectType, conditionType, requiredLevel, hpThreshold,
                       bonusDamageOnHit, splashDamageOnHit, healSelfOnHit, stunOnHit, slowOnHit, executeOnHit,
                       lifeStealOnHit, criticalDoubleDamageOnHit, chainLightningOnHit, healSelfOnKill,
                       gainGoldOnKill, gainPointOnKill, explodeOnKill, attackPowerBuffOnKill,
                       attackSpeedBoostBelowHp, healAmountBoost, damageReductionBelowHp, pointGainMultiplier,
                       attackPowerBoostBelowHp, teamAttackPowerBuff, teamMaxHpBuff, randomAttackPowerOnAttack,
                       extraProjectileOnAttack, waveScalingPower, teamHealOnKill, placedUnitCountAttackPower,
                       pointBasedAttackPower, emergencyHealBelowHp, cloneSelfOnAttack, customEffectKey))

// Fills a skill text with the given numbers; the text unchanged when that fails.
std::string FillSkillText(const std::string& pattern, const std::vector<FormatArg>& args);

}  // namespace keg
