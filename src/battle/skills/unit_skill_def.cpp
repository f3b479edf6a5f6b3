/*
 * Turns a skill's authored fields and a level into effect strengths, level limits, trigger groups
 * and display text. Level queries, titles and descriptions pass through ClampSkillLevel, so
 * callers may hand in a raw level. A description is built by collecting the effect's numbers in
 * GetDescriptionArgs and putting them into the authored pattern with FillSkillText. The methods
 * are const and cache nothing; the one outside state touched is the random generator passed to
 * RollMultiplier.
 */
#include "battle/skills/unit_skill_def.h"

#include <cmath>

#include "battle/skills/skill_text_args.h"
#include "engine/core/random.h"

namespace keg {
namespace {

constexpr const char* kUnlimitedCount = "무제한";

using namespace skill_text_args;

}  // namespace

float RandomAttackPowerOnAttackData::RollMultiplier(int level, Random& random) const {
  float low = GetMinMultiplier(level);
  float high = GetMaxMultiplier(level);
  // Equal bounds need no roll, and returning here leaves the generator's sequence untouched.
  if (low == high) return low;
  return random.Range(low, high);
}

// The bonus grows by one step per wave up to the cap; a cap of 0 or less means no cap. With a base
// of 0.1, a step of 0.05 and a cap of 10, wave 14 counts as 10 and gives 0.1 + 0.5 = 0.6. Negative
// authored values can't push the result below 0.
float WaveScalingPowerData::GetEffectPercent(int level, int elapsedWaveCount) const {
  int waves = std::max(0, elapsedWaveCount);
  if (maxWaveCount > 0) waves = std::min(waves, maxWaveCount);
  float perWave = SkillStep(addEffectPercentPerWave, addEffectPercentPerSkillLevel, level);
  float total = baseEffectPercent + perWave * static_cast<float>(waves);
  return total < 0 ? 0 : total;
}

// With 10 points per step, 25 points make 2.5 steps, or 2 when useFloorStep is on. Negative points
// count as 0, and a step size below 1 counts as 1, which also keeps the division valid. The cap
// applies after flooring and is off at 0 or less.
float PointBasedAttackPowerData::GetStepCount(int points) const {
  float steps = static_cast<float>(std::max(0, points)) / static_cast<float>(std::max(1, pointsPerStep));
  if (useFloorStep) steps = std::floor(steps);
  if (maxStepCount > 0 && steps >= static_cast<float>(maxStepCount)) steps = static_cast<float>(maxStepCount);
  return steps < 0 ? 0 : steps;
}

// Never less than 1, even if the authored maximum is. ClampSkillLevel relies on this, since
// std::clamp requires its lower bound not to exceed the upper one.
int UnitSkillDef::GetMaxSkillLevel() const {
  return useSkillLevel ? std::max(1, maxSkillLevel) : 1;
}

int UnitSkillDef::GetStartSkillLevel() const {
  return ClampSkillLevel(startSkillLevel);
}

int UnitSkillDef::ClampSkillLevel(int level) const {
  if (!useSkillLevel) return 1;
  return std::clamp(level, 1, GetMaxSkillLevel());
}

// Compares the clamped level, so with a maximum of 5 a stored level of 7 counts as 5 and can't
// rise. allowSkillLevelUpReward isn't consulted here; a caller offering rewards has to check it
// separately.
bool UnitSkillDef::CanLevelUp(int currentLevel) const {
  return useSkillLevel && ClampSkillLevel(currentLevel) < GetMaxSkillLevel();
}

// A skill unlocked by a reward keeps its own level; one active from the start takes the unit's.
// Either is clamped, so unit level 7 under a maximum of 5 gives 5.
int UnitSkillDef::ResolveSkillLevel(int unitLevel, int currentSkillLevel) const {
  return ClampSkillLevel(requireKillRewardUnlock ? currentSkillLevel : unitLevel);
}

// The range test depends on the numeric enum values, so renumbering SkillEffectType changes the
// groups. Effects outside the block, such as CloneSelfOnAttack at 30, must be named one by one.
bool UnitSkillDef::IsOnHitEffect() const {
  int type = static_cast<int>(effectType);
  return (type >= 1 && type <= 9) || effectType == SkillEffectType::CloneSelfOnAttack;
}

bool UnitSkillDef::IsOnKillEffect() const {
  int type = static_cast<int>(effectType);
  return (type >= 10 && type <= 14) || effectType == SkillEffectType::TeamHealOnKill;
}

// Values 22 and 23 directly after this range belong to IsOnAttackEffect, so the range can't simply
// be widened to take in the later passive effects.
bool UnitSkillDef::IsPassiveEffect() const {
  int type = static_cast<int>(effectType);
  return (type >= 15 && type <= 21) || effectType == SkillEffectType::WaveScalingPower ||
         effectType == SkillEffectType::PlacedUnitCountAttackPower ||
         effectType == SkillEffectType::PointBasedAttackPower ||
         effectType == SkillEffectType::EmergencyHealBelowHp;
}

// Together the four group tests place every effect except None and Custom in exactly one group. A
// new effect value has to be added to one of them, or it falls in none.
bool UnitSkillDef::IsOnAttackEffect() const {
  return effectType == SkillEffectType::RandomAttackPowerOnAttack ||
         effectType == SkillEffectType::ExtraProjectileOnAttack;
}

std::string UnitSkillDef::GetDisplayTitle(int currentLevel, bool showLevelIfPossible) const {
  std::string title = skillTitle.empty() ? std::string(kDefaultSkillTitle) : skillTitle;
  if (!showLevelIfPossible || !useSkillLevel) return title;
  return Format("{0} Lv.{1}", title, ClampSkillLevel(currentLevel));
}

// A new definition starts with the default title, so the unit's name appears only when skillTitle
// has been set to empty.
std::string UnitSkillDef::GetRewardTitle(std::string_view fallbackUnitName, int currentLevel,
                                         bool showLevelIfPossible) const {
  std::string title = skillTitle.empty() ? std::string(fallbackUnitName) + " 스킬" : skillTitle;
  if (!showLevelIfPossible || !useSkillLevel) return title;
  return Format("{0} Lv.{1}", title, ClampSkillLevel(currentLevel));
}

// Position in the list is the placeholder index: a stun chance of 0.25 and a duration of 1.5 fill
// {0} with 25 and {1} with 1.5. Reordering or dropping an entry would change the meaning of texts
// already authored against it.
std::vector<FormatArg> UnitSkillDef::GetDescriptionArgs(int level) const {
  const int L = ClampSkillLevel(level);
  using T = SkillEffectType;
  switch (effectType) {
    case T::BonusDamageOnHit:
      return {Int(bonusDamageOnHit.GetFlatDamage(L)), Percent(bonusDamageOnHit.GetMultiplier(L))};
    case T::SplashDamageOnHit:
      return {Percent(splashDamageOnHit.GetMultiplier(L)), Float(splashDamageOnHit.GetRadius(L))};
    case T::HealSelfOnHit:
      return {Int(healSelfOnHit.GetFlatHeal(L)), Percent(healSelfOnHit.GetMultiplier(L))};
    case T::StunOnHit:
      return {Percent(stunOnHit.GetChance(L)), Float(stunOnHit.GetDuration(L))};
    case T::SlowOnHit:
      return {Percent(slowOnHit.GetChance(L)), Percent(slowOnHit.GetSlowPercent(L)),
              Float(slowOnHit.GetDuration(L))};
    case T::ExecuteOnHit:
      return {Percent(executeOnHit.GetThreshold(L)), Int(executeOnHit.GetFallbackDamage(L))};
    case T::LifeStealOnHit:
      return {Percent(lifeStealOnHit.GetStealPercent(L))};
    case T::CriticalDoubleDamageOnHit:
      return {Percent(criticalDoubleDamageOnHit.GetChance(L))};
    case T::ChainLightningOnHit:
      return {Percent(chainLightningOnHit.GetChance(L)), Int(chainLightningOnHit.GetMaxJumps(L)),
              Float(chainLightningOnHit.GetJumpRadius(L)),
              Percent(chainLightningOnHit.GetDamageMultiplier(L))};
    case T::HealSelfOnKill:
      return {Int(healSelfOnKill.GetFlatHeal(L))};
    case T::GainGoldOnKill:
      return {Int(gainGoldOnKill.GetGoldAmount(L))};
    case T::GainPointOnKill:
      return {Percent(gainPointOnKill.GetChance(L)), Int(gainPointOnKill.GetPointAmount(L))};
    case T::ExplodeOnKill:
      return {Percent(explodeOnKill.GetMultiplier(L)), Float(explodeOnKill.GetRadius(L))};
    case T::AttackPowerBuffOnKill:
      // The stack limit comes straight from the block, so the level changes only the percentage.
      return {Percent(attackPowerBuffOnKill.GetEffectPercent(L)), Int(attackPowerBuffOnKill.maxStacks)};
    case T::AttackSpeedBoostBelowHp:
      // This is the threshold in the effect's own block, separate from the definition's
      // hpThreshold, which serves the firing condition.
      return {Percent(attackSpeedBoostBelowHp.hpThreshold),
              Percent(attackSpeedBoostBelowHp.GetEffectPercent(L))};
    case T::HealAmountBoost:
      return {Percent(healAmountBoost.GetEffectPercent(L))};
    case T::DamageReductionBelowHp:
      return {Percent(damageReductionBelowHp.hpThreshold),
              Percent(damageReductionBelowHp.GetEffectPercent(L))};
    case T::PointGainMultiplier:
      // Passed as a plain factor, not a per cent: 1.5 is given as 1.5, not 150.
      return {Float(pointGainMultiplier.GetMultiplier(L))};
    case T::AttackPowerBoostBelowHp:
      return {Percent(attackPowerBoostBelowHp.hpThreshold),
              Percent(attackPowerBoostBelowHp.GetEffectPercent(L))};
    case T::TeamAttackPowerBuff:
      return {Percent(teamAttackPowerBuff.GetEffectPercent(L))};
    case T::TeamMaxHpBuff:
      return {Percent(teamMaxHpBuff.GetEffectPercent(L))};
    case T::RandomAttackPowerOnAttack:
      return {Percent(randomAttackPowerOnAttack.GetMinMultiplier(L)),
              Percent(randomAttackPowerOnAttack.GetMaxMultiplier(L))};
    case T::ExtraProjectileOnAttack:
      return {Percent(extraProjectileOnAttack.GetChance(L)),
              Int(extraProjectileOnAttack.GetExtraProjectileCount(L)),
              Float(extraProjectileOnAttack.GetSpreadAngle(L))};
    // A cap below 1 is written as "0" here, unlike the word used for placed units. The last two
    // entries are the waves passed and the bonus they give, so a base of 0.1 shows 0 and 10.
    case T::WaveScalingPower:
      // The state before any wave has passed; the level does not enter this text.
      return {Percent(waveScalingPower.baseEffectPercent), Percent(waveScalingPower.addEffectPercentPerWave),
              CapText(waveScalingPower.maxWaveCount, "0"), Int(0),
              Percent(waveScalingPower.baseEffectPercent)};
    case T::TeamHealOnKill:
      return {Int(teamHealOnKill.GetFlatHeal(L)), Percent(teamHealOnKill.GetMaxHpHealPercent(L))};
    // The two closing zeros hold the places of accrued values, so the placeholder numbers stay the
    // same once live values replace them.
    case T::PlacedUnitCountAttackPower:
      return {Percent(placedUnitCountAttackPower.GetEffectPercentPerUnit(L)),
              CapText(placedUnitCountAttackPower.maxCount, kUnlimitedCount), Int(0), Float(0)};
    case T::PointBasedAttackPower:
      return {Int(pointBasedAttackPower.pointsPerStep),
              Percent(pointBasedAttackPower.GetEffectPercentPerStep(L)),
              CapText(pointBasedAttackPower.maxStepCount, "0"), Int(0), Float(0)};
    // Without rearming, the fourth entry is still supplied as 0, so a text that uses {3} keeps an
    // argument for it.
    case T::EmergencyHealBelowHp:
      return {Percent(emergencyHealBelowHp.GetHpThreshold()), Int(emergencyHealBelowHp.GetFlatHeal(L)),
              Percent(emergencyHealBelowHp.GetMaxHpHealPercent(L)),
              emergencyHealBelowHp.canRearmAfterRecovery ? Percent(emergencyHealBelowHp.GetRearmHpThreshold())
                                                         : Float(0)};
    case T::CloneSelfOnAttack:
      return {Percent(cloneSelfOnAttack.GetChance(L)), Int(cloneSelfOnAttack.GetCloneCount(L)),
              Percent(cloneSelfOnAttack.GetStatMultiplier(L)), Int(cloneSelfOnAttack.wavesAfterCurrent)};
    case T::None:
    case T::Custom:
      return {};
  }
  // Reached only by a value that matches none of the cases, such as an integer cast to the enum.
  return {};
}

std::string UnitSkillDef::GetRewardDescription(int level) const {
  if (skillDescription.empty()) return "";
  std::vector<FormatArg> args = GetDescriptionArgs(level);
  // With no numbers to fill in, the text skips formatting altogether, so braces in a Custom
  // skill's description stay as written.
  if (args.empty()) return skillDescription;
  return FillSkillText(skillDescription, args);
}

std::string FillSkillText(const std::string& pattern, const std::vector<FormatArg>& args) {
  std::string out;
  // On failure the output string is dropped and the whole pattern returned, so a partly filled
  // text is never shown.
  if (!TryFormatArgs(out, pattern, args)) return pattern;
  return out;
}

}  // namespace keg
