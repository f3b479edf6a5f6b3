/*
 * Stateless helpers that turn attack settings into timings, damage, healing and angles. Inputs are
 * clamped before use, so a zero or negative multiplier cannot stop the cooldown or turn damage
 * into healing.
 */
#include "battle/units/attack_math.h"

#include <algorithm>

#include "engine/core/rounding.h"

namespace keg {
namespace {

constexpr float kMinInterval = 0.02f;
constexpr float kMinSpeed = 0.01f;
constexpr float kLatestHitShare = 0.85f;
constexpr float kMinFactor = 1e-4f;
constexpr float kMinHealSkillMult = 0.01f;
constexpr float kFlatSpread = 0.001f;

int AtLeastOne(float value) {
  return std::max(1, RoundHalfEven(value));
}

}  // namespace

AttackTiming AttackTimingFor(float interval, float speedMultiplier, float attackHitDelay) {
  float speed = std::max(kMinSpeed, speedMultiplier);
  AttackTiming timing;
  timing.cooldown = std::max(kMinInterval, interval) / speed;
  // With interval 1 and speed 2 the cooldown is 0.5; a delay of 0.6 lands at 0.3, while a delay of
  // 1 is cut from 0.5 to 0.425.
  timing.hitDelay = std::min(std::max(0.0f, attackHitDelay / speed), kLatestHitShare * timing.cooldown);
  return timing;
}

int CloneBaseDamage(int damage, float cloneMultiplier) {
  // The upper clamp keeps a clone from exceeding its owner's damage, unless that is below 1.
  return AtLeastOne(std::clamp(cloneMultiplier, 0.01f, 1.0f) * static_cast<float>(damage));
}

int ScaledDamage(int base, float randomMult, float globalMult, float skillMult) {
  float product =
      std::max(kMinFactor, randomMult) * (std::max(kMinFactor, globalMult) * std::max(kMinFactor, skillMult));
  return AtLeastOne(product * static_cast<float>(base));
}

int CriticalDamage(int damage, const CriticalSettings& crit) {
  // Damage 10 with multiplier 1.5 and bonus 2 gives 17.
  float value = std::max(1.0f, crit.critMultiplier) * static_cast<float>(std::max(1, damage)) +
                static_cast<float>(std::max(0, crit.critFlatBonus));
  return AtLeastOne(value);
}

float CriticalChance(const CriticalSettings& crit) {
  return crit.enableCritical ? std::clamp(crit.critChance, 0.0f, 1.0f) : 0.0f;
}

int AreaDamage(int damage, float multiplier) {
  return AtLeastOne(multiplier * static_cast<float>(damage));
}

int HealAmountFor(int allyMaxHp, int healerLevel, float basePercent, float perLevelPercent, float skillMult,
                  bool hasSkillTrigger) {
  if (allyMaxHp <= 0) return 0;
  // Levels below 1 count as level 1.
  int steps = std::max(1, healerLevel) - 1;
  float share = std::clamp(basePercent + perLevelPercent * static_cast<float>(steps), 0.0f, 1.0f);
  // Rounded here and again after the skill multiplier: 25 % of 50 is 12.5, so 12, and x 1.5 gives
  // 18, where one rounding would give 19.
  int heal = RoundHalfEven(share * static_cast<float>(allyMaxHp));
  if (hasSkillTrigger)
    heal = RoundHalfEven(std::max(kMinHealSkillMult, skillMult) * static_cast<float>(heal));
  return std::max(1, heal);
}

float ExtraShotAngle(int i, int n, float spread) {
  // Fewer than two shots would divide by zero below.
  if (n < 2 || spread <= kFlatSpread) return 0;
  float t = std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f);
  return -spread / 2 + spread * t;
}

}  // namespace keg
