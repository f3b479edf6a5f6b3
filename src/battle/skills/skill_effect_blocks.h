// The parameter blocks of a skill: one plain record per effect, each with its authored defaults
// and the getters that derive a value at a skill level L.
//
// A pair of base and per-level values steps as base + perLevel * max(0, L - 1): in integers for
// whole-number pairs, in float otherwise. The getters take the level as given; callers clamp it
// with UnitSkillDef::ClampSkillLevel first. Percent fields are fractions (0.2 is 20 %).
#pragma once

#include <algorithm>
#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace keg {

class Random;

// Level 1 gives the base and each level above it adds one step: base 3 and perLevel 1 at level 4
// give 3 + 1 * 3 = 6. Levels of 0 or less also give the base, so a locked skill's level 0 reads
// like level 1 and callers must test the unlock themselves.
inline int SkillStep(int base, int perLevel, int level) {
  return base + perLevel * std::max(0, level - 1);
}
// The level difference is taken in integers and converted afterwards. Both arguments must be float
// to choose this overload cleanly; a mix of int and float would make the call ambiguous.
inline float SkillStep(float base, float perLevel, int level) {
  return base + perLevel * static_cast<float>(std::max(0, level - 1));
}

// Adds nothing by default, since all four damage values start at 0; a skill has to author the flat
// part, the multiplier or both. The two parts are derived separately and combined by the caller.
struct BonusDamageOnHitData {
  int baseFlatBonusDamage = 0;
  int flatBonusDamagePerLevel = 0;
  float baseDamageMultiplier = 0;
  float damageMultiplierPerLevel = 0;
  float popupDelay = 0.07f;

  int GetFlatDamage(int level) const {
    return SkillStep(baseFlatBonusDamage, flatBonusDamagePerLevel, level);
  }
  float GetMultiplier(int level) const {
    return SkillStep(baseDamageMultiplier, damageMultiplierPerLevel, level);
  }
};
// The description lists the members by name for code that walks the struct by reflection. A field
// added to the struct but not here stays invisible to such code, and this holds for each block
// below.
BOOST_DESCRIBE_STRUCT(BonusDamageOnHitData, (),
                      (baseFlatBonusDamage, flatBonusDamagePerLevel, baseDamageMultiplier,
                       damageMultiplierPerLevel, popupDelay))

struct SplashDamageOnHitData {
  // Level 1 gives 0.5 and level 3 gives 0.5 + 0.1 * 2 = 0.7.
  float baseDamageMultiplier = 0.5f;
  float damageMultiplierPerLevel = 0.1f;
  // The radius stays at 1.5 on every level unless radiusPerLevel is authored.
  float baseRadius = 1.5f;
  float radiusPerLevel = 0;
  float popupDelay = 0.07f;

  float GetMultiplier(int level) const {
    return SkillStep(baseDamageMultiplier, damageMultiplierPerLevel, level);
  }
  float GetRadius(int level) const { return SkillStep(baseRadius, radiusPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(SplashDamageOnHitData, (),
                      (baseDamageMultiplier, damageMultiplierPerLevel, baseRadius, radiusPerLevel,
                       popupDelay))

struct HealSelfOnHitData {
  // Both the flat heal and the damage share start at 0, so a block left at its defaults heals
  // nothing.
  int baseFlatHeal = 0;
  int flatHealPerLevel = 0;
  float baseDamageToHealMultiplier = 0;
  float damageToHealMultiplierPerLevel = 0;

  int GetFlatHeal(int level) const { return SkillStep(baseFlatHeal, flatHealPerLevel, level); }
  // The share of the hit's damage turned into heal.
  float GetMultiplier(int level) const {
    return SkillStep(baseDamageToHealMultiplier, damageToHealMultiplierPerLevel, level);
  }
};
BOOST_DESCRIBE_STRUCT(HealSelfOnHitData, (),
                      (baseFlatHeal, flatHealPerLevel, baseDamageToHealMultiplier,
                       damageToHealMultiplierPerLevel))

struct StunOnHitData {
  // Certain at every level by default; a skill that should stun only sometimes must author a lower
  // base.
  float baseChance = 1;
  float chancePerLevel = 0;
  float baseDuration = 1;
  float durationPerLevel = 0;

  // Clamped to 0..1 because steps can overshoot: base 0.8 with 0.1 per level reaches 1.2 at level
  // 5 and is returned as 1.
  float GetChance(int level) const { return Clamp01(SkillStep(baseChance, chancePerLevel, level)); }
  // Not clamped: a negative step shortens the duration with no lower limit here.
  float GetDuration(int level) const { return SkillStep(baseDuration, durationPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(StunOnHitData, (), (baseChance, chancePerLevel, baseDuration, durationPerLevel))

struct SlowOnHitData {
  float baseChance = 1;
  float chancePerLevel = 0;
  // Steps from 0.3 by 0.05, so level 3 gives 0.4.
  float baseSlowPercent = 0.3f;
  float slowPercentPerLevel = 0.05f;
  float baseDuration = 1;
  float durationPerLevel = 0;
  std::string applyEffectPrefab;  // effect template shown on the slowed enemy, by name
  Vec3 effectOffset{0, 0, 0};
  bool attachEffectToEnemy = true;
  float effectAutoDestroy = 1.5f;  // seconds until the effect object is removed

  float GetChance(int level) const { return Clamp01(SkillStep(baseChance, chancePerLevel, level)); }
  // The fraction is held between 0 and 0.95 and so never becomes a full stop. With the defaults
  // the cap is reached at level 14 (0.3 + 0.05 * 13 = 0.95), and higher levels add nothing.
  float GetSlowPercent(int level) const {
    return std::clamp(SkillStep(baseSlowPercent, slowPercentPerLevel, level), 0.0f, 0.95f);
  }
  float GetDuration(int level) const { return SkillStep(baseDuration, durationPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(SlowOnHitData, (),
                      (baseChance, chancePerLevel, baseSlowPercent, slowPercentPerLevel, baseDuration,
                       durationPerLevel, applyEffectPrefab, effectOffset, attachEffectToEnemy,
                       effectAutoDestroy))

struct ExecuteOnHitData {
  // A fraction of HP, not an amount: 0.2 at level 1 and 0.2 + 0.02 * 5 = 0.3 at level 6.
  float baseHpThreshold = 0.2f;
  float hpThresholdPerLevel = 0.02f;
  bool executeOnlyBelowThreshold = true;
  // The fallback damage is 0 at every level until one of this pair is authored.
  int baseFallbackDamage = 0;
  int fallbackDamagePerLevel = 0;
  float popupDelay = 0.07f;

  // The enemy HP fraction at or below which the hit executes.
  float GetThreshold(int level) const {
    // The clamp keeps the result a valid HP fraction whatever the level adds.
    return Clamp01(SkillStep(baseHpThreshold, hpThresholdPerLevel, level));
  }
  int GetFallbackDamage(int level) const {
    return SkillStep(baseFallbackDamage, fallbackDamagePerLevel, level);
  }
};
BOOST_DESCRIBE_STRUCT(ExecuteOnHitData, (),
                      (baseHpThreshold, hpThresholdPerLevel, executeOnlyBelowThreshold, baseFallbackDamage,
                       fallbackDamagePerLevel, popupDelay))

struct LifeStealOnHitData {
  float baseStealPercent = 0.1f;
  float stealPercentPerLevel = 0.02f;

  // Not clamped, so high levels may pass 1. The defaults give 0.1 at level 1 and 0.2 at level 6.
  float GetStealPercent(int level) const { return SkillStep(baseStealPercent, stealPercentPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(LifeStealOnHitData, (), (baseStealPercent, stealPercentPerLevel))

struct CriticalDoubleDamageOnHitData {
  // Level 4 gives 0.25 + 0.05 * 3 = 0.4. The sum reaches 1 at level 16, and the clamp holds it
  // there.
  float baseChance = 0.25f;
  float chancePerLevel = 0.05f;
  float popupDelay = 0.07f;

  float GetChance(int level) const { return Clamp01(SkillStep(baseChance, chancePerLevel, level)); }
};
BOOST_DESCRIBE_STRUCT(CriticalDoubleDamageOnHitData, (), (baseChance, chancePerLevel, popupDelay))

struct ChainLightningOnHitData {
  float baseChance = 1;
  float chancePerLevel = 0;
  // Counts the jumps after the hit enemy: 3 at level 1, 5 at level 3.
  int baseMaxJumps = 3;
  int maxJumpsPerLevel = 1;
  float baseJumpRadius = 2.5f;
  float jumpRadiusPerLevel = 0;
  // A multiplier of 0.5 at level 1 and 0.6 at level 2. No getter here lowers it from jump to jump.
  float baseDamageMultiplier = 0.5f;
  float damageMultiplierPerLevel = 0.1f;
  float popupDelay = 0.05f;
  // The alphas fall from 1 over 0.9 to 0, so the last colour is fully transparent.
  Color startColor{0.75f, 0.95f, 1, 1};
  Color midColor{0.45f, 0.75f, 1, 0.9f};
  Color endColor{0.9f, 0.98f, 1, 0};

  float GetChance(int level) const { return Clamp01(SkillStep(baseChance, chancePerLevel, level)); }
  // Neither the jump count nor the radius below is clamped, so a negative per-level value can
  // bring them to 0 or less.
  int GetMaxJumps(int level) const { return SkillStep(baseMaxJumps, maxJumpsPerLevel, level); }
  float GetJumpRadius(int level) const { return SkillStep(baseJumpRadius, jumpRadiusPerLevel, level); }
  float GetDamageMultiplier(int level) const {
    return SkillStep(baseDamageMultiplier, damageMultiplierPerLevel, level);
  }
};
BOOST_DESCRIBE_STRUCT(ChainLightningOnHitData, (),
                      (baseChance, chancePerLevel, baseMaxJumps, maxJumpsPerLevel, baseJumpRadius,
                       jumpRadiusPerLevel, baseDamageMultiplier, damageMultiplierPerLevel, popupDelay,
                       startColor, midColor, endColor))

struct HealSelfOnKillData {
  // Both values start at 0, so the heal has to be authored.
  int baseFlatHeal = 0;
  int flatHealPerLevel = 0;

  int GetFlatHeal(int level) const { return SkillStep(baseFlatHeal, flatHealPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(HealSelfOnKillData, (), (baseFlatHeal, flatHealPerLevel))

struct GainGoldOnKillData {
  // Gold is a whole number, and so is its step: base 2 with 1 per level gives 4 at level 3.
  int baseGoldAmount = 0;
  int goldAmountPerLevel = 0;

  int GetGoldAmount(int level) const { return SkillStep(baseGoldAmount, goldAmountPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(GainGoldOnKillData, (), (baseGoldAmount, goldAmountPerLevel))

// Per-level lists instead of pairs: a list shorter than the level repeats its last entry, and an
// empty one falls back to the scalar. Neither is clamped.
struct GainPointOnKillData {
  // Used only while chanceByLevel is empty; one entry in that list is enough to replace it at
  // every level. pointAmount stands to its list in the same way.
  float chance = 0.3f;
  std::vector<float> chanceByLevel;
  int pointAmount = 1;
  std::vector<int> pointAmountByLevel;

  float GetChance(int level) const { return ByLevel(chanceByLevel, chance, level); }
  int GetPointAmount(int level) const { return ByLevel(pointAmountByLevel, pointAmount, level); }

 private:
  // Level 1 reads entry 0. With the list {0.3, 0.5}, level 2 gives index 1 and 0.5, level 5 is
  // clamped from index 4 to 1 and also gives 0.5, and level 0 is clamped from -1 to 0 and gives
  // 0.3.
  template <class T>
  static T ByLevel(const std::vector<T>& list, T scalar, int level) {
    // Must come before the clamp: an empty list would make its upper bound -1, below the lower
    // bound 0, and there would be no entry to read.
    if (list.empty()) return scalar;
    int index = std::clamp(level - 1, 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(index)];
  }
};
BOOST_DESCRIBE_STRUCT(GainPointOnKillData, (), (chance, chanceByLevel, pointAmount, pointAmountByLevel))

struct ExplodeOnKillData {
  // 1 at level 1 and 1 + 0.2 * 2 = 1.4 at level 3.
  float baseDamageMultiplier = 1;
  float damageMultiplierPerLevel = 0.2f;
  float baseRadius = 1.5f;
  float radiusPerLevel = 0;
  float popupDelay = 0.07f;
  std::string explodeEffectPrefab;  // effect template of the blast, by name
  Vec3 effectOffset{0, 0, 0};
  bool attachEffectToKilledEnemy = false;
  // Fixed for all levels: a radius that grows through radiusPerLevel does not change this scale.
  float effectScale = 1;
  float effectAutoDestroy = 2;

  float GetMultiplier(int level) const {
    return SkillStep(baseDamageMultiplier, damageMultiplierPerLevel, level);
  }
  float GetRadius(int level) const { return SkillStep(baseRadius, radiusPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(ExplodeOnKillData, (),
                      (baseDamageMultiplier, damageMultiplierPerLevel, baseRadius, radiusPerLevel, popupDelay,
                       explodeEffectPrefab, effectOffset, attachEffectToKilledEnemy, effectScale,
                       effectAutoDestroy))

struct AttackPowerBuffOnKillData {
  float baseEffectPercent = 0.1f;
  float effectPercentPerLevel = 0.02f;
  int maxStacks = 0;  // 0 or less: no cap
  bool resetOnCombatExit = true;

  // Per kill stack.
  float GetEffectPercent(int level) const {
    // Gives the value for one stack only, 0.14 at level 3. maxStacks is not applied here, so the
    // caller has to count and cap the stacks.
    return SkillStep(baseEffectPercent, effectPercentPerLevel, level);
  }
};
BOOST_DESCRIBE_STRUCT(AttackPowerBuffOnKillData, (),
                      (baseEffectPercent, effectPercentPerLevel, maxStacks, resetOnCombatExit))

// The shape shared by the passive percentages that wait for low HP.
struct BelowHpPercentData {
  // The same at every level; only the effect grows. It is read directly, without a getter or a
  // clamp.
  float hpThreshold = 0.3f;
  float baseEffectPercent = 0.2f;
  float effectPercentPerLevel = 0.05f;

  float GetEffectPercent(int level) const {
    // With the defaults, level 5 gives 0.2 + 0.05 * 4 = 0.4. The HP condition is not tested here.
    return SkillStep(baseEffectPercent, effectPercentPerLevel, level);
  }
};
BOOST_DESCRIBE_STRUCT(BelowHpPercentData, (), (hpThreshold, baseEffectPercent, effectPercentPerLevel))

struct AttackSpeedBoostBelowHpData : BelowHpPercentData {};
// The struct adds no members of its own, so its list is empty and the base is named instead;
// through it a reader of the description finds the inherited fields. The other derived blocks do
// the same.
BOOST_DESCRIBE_STRUCT(AttackSpeedBoostBelowHpData, (BelowHpPercentData), ())
struct DamageReductionBelowHpData : BelowHpPercentData {};
BOOST_DESCRIBE_STRUCT(DamageReductionBelowHpData, (BelowHpPercentData), ())
struct AttackPowerBoostBelowHpData : BelowHpPercentData {};
BOOST_DESCRIBE_STRUCT(AttackPowerBoostBelowHpData, (BelowHpPercentData), ())

// The shape shared by the plain passive percentages.
struct EffectPercentData {
  float baseEffectPercent = 0.2f;
  float effectPercentPerLevel = 0.05f;

  float GetEffectPercent(int level) const {
    // Not clamped: 0.2 at level 1, 0.3 at level 3, and past 1 from level 18 on.
    return SkillStep(baseEffectPercent, effectPercentPerLevel, level);
  }
};
BOOST_DESCRIBE_STRUCT(EffectPercentData, (), (baseEffectPercent, effectPercentPerLevel))

struct HealAmountBoostData : EffectPercentData {};
BOOST_DESCRIBE_STRUCT(HealAmountBoostData, (EffectPercentData), ())
struct TeamAttackPowerBuffData : EffectPercentData {};
BOOST_DESCRIBE_STRUCT(TeamAttackPowerBuffData, (EffectPercentData), ())
struct TeamMaxHpBuffData : EffectPercentData {};
BOOST_DESCRIBE_STRUCT(TeamMaxHpBuffData, (EffectPercentData), ())

struct PointGainMultiplierData {
  // As a factor, 1 leaves a gain unchanged. The defaults give 1.2 at level 1 and 1.4 at level 3.
  float baseMultiplier = 1.2f;
  float multiplierPerLevel = 0.1f;

  // A factor on gained run points, not a fraction.
  float GetMultiplier(int level) const { return SkillStep(baseMultiplier, multiplierPerLevel, level); }
};
BOOST_DESCRIBE_STRUCT(PointGainMultiplierData, (), (baseMultiplier, multiplierPerLevel))

struct RandomAttackPowerOnAttackData {
  // Both ends rise by 0.05 a level, so the range moves up without widening: 0.8 to 1.2 at level 1,
  // 1.0 to 1.4 at level 5.
  float baseMinMultiplier = 0.8f;
  float minMultiplierPerLevel = 0.05f;
  float baseMaxMultiplier = 1.2f;
  float maxMultiplierPerLevel = 0.05f;

  float GetMinMultiplier(int level) const {
    // Stops at 0, so a negative step cannot produce a negative factor.
    return std::max(0.0f, SkillStep(baseMinMultiplier, minMultiplierPerLevel, level));
  }
  float GetMaxMultiplier(int level) const {
    // The upper end is never below the lower one, which keeps the range in order for a roll. An
    // authored minimum of 0.8 with a maximum of 0.5 gives 0.8 for both.
    return std::max(GetMinMultiplier(level), SkillStep(baseMaxMultiplier, maxMultiplierPerLevel, level));
  }
  // Uniform between the two, both ends included.
  float RollMultiplier(int level, Random& random) const;
};
BOOST_DESCRIBE_STRUCT(RandomAttackPowerOnAttackData, (),
                      (baseMinMultiplier, minMultiplierPerLevel, baseMaxMultiplier, maxMultiplierPerLevel))

struct ExtraProjectileOnAttackData {
  float baseChance = 1;
  float chancePerLevel = 0;
  int baseExtraProjectileCount = 1;
  int extraProjectileCountPerLevel = 0;
  float baseSpreadAngle = 0;
  float spreadAnglePerLevel = 0;

  float GetChance(int level) const { return Clamp01(SkillStep(baseChance, chancePerLevel, level)); }
  int GetExtraProjectileCount(int level) const {
    // At least one extra projectile, even when 0 is authored; to have none at times, lower the
    // chance instead.
    return std::max(1, SkillStep(baseExtraProjectileCount, extraProjectileCountPerLevel, level));
  }
  // Degrees.
  float GetSpreadAngle(int level) const {
    // A negative result is raised to 0, and there is no upper limit.
    return std::max(0.0f, SkillStep(baseSpreadAngle, spreadAnglePerLevel, level));
  }
};
BOOST_DESCRIBE_STRUCT(ExtraProjectileOnAttackData, (),
                      (baseChance, chancePerLevel, baseExtraProjectileCount, extraProjectileCountPerLevel,
                       baseSpreadAngle, spreadAnglePerLevel))

struct WaveScalingPowerData {
  float baseEffectPercent = 0;
  float addEffectPercentPerWave = 0.1f;
  int maxWaveCount = 0;  // 0 or less: no cap
  // Separate from the per-wave value above, so skill level and elapsed waves can be tuned apart.
  // At 0 the skill level adds nothing by default.
  float addEffectPercentPerSkillLevel = 0;

  float GetEffectPercent(int level, int elapsedWaveCount) const;
};
BOOST_DESCRIBE_STRUCT(WaveScalingPowerData, (),
                      (baseEffectPercent, addEffectPercentPerWave, maxWaveCount,
                       addEffectPercentPerSkillLevel))

struct TeamHealOnKillData {
  // With the defaults a kill heals a flat 1 at every level, and the share of maximum HP adds
  // nothing.
  int baseFlatHeal = 1;
  int flatHealPerLevel = 0;
  float baseMaxHpHealPercent = 0;
  float maxHpHealPercentPerLevel = 0;

  int GetFlatHeal(int level) const { return SkillStep(baseFlatHeal, flatHealPerLevel, level); }
  float GetMaxHpHealPercent(int level) const {
    // Held at 0 or above, so that a negative step cannot turn the heal into a loss. The flat part
    // has no such floor.
    return std::max(0.0f, SkillStep(baseMaxHpHealPercent, maxHpHealPercentPerLevel, level));
  }
};
BOOST_DESCRIBE_STRUCT(TeamHealOnKillData, (),
                      (baseFlatHeal, flatHealPerLevel, baseMaxHpHealPercent, maxHpHealPercentPerLevel))

struct PlacedUnitCountAttackPowerData {
  float baseEffectPercentPerUnit = 0.1f;
  float effectPercentPerUnitPerLevel = 0;
  int maxCount = 0;         // 0: no cap
  bool includeSelf = true;  // applied by the caller to the count

  float GetEffectPercentPerUnit(int level) const {
    // The floor of 0 keeps additional units from ever lowering the total.
    return std::max(0.0f, SkillStep(baseEffectPercentPerUnit, effectPercentPerUnitPerLevel, level));
  }
  // A negative count is taken as 0. The cap applies only when maxCount is above 0, so a negative
  // maxCount also means no cap.
  int ClampCount(int count) const {
    int n = std::max(0, count);
    return maxCount > 0 ? std::min(n, maxCount) : n;
  }
  // At level 1 with maxCount 3, four units count as three and give 0.1 * 3 = 0.3. The caller must
  // already have counted the unit itself in or out, as includeSelf is not read here.
  float GetTotalEffectPercent(int level, int count) const {
    return GetEffectPercentPerUnit(level) * static_cast<float>(ClampCount(count));
  }
};
BOOST_DESCRIBE_STRUCT(PlacedUnitCountAttackPowerData, (),
                      (baseEffectPercentPerUnit, effectPercentPerUnitPerLevel, maxCount, includeSelf))

struct PointBasedAttackPowerData {
  int pointsPerStep = 100;
  float baseEffectPercentPerStep = 0.05f;
  float effectPercentPerStepPerLevel = 0;
  int maxStepCount = 0;  // 0: no cap
  bool useFloorStep = true;

  float GetEffectPercentPerStep(int level) const {
    // Never negative, so no level turns a step into a penalty.
    return std::max(0.0f, SkillStep(baseEffectPercentPerStep, effectPercentPerStepPerLevel, level));
  }
  // Fractional when useFloorStep is off.
  float GetStepCount(int points) const;
  // At level 1 a step count of 3 gives 3 * 0.05 = 0.15. A fractional count of 2.5 gives 0.125.
  float GetTotalEffectPercent(int level, int points) const {
    return GetStepCount(points) * GetEffectPercentPerStep(level);
  }
};
BOOST_DESCRIBE_STRUCT(PointBasedAttackPowerData, (),
                      (pointsPerStep, baseEffectPercentPerStep, effectPercentPerStepPerLevel, maxStepCount,
                       useFloorStep))

struct EmergencyHealBelowHpData {
  float hpThreshold = 0.3f;
  // Counts only when it lies above hpThreshold: 0.8 against 0.3 is used as it is, while an
  // authored 0.2 would be raised to 0.3 by GetRearmHpThreshold.
  float rearmHpThreshold = 0.8f;
  bool canRearmAfterRecovery = false;
  int baseFlatHeal = 0;
  int flatHealPerLevel = 0;
  // The default heal comes wholly from this share of maximum HP, since the flat pair starts at 0.
  float baseMaxHpHealPercent = 0.4f;
  float maxHpHealPercentPerLevel = 0;

  // Takes no level: levels strengthen the heal but do not make it fire earlier.
  float GetHpThreshold() const { return Clamp01(hpThreshold); }
  int GetFlatHeal(int level) const { return SkillStep(baseFlatHeal, flatHealPerLevel, level); }
  float GetMaxHpHealPercent(int level) const {
    return std::max(0.0f, SkillStep(baseMaxHpHealPercent, maxHpHealPercentPerLevel, level));
  }
  // Never below the trigger threshold, so a heal cannot re-arm before it has lifted the unit past it.
  float GetRearmHpThreshold() const { return Clamp01(std::max(hpThreshold, rearmHpThreshold)); }
};
BOOST_DESCRIBE_STRUCT(EmergencyHealBelowHpData, (),
                      (hpThreshold, rearmHpThreshold, canRearmAfterRecovery, baseFlatHeal, flatHealPerLevel,
                       baseMaxHpHealPercent, maxHpHealPercentPerLevel))

struct CloneSelfOnAttackData {
  // Level 6 gives 0.1 + 0.02 * 5 = 0.2.
  float baseChance = 0.1f;
  float chancePerLevel = 0.02f;
  int baseCloneCount = 1;
  int cloneCountPerLevel = 0;
  // Not applied by GetCloneCount, so whoever makes the clones has to hold the count to it.
  int maxClonesPerOwner = 3;
  int wavesAfterCurrent = 0;  // further waves a clone stays; 0 or less: no timed removal
  float baseStatMultiplier = 0.4f;
  float statMultiplierPerLevel = 0;
  float alpha = 0.55f;
  float visualScale = 0.85f;
  Vec2 spawnOffsetRange{0.35f, 0.85f};

  float GetChance(int level) const { return Clamp01(SkillStep(baseChance, chancePerLevel, level)); }
  int GetCloneCount(int level) const {
    // At least one clone per successful roll, even when 0 is authored.
    return std::max(1, SkillStep(baseCloneCount, cloneCountPerLevel, level));
  }
  float GetStatMultiplier(int level) const {
    // The floor of 0.01 keeps the multiplier above zero, and the ceiling of 1 keeps it from
    // raising a clone's stats above those it scales.
    return std::clamp(SkillStep(baseStatMultiplier, statMultiplierPerLevel, level), 0.01f, 1.0f);
  }
};
BOOST_DESCRIBE_STRUCT(CloneSelfOnAttackData, (),
                      (baseChance, chancePerLevel, baseCloneCount, cloneCountPerLevel, maxClonesPerOwner,
                       wavesAfterCurrent, baseStatMultiplier, statMultiplierPerLevel, alpha, visualScale,
                       spawnOffsetRange))

}  // namespace keg
