// The arithmetic of an attack, as plain functions on values. Products are single precision in the
// order written, rounded half to even, and raised to at least 1 where a damage figure results.
//
//   cooldown   max(0.02, interval) / speed          speed = max(0.01, skill speed multiplier)
//   hit delay  min(max(0, delay / speed), 0.85 x cooldown)   a short cooldown lands at 85 %
//   damage     R x (G x M) x base                   random roll, global run multiplier, skill
//                                                   multiplier, each at least 1e-4
//   critical   max(1, multiplier) x max(1, d) + max(0, flat bonus)
//   heal       clamp(base + per level x (level - 1), 0, 1) x the ally's max HP, then the skill's
//              multiplier (at least 0.01)
#pragma once

#include "battle/units/unit_settings.h"

namespace keg {

struct AttackTiming {
  float cooldown = 0;
  float hitDelay = 0;
};
AttackTiming AttackTimingFor(float interval, float speedMultiplier, float attackHitDelay);

// A skill clone's base damage is its owner's scaled by the clone multiplier.
int CloneBaseDamage(int damage, float cloneMultiplier);
int ScaledDamage(int base, float randomMult, float globalMult, float skillMult);
int CriticalDamage(int damage, const CriticalSettings& crit);
// The chance a crit roll uses; 0 when crits are off.
float CriticalChance(const CriticalSettings& crit);
int AreaDamage(int damage, float multiplier);

int HealAmountFor(int allyMaxHp, int healerLevel, float basePercent, float perLevelPercent, float skillMult,
                  bool hasSkillTrigger);

// The angle of extra shot i of n across a fan of `spread` degrees: -15, 0, 15 for three over 30.
float ExtraShotAngle(int i, int n, float spread);

}  // namespace keg
