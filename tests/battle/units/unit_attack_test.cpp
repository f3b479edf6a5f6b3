/*
 * Runs melee, area, ranged and healing units against enemies and allies and checks when a hit or
 * heal lands, on whom, and for how much. The fixture registers projectile and hitbox templates by
 * name, and unit settings refer to those names, so an attack can spawn them. Combat tests create a
 * controller in the combat phase, then the units, and step the world past the hit delay and the
 * flight time; the step lengths are chosen around these delays. Timing, critical, spread and heal
 * formulas are also checked directly as plain functions.
 */
#include "battle/units/attack_hitbox.h"
#include "battle/units/attack_math.h"
#include "battle/units/heal_projectile.h"
#include "battle/units/healer_unit.h"
#include "battle/units/homing_projectile.h"
#include "battle/units/unit_fixture.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"

namespace keg::test {
namespace {

class UnitAttackTest : public UnitFieldTest {
 protected:
  // The names must be registered before a unit attacks, since its settings hold only the name and
  // not the template.
  UnitAttackTest() {
    Register(std::make_unique<Template>("test/arrow", [](SceneObject& root) {
      root.AddComponent<SpriteRenderer>();
      root.AddComponent<HomingProjectile>();
    }));
    // A heal shot works by touch, so unlike the arrow it carries a trigger collider and a body.
    Register(std::make_unique<Template>("test/heal", [](SceneObject& root) {
      root.AddComponent<CircleCollider>(0.2f).isTrigger = true;
      root.AddComponent<Rigidbody>();
      root.AddComponent<HealProjectile>();
    }));
    Register(std::make_unique<Template>("test/hitbox", [](SceneObject& root) {
      root.AddComponent<BoxCollider>().isTrigger = true;
      root.AddComponent<AttackHitbox2D>();
    }));
  }

  Unit& Fighter(Unit::AttackMode mode, const std::function<void(Unit&)>& more = {}) {
    return MakeUnit("viking", mode, {0, 0}, [&](Unit& u) {
      u.settings.proj.projectilePrefab = "test/arrow";
      // Ranged modes reach targets 4 units away in these tests; the others have to stand next to
      // theirs.
      u.settings.combat.range =
          mode == Unit::AttackMode::Ranged || mode == Unit::AttackMode::RangedAOE ? 5 : 1;
      // Applied last, so a test can override the prefab and the range set here.
      if (more) more(u);
    });
  }

  // Units with a collider and body, so that heal shots can touch them.
  Unit& Ally(Vec2 at, int hpLost) {
    Unit& ally = MakeUnit("viking", Unit::AttackMode::Melee, at,
                          [](Unit& u) { u.object().AddComponent<CircleCollider>(0.3f); });
    // Loss is counted from the full bar: with 1000 max HP, a loss of 600 leaves 400.
    ally.SetHp(ally.MaxHP() - hpLost);
    return ally;
  }
};

TEST_F(UnitAttackTest, TimingFollowsTheIntervalAndTheSkillSpeed) {
  struct Case {
    float interval, speed, cooldown, hit;
  };
  // Speed 2 halves both times. At interval 0.1 the 0.18 s hit would come after the cooldown, so it
  // is held to 85 % of it, 0.085. Interval 0.01 meets the cooldown floor of 0.02, and the hit
  // follows at 0.85 * 0.02 = 0.017.
  for (Case c : {Case{0.7f, 1, 0.7f, 0.18f}, Case{0.7f, 2, 0.35f, 0.09f}, Case{0.1f, 1, 0.1f, 0.085f},
                 Case{0.01f, 1, 0.02f, 0.017f}}) {
    AttackTiming t = AttackTimingFor(c.interval, c.speed, 0.18f);
    EXPECT_NEAR(t.cooldown, c.cooldown, 1e-6f) << c.interval << " x" << c.speed;
    EXPECT_NEAR(t.hitDelay, c.hit, 1e-6f) << c.interval << " x" << c.speed;
  }
}

TEST_F(UnitAttackTest, CriticalDamageAndChance) {
  CriticalSettings crit;
  EXPECT_EQ(CriticalDamage(101, crit), 152);  // 151.5 rounds to even
  // A multiplier below 1 counts as 1, so a critical hit is never weaker than a normal one.
  crit.critMultiplier = 0.5f;
  EXPECT_EQ(CriticalDamage(101, crit), 101);
  // Chances above 1 are cut to 1, and switching criticals off wins over any chance.
  crit.critChance = 1.5f;
  EXPECT_EQ(CriticalChance(crit), 1);
  crit.enableCritical = false;
  EXPECT_EQ(CriticalChance(crit), 0);
  // The spread is the whole fan: 30 degrees over 3 shots gives steps of 30 / (3 - 1) = 15, centred
  // on 0. A single shot has no step to divide by and goes straight.
  EXPECT_EQ(ExtraShotAngle(0, 3, 30), -15);
  EXPECT_EQ(ExtraShotAngle(1, 3, 30), 0);
  EXPECT_EQ(ExtraShotAngle(2, 3, 30), 15);
  EXPECT_EQ(ExtraShotAngle(0, 1, 30), 0);
}

TEST_F(UnitAttackTest, MeleeAndTankerHitTheNearestEnemyOnTheHitTimer) {
  for (Unit::AttackMode mode : {Unit::AttackMode::Melee, Unit::AttackMode::Tanker}) {
    auto& flow = MakeController(GamePhase::Combat, true);
    Unit& unit = Fighter(mode);
    Enemy& near = MakeEnemy({0.8f, 0});
    // Also within reach, on the other side and only 0.1 farther, so the choice of target rests on
    // distance.
    Enemy& far = MakeEnemy({-0.9f, 0});
    Step();
    StepFor(0.15f);
    EXPECT_EQ(near.hp, 1000);  // the hit lands 0.18 s after the start
    StepFor(0.1f);
    EXPECT_EQ(near.hp, 900);
    EXPECT_EQ(far.hp, 1000);
    EXPECT_EQ(unit.GetTotalDamageDealt(), 100);
    // Everything from this round goes before the next mode starts; a leftover enemy or controller
    // would take part in it. The step lets the removal take effect.
    Destroy(unit.object());
    Destroy(near.object());
    Destroy(far.object());
    Destroy(flow.object());
    Step();
  }
}

TEST_F(UnitAttackTest, MeleeMultiHitsOneTargetUpToItsCapAndStopsWhenItDies) {
  MakeController(GamePhase::Combat, true);
  // The long interval leaves room for one attack in the 1.5 s checked, so the damage shows the cap
  // of a single attack: 8 hits of 100.
  Fighter(Unit::AttackMode::MeleeMulti, [](Unit& u) { u.settings.combat.attackInterval = 5; });
  Enemy& target = MakeEnemy({0.5f, 0}, 10000);
  // Within reach as well, but all the hits of one attack stay with the target it began on.
  Enemy& beside = MakeEnemy({0.6f, 0.1f}, 10000);
  StepFor(1.5f);
  EXPECT_EQ(target.hp, 10000 - 8 * 100);
  EXPECT_EQ(beside.hp, 10000);

  // Held through a Ref because the enemy disappears when it dies, and a plain reference would then
  // dangle. At 250 HP the third hit kills it, well below the cap.
  Ref<Enemy> weak = MakeEnemy({-0.5f, 0}, 250);
  Destroy(target.object());
  Destroy(beside.object());
  // Longer than the 5 s interval, so that a new attack can begin on the weak enemy.
  StepFor(6);
  EXPECT_TRUE(!weak || weak->hp == 0);  // a killed enemy removes itself
}

TEST_F(UnitAttackTest, MultiHitFallbackLandsEveryHitWhenTheClipSendsNoEvent) {
  MakeController(GamePhase::Combat, true);
  Unit& unit = Fighter(Unit::AttackMode::MeleeMulti, [](Unit& u) {
    u.settings.useAttackHitFallback = true;
    u.settings.combat.attackInterval = 5;
    // The controller accepts the attack trigger, but its only state has no clip, so no animation
    // event can deliver the hit.
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"Attack", ParameterType::Trigger});
    controller->states.push_back({"Idle", nullptr});
    u.object().AddComponent<Animator>().SetController(controller);
  });
  // With code-driven hits off as well, the fallback is the only thing left that can land them.
  unit.GetComponent<UnitAttack>()->useCodeDrivenAttackHit = false;
  Enemy& target = MakeEnemy({0.5f, 0}, 10000);
  // Stops between the first hit at 0.28 s and the second at 0.34 s.
  StepFor(0.3f);
  EXPECT_EQ(target.hp, 10000 - 100);
  StepFor(0.2f);
  EXPECT_EQ(target.hp, 10000 - 300);  // 0.28, 0.34 and 0.40 s after the start
}

TEST_F(UnitAttackTest, MeleeAreaCircleHitsItsCapOfTheCrowd) {
  MakeController(GamePhase::Combat, true);
  Fighter(Unit::AttackMode::MeleeAOE, [](Unit& u) {
    // Without the prefab the attack looks for enemies in a circle instead of spawning a hitbox.
    u.settings.aoe.meleeAoeUseHitboxPrefab = false;
    u.settings.aoe.aoeMaxTargets = 3;
  });
  std::vector<Enemy*> crowd;
  for (int i = 0; i < 5; ++i) crowd.push_back(&MakeEnemy({0.8f + 0.1f * static_cast<float>(i), 0}));
  Enemy& outside = MakeEnemy({0.8f, 3});
  StepFor(0.3f);
  // The test counts hits rather than naming enemies, so it does not fix which three of the five
  // are chosen.
  int hit = 0;
  for (Enemy* e : crowd) hit += e->hp < 1000;
  EXPECT_EQ(hit, 3);
  EXPECT_EQ(outside.hp, 1000);
}

TEST_F(UnitAttackTest, MeleeAreaHitboxHitsOnlyWhatItTouches) {
  MakeController(GamePhase::Combat, true);
  Fighter(Unit::AttackMode::MeleeAOE, [](Unit& u) {
    u.settings.aoe.meleeAoeHitboxPrefab = "test/hitbox";
    // The box keeps the size from its template, so the reach does not depend on the unit's figure.
    u.settings.aoe.meleeAoeScaleHitboxToUnit = false;
  });
  Enemy& primary = MakeEnemy({0.8f, 0});
  // Beyond the attack range of 1 but touched by the box: range decides when to attack, the hitbox
  // decides who is hit.
  Enemy& touching = MakeEnemy({1.4f, 0});
  Enemy& clear = MakeEnemy({0.8f, 2});
  StepFor(0.3f);
  EXPECT_EQ(primary.hp, 900);
  EXPECT_EQ(touching.hp, 900);
  EXPECT_EQ(clear.hp, 1000);
}

TEST_F(UnitAttackTest, AFittedHitboxTakesTheUnitsSizeWhateverScaleItCameWith) {
  // Without a sprite the figure counts as one world unit square.
  Unit& unit = MakeUnit("viking", Unit::AttackMode::MeleeAOE, {0, 0},
                        [](Unit& u) { u.settings.aoe.meleeAoeHitboxScaleMultiplier = 2; });
  SceneObject* box = SceneObject::Create("Box");
  // A scale the fit must discard; if it stayed, the 2 x 2 collider would cover 6 x 6 in the world.
  box->SetLocalScale(Vec3(3, 3, 1));
  BoxCollider& square = box->AddComponent<BoxCollider>();
  unit.FitMeleeHitboxToUnit_Public(box);
  EXPECT_EQ(box->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(square.size(), Vec2(2, 2));
  // The collider was added without the trigger flag, so the fit has to set it.
  EXPECT_TRUE(square.isTrigger);

  // A collider on a scaled child: its radius makes up for that scale.
  SceneObject* ring = SceneObject::Create("Ring");
  SceneObject* shape = SceneObject::Create("Shape", ring);
  shape->SetLocalScale(Vec3(4, 4, 1));
  CircleCollider& circle = shape->AddComponent<CircleCollider>();
  unit.FitMeleeHitboxToUnit_Public(ring);
  EXPECT_FLOAT_EQ(circle.radius(), 0.25f);  // half of 2, over the scale of 4
  EXPECT_TRUE(circle.isTrigger);
}

TEST_F(UnitAttackTest, RangedShotsFlyToTheTargetAndExtraShotsFanOut) {
  MakeController(GamePhase::Combat, true);
  Unit& archer = Fighter(Unit::AttackMode::Ranged, [](Unit& u) {
    auto& skills = u.object().AddComponent<RecordingSkills>();
    skills.extraShots = 2;
    skills.extraSpread = 20;
  });
  Enemy& target = MakeEnemy({4, 0}, 10000);
  // Just past the 0.18 s hit delay, so the shots have left but are still in flight.
  StepFor(0.2f);
  // The main shot and the first extra leave together; the second 0.1 s later.
  EXPECT_EQ(world.FindObjectsOfType<HomingProjectile>().size(), 2u);
  StepFor(0.6f);
  // All three shots reach the one target in spite of the fan, and the extras deal full damage.
  EXPECT_EQ(target.hp, 10000 - 300);
  EXPECT_EQ(archer.GetComponent<RecordingSkills>()->hits, (std::vector<int>{100, 100, 100}));
}

TEST_F(UnitAttackTest, UnaimedShotsLeaveTheWayTheFigureFaces) {
  MakeController(GamePhase::Combat, true);
  Fighter(Unit::AttackMode::Ranged, [](Unit& u) {
    // Without aiming, the direction comes from the way the figure faces, and that turns towards
    // the target's side.
    u.settings.proj.useRangedAimAtTarget = false;
    u.object().AddComponent<SpriteRenderer>();
  });
  MakeEnemy({4, 1}, 10000);
  StepFor(0.2f);
  auto shots = world.FindObjectsOfType<HomingProjectile>();
  // Ends the test here if there is no shot, because the next check indexes the list.
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_GT(shots[0]->velocityDir.x, 0.9f);  // the target is on the right
}

TEST_F(UnitAttackTest, AreaShotsExplodeOverEveryoneInReach) {
  MakeController(GamePhase::Combat, true);
  Unit& thrower = Fighter(Unit::AttackMode::RangedAOE, [](Unit& u) {
    // Measured from the target, the second enemy is about 0.85 away and inside the blast, the
    // third is 2.5 away and outside.
    u.settings.aoe.aoeRadiusRanged = 1.5f;
    u.object().AddComponent<RecordingSkills>();
  });
  Enemy& target = MakeEnemy({4, 0}, 1000);
  Enemy& nearby = MakeEnemy({4.6f, 0.6f}, 50);
  Enemy& away = MakeEnemy({4, 2.5f}, 1000);
  StepFor(0.7f);
  EXPECT_EQ(target.hp, 900);
  EXPECT_EQ(nearby.hp, 0);
  EXPECT_EQ(away.hp, 1000);
  // An explosion reports its full damage, however little HP was left.
  auto* skills = thrower.GetComponent<RecordingSkills>();
  EXPECT_EQ(skills->hits, (std::vector<int>{100, 100}));
  EXPECT_EQ(skills->kills, 1);
}

TEST_F(UnitAttackTest, AShotHitsTheFirstEnemyOnItsPath) {
  MakeController(GamePhase::Combat, true);
  Fighter(Unit::AttackMode::Ranged);
  Enemy& target = MakeEnemy({4, 0}, 1000);
  StepFor(0.2f);
  // Added after the shot has left, so the unit cannot have aimed at it: the hit comes from the
  // flight path alone. The shot is spent there and the target behind stays whole.
  Enemy& inTheWay = MakeEnemy({2, 0}, 1000);
  StepFor(0.5f);
  EXPECT_EQ(inTheWay.hp, 900);
  EXPECT_EQ(target.hp, 1000);
}

TEST_F(UnitAttackTest, AHealerShootsTheMostHurtAllyAndNeverAnotherHealer) {
  MakeController(GamePhase::Combat, true);
  Register(std::make_unique<Template>("test/heal_fx", [](SceneObject&) {}));
  Unit& healer = MakeUnit("shaman", Unit::AttackMode::HealRanged, {0, 0}, [](Unit& u) {
    u.settings.healer.healProjectilePrefab = "test/heal";
    u.settings.healer.healVfxPrefab = "test/heal_fx";
    u.object().AddComponent<CircleCollider>(0.3f);
  });
  Unit& scratched = Ally({1, 1}, 100);
  Unit& hurt = Ally({-1, 1}, 600);
  Step();
  // The choice is made as the attack starts: 400 HP against 900, although both stand equally far
  // away.
  EXPECT_EQ(healer.GetComponent<UnitAttack>()->currentHealTarget.get(), &hurt);
  // Covers the hit delay and the flight, since the heal counts only when the shot arrives.
  StepFor(0.5f);
  // 10 % of the ally's max HP at level 1, with the heal's effect on the healed ally.
  EXPECT_EQ(hurt.hp(), 500);
  EXPECT_EQ(scratched.hp(), 900);
  SceneObject* effect = world.FindObjectByName("test/heal_fx");
  ASSERT_TRUE(effect);
  // As a child of the ally the effect moves along with it.
  EXPECT_EQ(effect->parent(), &hurt.object());
}

TEST_F(UnitAttackTest, HealStylesReachTheirAllies) {
  struct Case {
    HealCastStyle style;
    int healed;
  };
  for (Case c : {Case{HealCastStyle::MarkMulti, 2}, Case{HealCastStyle::AoeRadius, 1}}) {
    // Adds the style's number to a failure message, as both cases share the same checks.
    SCOPED_TRACE(static_cast<int>(c.style));
    auto& flow = MakeController(GamePhase::Combat, true);
    Unit& healer = MakeUnit("shaman", Unit::AttackMode::HealRanged, {0, 0}, [&](Unit& u) {
      u.settings.healer.healProjectilePrefab = "test/heal";
      u.settings.healer.healCastStyle = c.style;
      u.settings.healer.healTargetsPerCast = 2;
      // The second ally is 1.7 from the healer and 2.7 from the first ally, outside this radius
      // from either.
      u.settings.healer.healAoeRadius = 1.5f;
      u.object().AddComponent<CircleCollider>(0.3f);
    });
    // The neediest two; the area reaches only the first.
    std::vector<Unit*> allies = {&Ally({1, 0}, 500), &Ally({-1.7f, 0}, 300), &Ally({0, -3}, 100)};
    // HP is noted first, so the count below asks who gained anything and leaves the amounts to
    // other tests.
    std::vector<int> before;
    for (Unit* a : allies) before.push_back(a->hp());
    StepFor(1);
    int healed = 0;
    for (size_t i = 0; i < allies.size(); ++i) healed += allies[i]->hp() > before[i];
    EXPECT_EQ(healed, c.healed);
    for (Unit* a : allies) Destroy(a->object());
    // Shots may still be in flight towards allies just destroyed, so they go too before the next
    // style is tried.
    for (HealProjectile* shot : world.FindObjectsOfType<HealProjectile>()) Destroy(shot->object());
    Destroy(healer.object());
    Destroy(flow.object());
    Step();
  }
}

TEST_F(UnitAttackTest, HealAmountsScaleWithTheHealersLevelAndSkills) {
  // Levels count from 1: 1000 * (0.1 + 2 * 0.05) = 200. The skill factor in the next case makes it
  // 200 * 1.25 = 250.
  EXPECT_EQ(HealAmountFor(1000, 3, 0.1f, 0.05f, 1, false), 200);
  EXPECT_EQ(HealAmountFor(1000, 3, 0.1f, 0.05f, 1.25f, true), 250);
  EXPECT_EQ(HealAmountFor(1000, 1, 3, 0, 1, false), 1000);  // never more than the ally's max HP
  EXPECT_EQ(HealAmountFor(0, 1, 0.1f, 0, 1, false), 0);
}

TEST_F(UnitAttackTest, AHealShotPassesOtherUnitsAndHealsOnlyItsAlly) {
  MakeController(GamePhase::Combat, true);
  // Stands on the straight line between the shot's start and its ally, so the shot has to pass
  // through it.
  Unit& other = Ally({1, 0}, 500);
  Unit& ally = Ally({2, 0}, 500);
  const Template* shot = TemplateLibrary::Find("test/heal");
  // A bare healer with no unit around it, so the only shots are the ones fired by hand.
  auto& healer = SceneObject::Create("Healer")->AddComponent<HealerUnit>();
  const auto fire = [&](int amount) {
    auto* heal = shot->Instantiate(nullptr, Vec3(0, 0, Unit::kDepth))->GetComponent<HealProjectile>();
    heal->Init(&ally, {1, 0}, 10, amount);
    // Set before the world steps, so that the shot knows its healer when it arrives.
    heal->shooter = Ref<HealerUnit>(&healer);
    StepFor(0.4f);
  };
  fire(80);
  EXPECT_EQ(other.hp(), 500);
  EXPECT_EQ(ally.hp(), 580);
  // The shot removes itself once it has healed.
  EXPECT_TRUE(world.FindObjectsOfType<HealProjectile>().empty());
  // The healer is told of what its shots gave back, which a full HP bar caps.
  fire(100000);
  EXPECT_EQ(ally.hp(), ally.MaxHP());
  // 80 from the first shot and 420 from the second, which found only that much missing: 500 in
  // all, not 100080.
  EXPECT_EQ(healer.hpRestored, ally.MaxHP() - 500);
}

}  // namespace
}  // namespace keg::test
