/*
 * Drives a unit's skill trigger through level changes, unlocks, synergy and external grants, team
 * auras and live descriptions, and checks the state it keeps. A test fills in skill definitions,
 * builds a unit that holds them, and then calls the trigger directly. The address of a definition
 * is its key in these calls, so it must stay the same object from setup to the last query. Effects
 * are read back as a level, a description text or the unit's own stats.
 */
#include "battle/skills/unit_skill_trigger.h"

#include <gtest/gtest.h>

#include "battle/skills/skill_fixture.h"

namespace keg::test {
namespace {

class SkillRuntimeTest : public SkillTest {};

TEST_F(SkillRuntimeTest, LevelledInnateSkillFollowsTheFusionLevelUpToItsMaximum) {
  UnitSkillDef& rage = Skill(SkillEffectType::AttackPowerBoostBelowHp);
  rage.useSkillLevel = true;
  rage.maxSkillLevel = 2;
  // The slot receives the effect already times 100 and prints it without decimals: 0.2 gives 20,
  // and the percent sign is plain text after it.
  rage.skillDescription = "{1:0}%";
  rage.attackPowerBoostBelowHp.baseEffectPercent = 0.2f;
  rage.attackPowerBoostBelowHp.effectPercentPerLevel = 0.1f;
  Unit& unit = SkilledUnit("viking", {&rage});
  UnitSkillTrigger& trigger = TriggerOf(unit);
  EXPECT_EQ(trigger.GetSkillLevel(&rage), 1);
  EXPECT_EQ(trigger.GetRewardDescription(&rage), "20%");

  // Fusion level 3 is capped at maxSkillLevel 2, so the effect is 0.2 + 0.1 * (2 - 1) = 0.3. The
  // trigger gets no call of its own here; it has to follow the unit's level, down as well as up.
  unit.stats->SetLevel(3, true);
  EXPECT_EQ(trigger.GetSkillLevel(&rage), 2);
  EXPECT_EQ(trigger.GetRewardDescription(&rage), "30%");
  unit.stats->SetLevel(1, true);
  EXPECT_EQ(trigger.GetSkillLevel(&rage), 1);
}

TEST_F(SkillRuntimeTest, KillRewardSkillUnlocksRisesAndIsWithdrawnAtCombatUnlessKept) {
  UnitSkillDef& cleave = Skill(SkillEffectType::SplashDamageOnHit, true);
  cleave.useSkillLevel = true;
  cleave.startSkillLevel = 2;
  cleave.maxSkillLevel = 3;
  cleave.keepUnlockBetweenWaves = false;
  Unit& unit = SkilledUnit("viking", {&cleave});
  UnitSkillTrigger& trigger = TriggerOf(unit);

  EXPECT_FALSE(trigger.IsSkillUnlocked(&cleave));
  EXPECT_EQ(trigger.GetSkillLevel(&cleave), 0);
  EXPECT_TRUE(trigger.HasAnyLockedRewardSkill());
  // A locked skill reads as level 0. The first unlock jumps to startSkillLevel, the second adds
  // one, and the third stays at the maximum of 3.
  for (int expected : {2, 3, 3}) {
    trigger.UnlockSkill(&cleave);
    EXPECT_EQ(trigger.GetSkillLevel(&cleave), expected);
  }
  trigger.OnCombatEnter();
  EXPECT_FALSE(trigger.IsSkillUnlocked(&cleave));
  // The withdrawn unlock leaves no progress behind: the skill starts at 2 again instead of going
  // on from 3.
  trigger.UnlockSkill(&cleave);
  EXPECT_EQ(trigger.GetSkillLevel(&cleave), 2);

  // A skill the unit never had becomes its own; without the reward rule it starts one above.
  UnitSkillDef& stray = Skill(SkillEffectType::LifeStealOnHit);
  stray.useSkillLevel = true;
  trigger.UnlockSkill(&stray);
  EXPECT_EQ(trigger.GetSkillLevel(&stray), 2);
}

TEST_F(SkillRuntimeTest, SynergyAndExternalSourcesKeepTheirOwnStates) {
  UnitSkillDef& owned = Skill(SkillEffectType::StunOnHit, true);
  UnitSkillDef& granted = Skill(SkillEffectType::SlowOnHit);
  granted.useSkillLevel = true;
  Unit& unit = SkilledUnit("viking", {&owned});
  UnitSkillTrigger& trigger = TriggerOf(unit);

  // A synergy landing on a locked own skill unlocks it for good.
  trigger.AddSynergySkill(&owned, 1, "  ");
  trigger.ClearSynergySkills();
  EXPECT_TRUE(trigger.IsSkillUnlocked(&owned));
  trigger.AddSynergySkill(&granted, 0, "");
  EXPECT_EQ(trigger.runtimeSkills.back().sourceSynergyId, "unknown");
  // The grant passed level 0, yet the stored state begins at 1.
  EXPECT_EQ(trigger.runtimeSkills.back().skillLevel, 1);
  trigger.ClearSynergySkills();
  EXPECT_FALSE(trigger.HasSkill(&granted));

  // Two keys hold one external state; it goes with the last.
  trigger.AddExternalSkill(&granted, "TypeSynergyRule:0");
  trigger.AddExternalSkill(&granted, "Link:2");
  // Only the key with this prefix goes. The other key still holds the state, so the skill stays.
  trigger.RemoveExternalSkillsBySourcePrefix("TypeSynergyRule:");
  EXPECT_TRUE(trigger.HasSkill(&granted));
  trigger.RemoveExternalSkill(&granted, "Link:2");
  EXPECT_FALSE(trigger.HasSkill(&granted));
  // An own state is not taken over by a source.
  trigger.AddExternalSkill(&owned, "TypeSynergyRule:1");
  EXPECT_FALSE(trigger.runtimeSkills.front().isExternal);
  // One definition has one state on the unit; the refused source adds no second entry.
  EXPECT_EQ(trigger.SkillCount(), 1);
}

TEST_F(SkillRuntimeTest, TeamAurasReachEveryUnitAndARebuildNeverHeals) {
  UnitSkillDef& warCry = Skill(SkillEffectType::TeamAttackPowerBuff);
  warCry.teamAttackPowerBuff.baseEffectPercent = 0.1f;
  UnitSkillDef& wall = Skill(SkillEffectType::TeamMaxHpBuff);
  wall.teamMaxHpBuff.baseEffectPercent = 0.25f;
  Unit& a = SkilledUnit("viking", {&warCry});
  Unit& b = SkilledUnit("viking", {&wall}, {2, 0});
  Unit& plain = SkilledUnit("viking", {}, {4, 0});

  // All three get both auras, including the unit without skills: 1000 * 1.25 = 1250 HP and 100 *
  // 1.1 = 110 damage.
  for (Unit* unit : {&a, &b, &plain}) {
    EXPECT_FLOAT_EQ(unit->stats->externalAtkMult, 1.1f);
    EXPECT_EQ(unit->MaxHP(), 1250);
    EXPECT_EQ(unit->Damage(), 110);
  }
  plain.SetHp(50);
  // Run twice, so that HP handed back along with the maximum, or an aura stacked on itself, would
  // show.
  UnitSkillTrigger::RebuildAllTeamAuraBuffs();
  UnitSkillTrigger::RebuildAllTeamAuraBuffs();
  EXPECT_EQ(plain.hp(), 50);

  // Gone with its holder: the add leaves, and the hurt unit loses only what it added.
  Destroy(b.object());
  UnitSkillTrigger::RebuildAllTeamAuraBuffs();
  EXPECT_EQ(plain.MaxHP(), 1000);
  // The maximum drops by 250 while the unit has only 50 HP. The loss stops at 1, so losing an aura
  // does not kill.
  EXPECT_EQ(plain.hp(), 1);
}

TEST_F(SkillRuntimeTest, LiveDescriptionsCountWavesUnitsAndPoints) {
  FakeRunController& live = MakeLiveController(GamePhase::Shop);
  // The wave at the unit's creation is the starting point for the wave count: at wave 10 it has
  // seen 10 - 3 = 7 waves.
  live.wave = 3;
  UnitSkillDef& veteran = Skill(SkillEffectType::WaveScalingPower);
  veteran.skillDescription = "{2} {3} {4:0}";
  veteran.waveScalingPower.addEffectPercentPerWave = 0.1f;
  veteran.waveScalingPower.maxWaveCount = 5;
  UnitSkillDef& saga = Skill(SkillEffectType::PlacedUnitCountAttackPower);
  saga.skillDescription = "{1} {2} {3:0}";
  // Two units stand on the field, but the holder leaves itself out and counts 1.
  saga.placedUnitCountAttackPower.includeSelf = false;
  UnitSkillDef& bounty = Skill(SkillEffectType::PointBasedAttackPower);
  bounty.skillDescription = "{3} {4:0}";
  Unit& unit = SkilledUnit("viking", {&veteran, &saga, &bounty});
  SkilledUnit("viking", {}, {2, 0});
  UnitSkillTrigger& trigger = TriggerOf(unit);

  live.wave = 10;
  live.points = 250;
  // Seven waves are reported but only maxWaveCount of them pay: 5 * 0.1 = 50 %.
  EXPECT_EQ(trigger.GetRewardDescription(&veteran), "5 7 50");
  EXPECT_EQ(trigger.GetRewardDescription(&saga), "무제한 1 10");
  EXPECT_EQ(trigger.GetRewardDescription(&bounty), "250 10");
  // The same numbers reach the attack: 50 % + 10 % + 10 % on 100.
  EXPECT_EQ(unit.Damage(), 170);
  // Counted once: the attack's own factor leaves the placed units out.
  EXPECT_FLOAT_EQ(trigger.GetAttackDamageMultiplier(), 1);
}

}  // namespace
}  // namespace keg::test
