/*
 * Checks the rules a skill definition applies to its own numbers, with no unit or world involved.
 * Levels are clamped first, and the titles, descriptions and effect values are then worked out at
 * the clamped level. Each effect's data block guards its own limits, so the tests feed in values
 * outside the range and expect the nearest allowed one.
 */
#include "battle/skills/unit_skill_def.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace keg {
namespace {

UnitSkillDef Levelled(int start, int max) {
  UnitSkillDef skill;
  skill.useSkillLevel = true;
  skill.startSkillLevel = start;
  skill.maxSkillLevel = max;
  return skill;
}

TEST(UnitSkillDef, LevelRules) {
  // Without useSkillLevel the start and maximum are ignored: the skill has the single level 1 and
  // cannot rise.
  UnitSkillDef flat;
  flat.startSkillLevel = 4;
  flat.maxSkillLevel = 9;
  EXPECT_EQ(flat.GetMaxSkillLevel(), 1);
  EXPECT_EQ(flat.GetStartSkillLevel(), 1);
  EXPECT_EQ(flat.ClampSkillLevel(7), 1);
  EXPECT_FALSE(flat.CanLevelUp(0));

  struct Case {
    int start, max, expectedMax, expectedStart;
  };
  // A maximum of 0 is raised to 1, a start of 0 is raised to 1, and a start of 9 is cut to the
  // maximum of 5.
  for (Case c : {Case{1, 0, 1, 1}, Case{0, 5, 5, 1}, Case{9, 5, 5, 5}, Case{3, 5, 5, 3}}) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " max " << c.max);
    UnitSkillDef skill = Levelled(c.start, c.max);
    EXPECT_EQ(skill.GetMaxSkillLevel(), c.expectedMax);
    EXPECT_EQ(skill.GetStartSkillLevel(), c.expectedStart);
  }
  UnitSkillDef skill = Levelled(1, 3);
  EXPECT_TRUE(skill.CanLevelUp(2));
  EXPECT_FALSE(skill.CanLevelUp(3));
  EXPECT_EQ(skill.ClampSkillLevel(-2), 1);
  // A reward skill keeps the level it was given; an innate one follows its unit.
  EXPECT_EQ(skill.ResolveSkillLevel(3, 2), 2);
  skill.requireKillRewardUnlock = false;
  EXPECT_TRUE(skill.FollowsUnitLevel());
  EXPECT_EQ(skill.ResolveSkillLevel(3, 1), 3);
}

TEST(UnitSkillDef, TitlesFallBackAndShowTheirLevel) {
  UnitSkillDef skill = Levelled(1, 2);
  skill.skillTitle = "연쇄 번개";
  // Level 3 is above the maximum of 2, so the title shows 2.
  EXPECT_EQ(skill.GetDisplayTitle(3, true), "연쇄 번개 Lv.2");
  EXPECT_EQ(skill.GetDisplayTitle(3, false), "연쇄 번개");
  skill.skillTitle = "";
  EXPECT_EQ(skill.GetDisplayTitle(1, true), "고유 스킬 Lv.1");
  // The reward title builds its fallback from the name passed in, while the display title uses a
  // fixed phrase.
  EXPECT_EQ(skill.GetRewardTitle("궁수", 2, false), "궁수 스킬");
  EXPECT_EQ(skill.GetRewardTitle("궁수", 2, true), "궁수 스킬 Lv.2");
  UnitSkillDef flat;
  // A skill that does not use levels shows no level suffix even when asked for one.
  EXPECT_EQ(flat.GetDisplayTitle(4, true), "고유 스킬");
}

TEST(UnitSkillDef, EffectGroups) {
  using T = SkillEffectType;
  // The group names are joined, so an effect that falls into two groups gives a string such as
  // "hitkill" and fails the comparison.
  auto of = [](T type) {
    UnitSkillDef skill;
    skill.effectType = type;
    return std::string(skill.IsOnHitEffect() ? "hit" : "") + (skill.IsOnKillEffect() ? "kill" : "") +
           (skill.IsPassiveEffect() ? "passive" : "") + (skill.IsOnAttackEffect() ? "attack" : "");
  };
  EXPECT_EQ(of(T::ChainLightningOnHit), "hit");
  // Despite its name this effect runs on a hit, not on the attack itself.
  EXPECT_EQ(of(T::CloneSelfOnAttack), "hit");
  EXPECT_EQ(of(T::TeamHealOnKill), "kill");
  EXPECT_EQ(of(T::EmergencyHealBelowHp), "passive");
  EXPECT_EQ(of(T::RandomAttackPowerOnAttack), "attack");
  EXPECT_EQ(of(T::Custom), "");
  EXPECT_EQ(of(T::None), "");
}

struct TextCase {
  const char* name;
  SkillEffectType type;
  const char* text;
  int level;
  const char* expected;
};

// Puts several blocks at or past their limits at once; each case reads only the block of its own
// effect type, so the other settings do not disturb it.
UnitSkillDef WithText(const TextCase& c) {
  UnitSkillDef skill = Levelled(1, 5);
  skill.effectType = c.type;
  skill.skillDescription = c.text;
  skill.slowOnHit.baseSlowPercent = 1.2f;
  skill.cloneSelfOnAttack.baseStatMultiplier = 0;
  skill.gainPointOnKill.chanceByLevel = {0.1f, 0.2f};
  skill.placedUnitCountAttackPower.maxCount = 0;
  return skill;
}

TEST(UnitSkillDef, DescriptionsAreFilledAtTheLevel) {
  using T = SkillEffectType;
  // The number before the colon picks the argument and the part after it shapes the digits, so
  // {1:0.#} prints 1.5. Shares reach the text as whole percents. One placeholder past the
  // arguments leaves the entire text unfilled, including the placeholders that would have matched.
  const TextCase cases[] = {
      {"splash level 3", T::SplashDamageOnHit, "반경 {1:0.#} 안에 {0:0}%", 3, "반경 1.5 안에 70%"},
      {"slow clamps to 95", T::SlowOnHit, "{1:0}% 느리게", 1, "95% 느리게"},
      {"clone stat at least 1", T::CloneSelfOnAttack, "{2:0}% 분신", 1, "1% 분신"},
      {"points list repeats its last", T::GainPointOnKill, "{0:0}%", 5, "20%"},
      {"uncapped count", T::PlacedUnitCountAttackPower, "최대 {1}명, 지금 {2}명 {3:0}%", 1,
       "최대 무제한명, 지금 0명 0%"},
      {"wave cap of none", T::WaveScalingPower, "{2}웨이브 {3} {4:0}%", 2, "0웨이브 0 0%"},
      {"step cap of none", T::PointBasedAttackPower, "{0}마다 {2}단계", 1, "100마다 0단계"},
      {"chain", T::ChainLightningOnHit, "{0:0}% {1}번 {2:0.#} {3:0}%", 2, "100% 4번 2.5 60%"},
      {"multiplier is a factor", T::PointGainMultiplier, "{0:0.##}배", 3, "1.4배"},
      {"placeholder past the arguments", T::LifeStealOnHit, "{0:0}% {2}", 1, "{0:0}% {2}"},
      {"custom is left as written", T::Custom, "{0}", 1, "{0}"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithText(c).GetRewardDescription(c.level), c.expected);
  }
  UnitSkillDef empty;
  EXPECT_EQ(empty.GetRewardDescription(1), "");
}

TEST(UnitSkillDef, StepCounts) {
  PointBasedAttackPowerData steps;
  // A step is 100 points, so 250 gives two whole steps; negative points give none.
  EXPECT_EQ(steps.GetStepCount(250), 2);
  EXPECT_EQ(steps.GetStepCount(-50), 0);
  steps.useFloorStep = false;
  EXPECT_FLOAT_EQ(steps.GetStepCount(250), 2.5f);
  // The cap also applies to fractional steps and cuts 2.5 to 2.
  steps.maxStepCount = 2;
  EXPECT_EQ(steps.GetStepCount(250), 2);
  steps.useFloorStep = true;
  EXPECT_EQ(steps.GetStepCount(250), 2);

  WaveScalingPowerData waves;
  waves.baseEffectPercent = 0.05f;
  waves.addEffectPercentPerSkillLevel = 0.05f;
  waves.maxWaveCount = 3;
  // Ten waves count as three because of the cap, and the fixed part is added once: 0.05 + 0.15 x 3
  // = 0.5.
  EXPECT_FLOAT_EQ(waves.GetEffectPercent(2, 10), 0.05f + 0.15f * 3);
  // A sum below zero is raised to 0, so the effect never becomes a penalty.
  waves.baseEffectPercent = -1;
  EXPECT_EQ(waves.GetEffectPercent(1, 1), 0);

  PlacedUnitCountAttackPowerData placed;
  placed.maxCount = 4;
  EXPECT_EQ(placed.ClampCount(7), 4);
  // Seven placed units count as four, at 0.1 each.
  EXPECT_FLOAT_EQ(placed.GetTotalEffectPercent(1, 7), 0.4f);
}

TEST(UnitSkillDef, RolledMultiplierStaysBetweenItsEnds) {
  RandomAttackPowerOnAttackData roll;
  roll.baseMaxMultiplier = 0.5f;  // below the minimum: both ends meet
  Random random(7);
  // The maximum of 0.5 is lifted to the minimum of 0.8, leaving one possible result.
  EXPECT_FLOAT_EQ(roll.RollMultiplier(1, random), 0.8f);
  roll.baseMaxMultiplier = 1.2f;
  // Both ends rise with the level: from level 1 to level 3 the minimum goes from 0.8 to 0.9 and
  // the maximum from 1.2 to 1.3.
  for (int k = 0; k < 200; ++k) {
    float value = roll.RollMultiplier(3, random);
    EXPECT_GE(value, 0.9f);
    EXPECT_LE(value, 1.3f);
  }
}

}  // namespace
}  // namespace keg
