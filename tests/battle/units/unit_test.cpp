/*
 * Exercises the unit as an actor in a scene: merging, skill clones, dying and coming back,
 * fighting under either kind of controller, and the payload that goes with a hit. It ends with the
 * card shop's healer, a separate class with its own level, hp and list. Units take their cue from
 * the controller's phase, so a test sets the phase and then steps the world to let them notice.
 * The switch that allows revival is static and shared by all units, so a test that clears it must
 * set it back.
 */
#include "battle/units/unit.h"

#include "battle/feedback/hp_bar.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/widgets/canvas.h"

namespace keg::test {
namespace {

// Adds a tombstone template, which units find by its name through deadPrefab. The template keeps a
// pointer to this fixture and hands out the address of its sprite, so it must not be built after
// the fixture is gone; the base class unregisters it.
class UnitActorTest : public UnitFieldTest {
 protected:
  UnitActorTest() {
    Register(std::make_unique<Template>("test/tombstone", [this](SceneObject& root) {
      root.AddComponent<SpriteRenderer>().SetSprite(static_cast<const Sprite*>(&_stoneSprite));
    }));
  }

  // A unit with a visual root holding its sprite, and a tombstone template.
  Unit& Mortal(const std::string& id = "viking") {
    // The children are made in the configure step, while the unit is still dormant, so that they
    // exist when it wakes. The name in visualRoot has to match the child's name.
    return MakeUnit(id, Unit::AttackMode::Melee, {0, 0}, [](Unit& u) {
      SceneObject* visual = SceneObject::Create("Visual", &u.object());
      SceneObject::Create("body", visual)->AddComponent<SpriteRenderer>();
      u.settings.render.visualRoot = "Visual";
      u.settings.death.deadPrefab = "test/tombstone";
    });
  }

  Sprite _stoneSprite;
};

TEST_F(UnitActorTest, MergingRaisesTheStatsTheUnitShows) {
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0});
  EXPECT_EQ(unit.MaxHP(), 1000);
  // The argument is the highest level allowed: the unit goes from 1 to 2 to 3, and the third try
  // is refused.
  EXPECT_TRUE(unit.TryUpgrade(3));
  EXPECT_EQ(unit.MaxHP(), 1500);
  EXPECT_EQ(unit.Damage(), 150);
  EXPECT_TRUE(unit.TryUpgrade(3));
  EXPECT_EQ(unit.MaxHP(), 3500);
  EXPECT_EQ(unit.Damage(), 350);
  EXPECT_EQ(unit.hp(), 3500);
  EXPECT_FALSE(unit.TryUpgrade(3));

  // A level-3 passive adds on top: 20 % HP and attack here.
  Unit& veteran = MakeUnit("veteran", Unit::AttackMode::Melee, {0, 0});
  veteran.SetLevel(3);
  // 3500 x 1.2 = 4200 HP, and 350 x 1.2 = 420 damage.
  EXPECT_EQ(veteran.MaxHP(), 4200);
  EXPECT_EQ(veteran.Damage(), 420);
}

TEST_F(UnitActorTest, ACloneStartsAtItsShareOfHpWhateverItsDamageTakenMultiplier) {
  // "shield" takes half damage at level 3: a plain hit lowering would leave it at 70 %.
  Unit& owner = MakeUnit("shield", Unit::AttackMode::Melee, {0, 0});
  owner.SetLevel(3);
  CanvasGroup& panel = SceneObject::Create("Panel", &owner.object())->AddComponent<CanvasGroup>();
  owner.ConfigureAsSkillClone(0.4f, 0.5f, 0.8f);
  // 40 % of 3500 is 1400. Sent as a hit, the missing 2100 would be halved to 1050 and leave 2450,
  // the 70 % named above.
  EXPECT_EQ(owner.hp(), 1400);
  EXPECT_FLOAT_EQ(panel.alpha, 0.5f);  // sprites and canvas groups alike turn translucent
  EXPECT_FALSE(owner.IsDead());
  EXPECT_TRUE(owner.isSkillClone());
  // A clone counts as having reported already, so it adds no arrival to the wave.
  EXPECT_TRUE(owner.advance().reportedArrivedThisWave());

  Unit& weakest = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0});
  weakest.ConfigureAsSkillClone(0, 2, 0);
  // A share of 0 is raised to 0.01, so the clone starts with 10 of 1000 HP instead of dead; the
  // alpha of 2 is cut to 1.
  EXPECT_EQ(weakest.SkillCloneStatMultiplier(), 0.01f);
  EXPECT_EQ(weakest.SkillCloneAlpha(), 1);
  EXPECT_EQ(weakest.hp(), 10);
}

TEST_F(UnitActorTest, SettingHpExactlyStillKillsAtZero) {
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0});
  unit.SetHp(5000);
  EXPECT_EQ(unit.hp(), 1000);
  unit.SetHp(0);
  EXPECT_TRUE(unit.IsDead());
}

TEST_F(UnitActorTest, ADeadUnitDropsATombstoneThatFadesAndComesBackInTheNextShop) {
  auto& flow = MakeController(GamePhase::Combat, true);
  Unit& unit = Mortal();
  Step();
  unit.TakeDamage(5000);
  ASSERT_TRUE(unit.IsDead());
  SceneObject* stone = unit.deathDisplay().tombstone();
  ASSERT_TRUE(stone);
  EXPECT_NEAR(stone->position().y, 2, 1e-4f);  // dropped from 2 above
  // The sprites go at once, but the visual root stays active until the tombstone has faded.
  EXPECT_FALSE(unit.visualRoot()->FindChild("body")->GetComponent<SpriteRenderer>()->enabled());

  StepFor(0.2f);
  float midDrop = stone->position().y;
  EXPECT_GT(midDrop, 0);
  EXPECT_LT(midDrop, 2);
  StepFor(0.3f);
  EXPECT_NEAR(stone->position().y, 0, 1e-4f);
  StepFor(0.5f);  // past the 0.75 s delay: fading
  float alpha = stone->GetComponent<SpriteRenderer>()->color.a;
  EXPECT_GT(alpha, 0);
  EXPECT_LT(alpha, 1);
  // 1.5 seconds after death the fade is over: the root is switched off and the tombstone is gone.
  StepFor(0.5f);
  EXPECT_FALSE(unit.visualRoot()->activeSelf());
  EXPECT_FALSE(unit.deathDisplay().tombstone());

  // It stays dead for the rest of the wave, and is back in the next shop.
  unit.TakeDamage(10);
  EXPECT_TRUE(unit.IsDead());
  flow.phase = GamePhase::Shop;
  Step();
  EXPECT_FALSE(unit.IsDead());
  EXPECT_EQ(unit.hp(), 1000);
  EXPECT_TRUE(unit.visualRoot()->activeSelf());
  // Revival has to undo both steps, the inactive root and the disabled sprites, or the unit would
  // fight unseen.
  EXPECT_TRUE(unit.visualRoot()->FindChild("body")->GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(UnitActorTest, ARevivalDuringTheDelayRemovesTheTombstone) {
  MakeController(GamePhase::Combat, true);
  Unit& unit = Mortal();
  Step();
  unit.TakeDamage(5000);
  StepFor(0.3f);
  unit.OnShopStart();
  EXPECT_FALSE(unit.IsDead());
  // Long enough to pass the delay and the fade that the death began: a hide left pending would
  // switch off the revived unit here.
  StepFor(1.5f);
  EXPECT_TRUE(unit.visualRoot()->activeSelf());
  EXPECT_FALSE(unit.deathDisplay().tombstone());
}

TEST_F(UnitActorTest, AClosedReviveGateLeavesDeadUnitsDead) {
  auto& flow = MakeController(GamePhase::Combat, true);
  Unit& unit = Mortal();
  Step();
  unit.TakeDamage(5000);
  Unit::AllowReviveOnShopStart_Global = false;
  flow.phase = GamePhase::Shop;
  Step();
  // Set back before the check, so that later tests start with revival allowed.
  Unit::AllowReviveOnShopStart_Global = true;
  EXPECT_TRUE(unit.IsDead());
}

// The card shop's controller has no engage gate: its units fight as soon as the wave starts.
TEST_F(UnitActorTest, UnitsIdleWithoutAControllerAndFightUnderTheCardShopOne) {
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {1, 1});
  Enemy& enemy = MakeEnemy({1.5f, 1});
  StepFor(0.5f);
  // No controller means no phase, and the unit neither moves nor strikes, though the enemy is 0.5
  // away and its range is 1.5.
  EXPECT_FALSE(unit.lastPhase());
  EXPECT_EQ(unit.object().position(), Vec3(1, 1, Unit::kDepth));
  EXPECT_EQ(enemy.hp, 1000);

  SceneObject::Create("Flow")->AddComponent<FakeRunController>(RunController::Kind::GameFlow).phase =
      GamePhase::Combat;
  StepFor(1.5f);
  EXPECT_EQ(unit.lastPhase(), GamePhase::Combat);
  EXPECT_LT(enemy.hp, 1000);
}

TEST_F(UnitActorTest, TheStrongestPlacedUnitScalesDamageNumbers) {
  auto& flow = MakeController(GamePhase::Shop, true);
  flow.globalUnitDamageMult = 1.5f;
  MakeUnit("viking", Unit::AttackMode::Melee, {0, 0});
  Unit& strong = MakeUnit("viking", Unit::AttackMode::Melee, {1, 0});
  strong.SetLevel(2);
  Step();
  // The level-2 unit has 100 x 1.5 = 150, times the global 1.5 = 225; the other one would give
  // 150.
  EXPECT_EQ(Unit::GetMaxPlacedBaseDamage(), 225);
}

TEST_F(UnitActorTest, HitsHandTheEnemyTheUnitsGradeBeforeTheDamage) {
  MakeController(GamePhase::Combat, true);
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0}, [](Unit& u) {
    u.settings.card.grade = HitGrade::Hero;
    u.settings.combat.range = 1;
  });
  // Records the payload as the damage lands.
  struct Watcher : Enemy {
    std::optional<DamagePopupPayload> seen;
    bool ReceivePopupPayload(std::string_view name, const DamagePopupPayload& p) override {
      // HP is still full only before the first damage lands, so a payload sent after it would
      // leave seen empty. Later hits do not replace the first payload.
      if (hp == MaxHP()) seen = p;
      return Enemy::ReceivePopupPayload(name, p);
    }
  };
  SceneObject* object = SceneObject::Create("Watcher");
  object->SetPosition(Vec3(0.5f, 0, Unit::kDepth));
  Watcher& watcher = object->AddComponent<Watcher>();
  StepFor(0.3f);
  ASSERT_TRUE(watcher.seen);
  EXPECT_EQ(watcher.seen->grade, HitGrade::Hero);
  EXPECT_EQ(watcher.seen->damage, 100);
  EXPECT_EQ(watcher.seen->source.get(), &unit);
}

TEST_F(UnitActorTest, CardShopHealersScaleByLevelAndStayIdleUnderTheLiveController) {
  auto& healer = SceneObject::Create("Healer")->AddComponent<HealerUnit>();
  EXPECT_EQ(healer.MaxHP(), 30);
  healer.level = 2;
  // Each level adds 30 % of the base, not of the level before: 30, 39, 48.
  EXPECT_EQ(healer.MaxHP(), 39);
  EXPECT_EQ(healer.HealAmount(), 8);
  healer.level = 3;
  EXPECT_EQ(healer.MaxHP(), 48);
  EXPECT_EQ(healer.HealAmount(), 9);

  healer.level = 1;
  healer.hp = 10;
  healer.healToFullOnUpgrade = false;
  EXPECT_TRUE(healer.TryUpgrade(3));
  // Without the full heal, hp gains just what the maximum gained: 10 + 9 = 19.
  EXPECT_EQ(healer.hp, 19);

  MakeController(GamePhase::Combat, true);
  Unit& hurt = MakeUnit("viking", Unit::AttackMode::Melee, {2, 0});
  hurt.SetHp(100);
  Vec3 before = healer.object().position();
  StepFor(0.5f);
  // A badly hurt unit stands nearby, yet the healer does not move and records no phase.
  EXPECT_EQ(healer.object().position(), before);
  EXPECT_FALSE(healer.lastPhase);
}

TEST_F(UnitActorTest, ADeactivatedCardShopHealerLeavesTheList) {
  auto& healer = SceneObject::Create("Healer")->AddComponent<HealerUnit>();
  // Makes death deactivate the object instead of destroying it; the healer must then leave the
  // list on deactivation, or others would still find it there.
  healer.destroyOnDeath = false;
  EXPECT_EQ(HealerUnit::All().size(), 1u);
  healer.TakeDamage(100);
  EXPECT_FALSE(healer.object().activeSelf());
  EXPECT_TRUE(HealerUnit::All().empty());
}

}  // namespace
}  // namespace keg::test
