/*
 * Checks what each skill effect does to units, enemies and the run when a real trigger fires. A
 * test tunes skill definitions, gives them to a unit and then reports a hit, a kill or damage; the
 * trigger works through the unit's skills in list order. The trigger's caller deals the hit
 * itself, so enemy HP here shows only what the skills add. State such as kill stacks and skill
 * clones builds up in the trigger and has to be cleared when combat ends.
 */
#include <gtest/gtest.h>

#include "battle/skills/skill_fixture.h"
#include "engine/core/random.h"

namespace keg::test {
namespace {

class SkillEffectTest : public SkillTest {
 protected:
  // The HP a hit of `damage` by a unit with this one skill takes off the target, beyond the hit.
  int ExtraDamage(const UnitSkillDef& def, int damage, int targetHp = 1000) {
    // A new unit and a new target for each call keep one case's damage out of the next.
    Unit& unit = SkilledUnit("viking", {&def});
    Enemy& target = MakeEnemy({0, 2}, targetHp);
    TriggerOf(unit).OnHitEnemy(target, damage);
    return targetHp - target.hp;
  }
};

TEST_F(SkillEffectTest, OnHitDamageEffects) {
  UnitSkillDef& flat = Skill(SkillEffectType::BonusDamageOnHit);
  // A flat bonus replaces the multiplier instead of adding to it: the extra is 5, with nothing
  // from the factor of 3.
  flat.bonusDamageOnHit.baseFlatBonusDamage = 5;
  flat.bonusDamageOnHit.baseDamageMultiplier = 3;
  UnitSkillDef& share = Skill(SkillEffectType::BonusDamageOnHit);
  // The share is taken from the unit's own damage of 100, not from the hit of 40, which would give
  // 5.
  share.bonusDamageOnHit.baseDamageMultiplier = 0.125f;  // 12.5 of 100, to even
  UnitSkillDef& execute = Skill(SkillEffectType::ExecuteOnHit);
  execute.executeOnHit.executeOnlyBelowThreshold = false;
  // The target is at full HP, so the default settings neither execute it nor deal any other
  // damage.
  UnitSkillDef& spared = Skill(SkillEffectType::ExecuteOnHit);  // above the threshold, no fallback
  UnitSkillDef& crit = Skill(SkillEffectType::CriticalDoubleDamageOnHit);
  // The critical adds the hit once more, 40 on 40, so a hit of 0 adds nothing.
  crit.criticalDoubleDamageOnHit.baseChance = 1;

  struct Case {
    const UnitSkillDef* def;
    int hit;
    int extra;
  } cases[] = {{&flat, 40, 5},   {&share, 40, 12}, {&execute, 40, 1000},
               {&spared, 40, 0}, {&crit, 40, 40},  {&crit, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ExtraDamage(*c.def, c.hit), c.extra) << c.def->skillId << " hit " << c.hit;
}

TEST_F(SkillEffectTest, SplashSparesItsTargetAndCountsEveryColliderItFinds) {
  UnitSkillDef& cleave = Skill(SkillEffectType::SplashDamageOnHit);
  cleave.splashDamageOnHit.baseDamageMultiplier = 0.5f;
  cleave.splashDamageOnHit.baseRadius = 1.5f;
  Unit& unit = SkilledUnit("viking", {&cleave});
  Enemy& target = MakeEnemy({0, 2});
  Enemy& near = MakeEnemy({1, 2});
  near.object().AddComponent<CircleCollider>(0.2f);  // a second collider in reach
  Enemy& far = MakeEnemy({3, 2});

  TriggerOf(unit).OnHitEnemy(target, 30);
  EXPECT_EQ(target.hp, 1000);
  // Splash scales with the hit, 30 x 0.5 = 15, and is dealt once for each of the two colliders.
  // Counting enemies instead of colliders would halve this.
  EXPECT_EQ(near.hp, 1000 - 2 * 15);
  EXPECT_EQ(far.hp, 1000);
  EXPECT_TRUE(world.FindObjectByName("~SkillRing"));
}

TEST_F(SkillEffectTest, StunSlowAndHealsOnHit) {
  UnitSkillDef& stun = Skill(SkillEffectType::StunOnHit);
  UnitSkillDef& slow = Skill(SkillEffectType::SlowOnHit);
  // A slow of 120 % is cut to 95 %, so the target keeps a little of its speed.
  slow.slowOnHit.baseSlowPercent = 1.2f;
  slow.slowOnHit.applyEffectPrefab = "fx/frost";
  UnitSkillDef& steal = Skill(SkillEffectType::LifeStealOnHit);
  steal.lifeStealOnHit.baseStealPercent = 0.15f;
  Unit& unit = SkilledUnit("viking", {&stun, &slow, &steal});
  Enemy& target = MakeEnemy({0, 2});
  // The unit is wounded first so that the stolen life has room to show.
  unit.SetHp(500);

  TriggerOf(unit).OnHitEnemy(target, 10);
  EXPECT_TRUE(target.isStunned);
  EXPECT_FLOAT_EQ(target.currentSlowPercent, 0.95f);
  EXPECT_EQ(unit.hp(), 501);  // floor of 1.5
  TriggerOf(unit).OnHitEnemy(target, 6);
  EXPECT_EQ(unit.hp(), 501);  // floor of 0.9 heals nothing
}

TEST_F(SkillEffectTest, EachConditionIsReadWhenItsEffectsTurnComes) {
  UnitSkillDef& mend = Skill(SkillEffectType::HealSelfOnHit);
  mend.healSelfOnHit.baseFlatHeal = 200;
  UnitSkillDef& desperate = Skill(SkillEffectType::BonusDamageOnHit);
  desperate.bonusDamageOnHit.baseFlatBonusDamage = 5;
  desperate.conditionType = SkillConditionType::HpBelowPercent;
  desperate.hpThreshold = 0.3f;

  // At 25 % the heal listed first lifts the unit to 45 %, past the bonus's threshold.
  Unit& healedFirst = SkilledUnit("viking", {&mend, &desperate});
  // The same two skills in the opposite order: the bonus is checked at 25 %, below its threshold
  // of 30 %, before the heal lifts the unit.
  Unit& strikesFirst = SkilledUnit("viking", {&desperate, &mend}, {2, 0});
  struct Case {
    Unit* unit;
    int extra;
  } cases[] = {{&healedFirst, 0}, {&strikesFirst, 5}};
  for (const Case& c : cases) {
    c.unit->SetHp(250);
    Enemy& target = MakeEnemy({0, 2});
    TriggerOf(*c.unit).OnHitEnemy(target, 10);
    EXPECT_EQ(1000 - target.hp, c.extra);
    // Both units end at 250 + 200; the order changes only the bonus damage.
    EXPECT_EQ(c.unit->hp(), 450);
  }
}

TEST_F(SkillEffectTest, KillEffects) {
  // The points gained on a kill go to the live controller, whose recorded calls are counted below.
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  UnitSkillDef& points = Skill(SkillEffectType::GainPointOnKill);
  points.gainPointOnKill.chance = 1;
  points.gainPointOnKill.pointAmount = 2;
  UnitSkillDef& tally = Skill(SkillEffectType::PointGainMultiplier);
  tally.pointGainMultiplier.baseMultiplier = 1.25f;  // 2.5 to even
  UnitSkillDef& bloodlust = Skill(SkillEffectType::AttackPowerBuffOnKill);
  bloodlust.attackPowerBuffOnKill.baseEffectPercent = 0.1f;
  bloodlust.attackPowerBuffOnKill.maxStacks = 3;
  UnitSkillDef& blast = Skill(SkillEffectType::ExplodeOnKill);
  blast.explodeOnKill.baseDamageMultiplier = 0.5f;
  blast.explodeOnKill.baseRadius = 1.5f;
  Unit& unit = SkilledUnit("viking", {&points, &tally, &bloodlust, &blast});
  Enemy& killed = MakeEnemy({0, 2});
  Enemy& beside = MakeEnemy({1, 2});

  UnitSkillTrigger& trigger = TriggerOf(unit);
  // The trigger is only told of the kill, so the same enemy can serve five times.
  for (int i = 0; i < 5; ++i) trigger.OnKillEnemy(killed);
  EXPECT_EQ(std::count(live.calls.begin(), live.calls.end(), "points 2"), 5);
  // The stack counter runs on past the cap of 3; the cap is applied when the multiplier is read: 1
  // + 0.1 x 3 = 1.3.
  EXPECT_EQ(trigger.attackBuffKillStacks, 5);
  EXPECT_FLOAT_EQ(trigger.GetAttackDamageMultiplier(), 1.3f);
  // Each kill stacks before it blasts: half of 110, 120, then 130 from the cap on.
  EXPECT_EQ(beside.hp, 1000 - 55 - 60 - 65 - 65 - 65);
  trigger.OnCombatExit();
  EXPECT_EQ(trigger.attackBuffKillStacks, 0);
}

TEST_F(SkillEffectTest, TeamHealOnKillHealsTheLivingUnderTheContainer) {
  UnitSkillDef& feast = Skill(SkillEffectType::TeamHealOnKill);
  feast.teamHealOnKill.baseFlatHeal = 10;
  feast.teamHealOnKill.baseMaxHpHealPercent = 0.05f;
  UnitSkillDef& chef = Skill(SkillEffectType::HealAmountBoost);
  // The boost belongs to the unit that receives the heal, so the cook's own heal is not enlarged.
  chef.healAmountBoost.baseEffectPercent = 0.5f;
  Unit& cook = SkilledUnit("viking", {&feast});
  Unit& eater = SkilledUnit("viking", {&chef}, {2, 0});
  Unit& fallen = SkilledUnit("viking", {}, {4, 0});
  cook.SetHp(100);
  eater.SetHp(100);
  fallen.SetHp(0);

  TriggerOf(cook).OnKillEnemy(MakeEnemy({0, 2}));
  // The heal is 10 flat plus 5 % of 1000 HP, 60 in all.
  EXPECT_EQ(cook.hp(), 160);
  EXPECT_EQ(eater.hp(), 190);  // 60 x 1.5
  // A unit at 0 HP is skipped, so a team heal cannot bring it back.
  EXPECT_EQ(fallen.hp(), 0);
}

TEST_F(SkillEffectTest, EmergencyHealFiresOnceAndRearmsAfterAnOutsideHeal) {
  UnitSkillDef& secondWind = Skill(SkillEffectType::EmergencyHealBelowHp);
  EmergencyHealBelowHpData& d = secondWind.emergencyHealBelowHp;
  d.hpThreshold = 0.3f;
  d.canRearmAfterRecovery = true;
  d.rearmHpThreshold = 0.6f;
  d.baseMaxHpHealPercent = 0.2f;
  Unit& unit = SkilledUnit("viking", {&secondWind});

  unit.TakeDamage(750);  // to 25 %, healed by 200
  EXPECT_EQ(unit.hp(), 450);
  // The skill's own heal reached only 45 %, short of the 60 % that arms it again, so this drop
  // goes unhealed.
  unit.TakeDamage(250);  // to 20 %: spent
  EXPECT_EQ(unit.hp(), 200);
  unit.Heal(400);        // 60 %: armed again
  // Both thresholds include their own value: exactly 60 % arms the skill, and exactly 30 % fires
  // it, 300 + 200 = 500.
  unit.TakeDamage(300);  // to 30 %
  EXPECT_EQ(unit.hp(), 500);
  // A lethal hit on an armed state heals first.
  unit.Heal(200);
  unit.SetHp(300);
  unit.TakeDamage(400);
  // The heal comes before the damage: 300 + 200 - 400 = 100. In the opposite order the unit would
  // have reached 0 first.
  EXPECT_EQ(unit.hp(), 100);
}

TEST_F(SkillEffectTest, SkillClonesFillTheRoomTheyHaveAndLeaveWithTheCombat) {
  MakeController(GamePhase::Combat, true);
  UnitSkillDef& host = Skill(SkillEffectType::CloneSelfOnAttack);
  host.cloneSelfOnAttack.baseChance = 1;
  host.cloneSelfOnAttack.baseCloneCount = 2;
  UnitSkillDef& warCry = Skill(SkillEffectType::TeamAttackPowerBuff);
  warCry.teamAttackPowerBuff.baseEffectPercent = 0.1f;
  Unit& unit = SkilledUnit("viking", {&host, &warCry});
  Unit& ally = SkilledUnit("viking", {}, {3, 0});
  Enemy& target = MakeEnemy({0, 2});
  UnitSkillTrigger& trigger = TriggerOf(unit);

  // Each hit asks for two clones, but the owner has room for three: the second hit adds one and
  // the third none.
  for (size_t expected : {2u, 3u, 3u}) {
    trigger.OnHitEnemy(target, 10);
    EXPECT_EQ(trigger.activeSkillClones.size(), expected);
  }
  Unit& clone = *trigger.activeSkillClones[0];
  EXPECT_TRUE(clone.isSkillClone());
  EXPECT_EQ(clone.object().name(), "viking_SkillClone");
  // The first clone stands to the left of its owner and the second to the right.
  EXPECT_LT(clone.object().position().x, unit.object().position().x);
  EXPECT_GT(trigger.activeSkillClones[1]->object().position().x, unit.object().position().x);
  // Each clone carries the team buff too, and the buffs add up: 1 + 4 x 0.1.
  EXPECT_NEAR(ally.stats->externalAtkMult, 1.4f, 1e-5f);  // the owner and its three clones
  // A clone's own hit makes no clones.
  TriggerOf(clone).OnHitEnemy(target, 10);
  // The clone's chance is also 1, so it is a rule and not luck that stops it.
  EXPECT_EQ(TriggerOf(clone).activeSkillClones.size(), 0u);

  trigger.OnCombatExit();
  // The step lets the removal take effect before the ally's buff is read; only the owner's 0.1 is
  // left.
  Step();
  EXPECT_TRUE(trigger.activeSkillClones.empty());
  EXPECT_NEAR(ally.stats->externalAtkMult, 1.1f, 1e-5f);
}

TEST_F(SkillEffectTest, SkillClonesBesideTheEdgeStandOnTheOtherSideInsideTheView) {
  MakeController(GamePhase::Combat, true);
  UnitSkillDef& host = Skill(SkillEffectType::CloneSelfOnAttack);
  host.cloneSelfOnAttack.baseChance = 1;
  host.cloneSelfOnAttack.baseCloneCount = 3;
  const Rect view = camera.worldView();
  // The unit stands half a unit from the left edge of the view. The clamp is set while the
  // template is built, so copies made from it have it as well.
  Unit& unit = SkilledUnit("viking", {&host}, {view.x + 0.5f, 0}, Unit::AttackMode::Melee,
                           [](Unit& u) { u.settings.clamp.clampToScreen = true; });
  TriggerOf(unit).OnHitEnemy(MakeEnemy({view.x + 0.5f, 2}), 10);

  const UnitSkillTrigger& trigger = TriggerOf(unit);
  ASSERT_EQ(trigger.activeSkillClones.size(), 3u);
  const float half = unit.GetVisualHalfWidthWorld();
  for (const Ref<Unit>& clone : trigger.activeSkillClones) {
    const float x = clone->object().position().x;
    EXPECT_GT(x, unit.object().position().x);  // no room on the left
    // The half width is taken off and added on so that the whole sprite, not just its centre, has
    // to lie inside the view.
    EXPECT_GE(x - half, view.x);
    EXPECT_LE(x + half, view.x + view.width);
  }
}

}  // namespace
}  // namespace keg::test
