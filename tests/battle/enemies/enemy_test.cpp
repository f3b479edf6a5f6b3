/*
 * Drives Enemy through a stepped battle world and checks scaling, damage, control effects, deaths,
 * targeting, attacks and the goal line. A typical test builds an enemy with MakeEnemy, steps once
 * or twice so that it starts, then hits it or lets time run. Results are read from the enemy's
 * fields, from the popups and missiles in the world, and from the calls that FakeRunController
 * recorded. Enemies move only while a live controller is in the combat phase and engaged, so tests
 * that need combat create one first.
 */
#include "battle/enemies/enemy.h"

#include "battle/enemies/enemy_fixture.h"
#include "battle/enemies/enemy_projectile.h"
#include "battle/enemies/goal_line.h"
#include "battle/feedback/damage_popup.h"
#include "battle/units/healer_unit.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/template.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Enemies get these templates by pointer. At namespace scope they outlive each test's world.
const Template kPopup{"Popup", [](SceneObject& root) {
                        root.AddComponent<SortingGroup>();
                        SceneObject::Create("Text", &root)->AddComponent<TextRenderer>();
                        root.AddComponent<DamagePopup>();
                      }};

const Template kMissile{"Missile", [](SceneObject& root) {
                          root.AddComponent<CircleCollider>(0.1f).isTrigger = true;
                          root.AddComponent<Rigidbody>().isKinematic = true;
                          root.AddComponent<EnemyProjectile>();
                        }};

std::vector<DamagePopup*> Popups(World& world) {
  return world.FindObjectsOfType<DamagePopup>();
}

TEST_F(EnemyTest, WaveScalingRoundsHalvesToEvenAndKeepsTowerDamage) {
  struct Case {
    int baseHP;
    float hpMult;
    int expectedHp;
  };
  // 20 x 1.125 is 22.5 and goes down to 22, while 20 x 1.175 is 23.5 and goes up to 24: halves go
  // to the even neighbour. 1 x 0.4 would round to 0, but HP never drops below 1.
  for (Case c : {Case{20, 1.125f, 22}, Case{20, 1.175f, 24}, Case{1, 0.4f, 1}, Case{20, 1, 20}}) {
    Enemy& enemy = MakeEnemy({0, 0, 0}, [&](Enemy& e) { e.baseHP = c.baseHP; });
    enemy.ApplyWaveScale(c.hpMult, 0.05f, 2);
    EXPECT_EQ(enemy.hp, c.expectedHp) << c.baseHP << " x " << c.hpMult;
    EXPECT_EQ(enemy.maxHpThisWave, c.expectedHp);
    EXPECT_FLOAT_EQ(enemy.speed, 0.1f);
    EXPECT_EQ(enemy.damageToUnit, 10);
    EXPECT_EQ(enemy.damageToPlayer, 1);
    EXPECT_EQ(enemy.aoeDamageToPlayer, 2);  // only siege attackers scale it
  }
  // The type is changed by hand, so OnSettingsChanged has to follow before the enemy counts as a
  // siege attacker. Its area damage of 2 then scales by 2.5 to 5, where the other enemies above
  // kept their 2.
  Enemy& siege = MakeEnemy({0, 0, 0}, [](Enemy& e) {
    e.enemyType = EnemyType::Siege;
    e.OnSettingsChanged();
  });
  siege.ApplyWaveScale(1, 1, 2.5f);
  EXPECT_EQ(siege.aoeDamageToPlayer, 5);
  // The start keeps scaled values and takes the HP bar's full from them.
  Step();
  EXPECT_EQ(siege.hp, 20);
  EXPECT_EQ(siege.MaxHP(), 20);
}

TEST_F(EnemyTest, DamageRemovesAtMostWhatIsLeftAndShowsThatNumber) {
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  Unit& attacker = MakeUnit("fighter", {5, 5, 0});
  Enemy& enemy = MakeEnemy({0, 0, 0}, [](Enemy& e) {
    e.damagePopupPrefab = &kPopup;
    e.baseHP = 5;
  });
  Step();
  EXPECT_EQ(enemy.TakeDamage(0, &attacker), 0);
  EXPECT_TRUE(Popups(world).empty());
  // A hit of 12 on 5 HP removes 5. The return value, the attacker's total and the popup all use
  // that 5, so overkill is never credited.
  EXPECT_EQ(enemy.TakeDamage(12, &attacker), 5);
  EXPECT_EQ(attacker.GetTotalDamageDealt(), 5);
  ASSERT_EQ(Popups(world).size(), 1u);
  EXPECT_EQ(Popups(world)[0]->text->text(), "5");
  EXPECT_TRUE(enemy.isDead);
  // A hit on a dead enemy removes nothing and reports no second kill.
  EXPECT_EQ(enemy.TakeDamage(3, &attacker), 0);
  EXPECT_EQ(live.calls, (std::vector<std::string>{"kill"}));
  EXPECT_EQ(EnemyRegistry::AliveCount(), 0);
}

TEST_F(EnemyTest, AnnouncedHitDetailsLastAFifthOfASecondAndSuppressionWaitsForARealHit) {
  Enemy& enemy = MakeEnemy({0, 0, 0}, [](Enemy& e) {
    e.damagePopupPrefab = &kPopup;
    e.baseHP = 1000;
  });
  Step();
  DamagePopupPayload payload;
  payload.isCritical = true;
  payload.grade = HitGrade::Legend;
  enemy.OnDamagePopup(&payload);
  // The first hit lands 0.1 s after its announcement and uses the critical details. The second
  // comes 0.3 s after its own, past the 0.2 s limit, and shows a plain number.
  Run(0.1f);
  enemy.TakeDamage(10);
  enemy.OnDamagePopup(&payload);
  Run(0.3f);
  enemy.TakeDamage(10);
  auto popups = Popups(world);
  ASSERT_EQ(popups.size(), 2u);
  // Critical numbers punch bigger, so the first is larger than the second.
  EXPECT_GT(popups[0]->popupBaseScale().x, popups[1]->popupBaseScale().x);

  // The hit for 0 does not use up the suppression. The next real hit does and shows no popup, so
  // the count stays at 2 until the one after it.
  enemy.SuppressImmediatePopupOnce();
  enemy.TakeDamage(0);
  enemy.TakeDamage(10);
  EXPECT_EQ(Popups(world).size(), 2u);
  enemy.TakeDamage(10);
  EXPECT_EQ(Popups(world).size(), 3u);
}

TEST_F(EnemyTest, QuickHitsReturnTheFlashAndPulseToTheLookBeforeTheFirst) {
  Enemy& enemy = MakeEnemy({0, 0, 0}, [](Enemy& e) {
    SceneObject* art = SceneObject::Create("Art", &e.object());
    art->AddComponent<SpriteRenderer>().color = Color{0.2f, 0.4f, 0.6f, 1};
    e.baseHP = 1000;
  });
  Step();
  SpriteRenderer& art = *enemy.object().FindChild("Art")->GetComponent<SpriteRenderer>();
  // Each hit lands 0.06 s after the last, while the flash is still showing. If a new flash took
  // the current tint as the colour to return to, the art would never get back to its own.
  for (int hit = 0; hit < 4; ++hit) {
    enemy.TakeDamage(1);
    Run(0.06f);
  }
  EXPECT_NE(art.color, (Color{0.2f, 0.4f, 0.6f, 1}));
  Run(1);
  EXPECT_EQ(art.color, (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(art.object().localScale(), Vec3(1, 1, 1));
}

TEST_F(EnemyTest, SlowsAndStunsOverlayIndependently) {
  Enemy& enemy = MakeEnemy({0, 0, 0});
  Step();
  float base = enemy.GetCurrentMoveSpeed();
  enemy.ApplySlow(0.5f, 2);
  enemy.ApplySlow(0.3f, 5);
  // The two slows merge into the stronger amount and the later end. After 4 s the speed is still
  // halved although that slow was given for 2 s, and after 5.1 s it is back to normal.
  Run(4);
  EXPECT_FLOAT_EQ(enemy.GetCurrentMoveSpeed(), base * 0.5f);
  Run(1.1f);
  EXPECT_FLOAT_EQ(enemy.GetCurrentMoveSpeed(), base);
  // A slow is capped at 0.95, so 1.2 leaves a twentieth of the speed instead of turning it
  // negative.
  enemy.ApplySlow(1.2f, 1);
  EXPECT_FLOAT_EQ(enemy.GetCurrentMoveSpeed(), base * (1 - 0.95f));

  double start = Time().time;
  enemy.ApplyStun(3);
  Run(0.5f);
  enemy.ApplyStun(1);
  Run(1.1f);
  EXPECT_FALSE(enemy.isStunned);  // the shorter second stun ends the flag early
  // The stop time keeps the later of the two ends, unlike the flag: the second stun would end at
  // 1.5 s, but the first still holds until 3 s.
  EXPECT_NEAR(enemy.stopMoveUntil, start + 3, 0.02);
}

TEST_F(EnemyTest, TheDeathReportsInOrderAndOnlyMarkedBossesReportTheBoss) {
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  std::vector<std::string> order;
  // The signal is static and the handler refers to a local, so it must be disconnected before the
  // test returns.
  int quest = Enemy::killedForQuests.Connect([&] { order.push_back("quest"); });
  for (bool marked : {true, false}) {
    live.calls.clear();
    order.clear();
    Enemy& boss = MakeEnemy({0, 0, 0}, [&](Enemy& e) {
      e.enemyType = EnemyType::Boss;
      // Both enemies are of the Boss type; this flag alone decides whether the boss kill is
      // reported.
      e.countsAsBossKillReward = marked;
      // Notes the controller's latest call at the moment of death, which proves that the kill and
      // boss reports come before onDeath.
      e.onDeath = [&] { order.push_back("onDeath " + live.calls.back()); };
    });
    Step();
    boss.TakeDamage(1000);
    EXPECT_EQ(live.calls,
              marked ? (std::vector<std::string>{"kill", "boss"}) : (std::vector<std::string>{"kill"}));
    EXPECT_EQ(order, (std::vector<std::string>{"quest", marked ? "onDeath boss" : "onDeath kill"}));
  }
  Enemy::killedForQuests.Disconnect(quest);
}

TEST_F(EnemyTest, AWalkerPassesTheGoalLineTakingTowerHpWithoutAKill) {
  FakeRunController& live = MakeLiveController(GamePhase::Combat);
  MakeTower({0, -4.5f, 0});
  SceneObject* goal = SceneObject::Create("Goal");
  goal->SetPosition({0, -3.6f, 0});
  goal->AddComponent<BoxCollider>(Vec2(8, 0.3f));
  goal->AddComponent<GoalLineTrigger>();
  int deaths = 0;
  // Held by Ref because crossing the line destroys the enemy, and a plain reference would dangle.
  Ref<Enemy> walker(MakeEnemy({0.5f, 0, 0.4f}, [&](Enemy& e) {
    e.damageToPlayer = 2;
    e.onDeath = [&] { ++deaths; };
  }));
  Run(4);
  EXPECT_FALSE(walker);
  EXPECT_EQ(deaths, 1);
  // The walker's onDeath does run, but the controller hears just the tower damage and no "kill".
  EXPECT_EQ(live.calls, (std::vector<std::string>{"damage 2"}));
}

TEST_F(EnemyTest, SiegeStopsShortAndDrainsOnlyWhenItsAreaReachesTheTower) {
  for (float aoe : {2.0f, 3.5f}) {
    FakeRunController& live = MakeLiveController(GamePhase::Combat);
    SceneObject& tower = MakeTower({0, -4, 0});
    // Each pass builds a new tower, so the registry must forget the one from the pass before.
    TowerRegistry::Invalidate("");
    Enemy& siege = MakeEnemy({0, 2, 0.4f}, [&](Enemy& e) {
      e.enemyType = EnemyType::Siege;
      e.aoeRadius = aoe;
      e.aoeDamageToPlayer = 3;
      e.OnSettingsChanged();
    });
    Run(8);
    float gap = siege.object().position().y - tower.position().y;
    // The siege enemy halts between 3.0 and 3.2 from the tower. A radius of 2 falls short of that
    // gap, while 3.5 covers it and keeps hitting.
    EXPECT_LE(gap, 3.2f);
    EXPECT_GT(gap, 3.0f);
    int hits = 0;
    for (const auto& call : live.calls) hits += call == "damage 3";
    if (aoe < 3.2f) {
      EXPECT_EQ(hits, 0) << "the default area never reaches the stopping distance";
    } else {
      EXPECT_GE(hits, 3);
    }
    // Removed at once so the next pass does not find two controllers or two towers.
    world.DestroyImmediate(live.object());
    world.DestroyImmediate(siege.object());
    world.DestroyImmediate(tower);
  }
}

TEST_F(EnemyTest, RolePriorityPassesANearerSupportForATank) {
  struct Case {
    const char* name;
    EnemyType type;
    std::vector<std::pair<std::string, float>> units;  // id and distance below the enemy
    std::string expected;
  };
  const std::vector<Case> cases{
      {"tank over a nearer healer", EnemyType::Normal, {{"healer", 1}, {"tank", 4}}, "tank"},
      {"the nearer of two tanks", EnemyType::Normal, {{"tank", 3}, {"tank#2", 2}}, "tank#2"},
      {"equal distance: first registered", EnemyType::Normal, {{"fighter", 2}, {"fighter#2", 2}}, "fighter"},
      {"a boss takes the nearest", EnemyType::Boss, {{"tank", 2.5f}, {"healer", 1}}, "healer"},
      {"out of reach is ignored", EnemyType::Normal, {{"tank", 5}, {"archer", 2}}, "archer"},
  };
  MakeLiveController(GamePhase::Combat);
  for (const Case& c : cases) {
    std::vector<Unit*> made;
    for (const auto& [id, distance] : c.units) {
      // The part before '#' is the catalogue row, so "tank#2" is a second "tank" with its own
      // object name. Without a '#', find gives npos and the whole id is kept.
      std::string row = id.substr(0, id.find('#'));
      Unit& unit = MakeUnit(row, {float(made.size()) * 0.01f, -distance, 0});
      unit.object().SetName(id);
      made.push_back(&unit);
    }
    Enemy& enemy = MakeEnemy({0, 0, 0.4f}, [&](Enemy& e) {
      e.enemyType = c.type;
      // These settings keep the enemy almost still, so the distances in the table hold while it
      // chooses.
      e.bossPushTower = false;
      e.meleeAttackRange = 0.01f;
      e.baseSpeed = 0.1f;
    });
    Step(), Step();
    ASSERT_TRUE(enemy.targetAny) << c.name;
    EXPECT_EQ(enemy.targetAny->object().name(), c.expected) << c.name;
    // Units and enemies left over would be candidates in the next case.
    world.DestroyImmediate(enemy.object());
    for (Unit* unit : made) world.DestroyImmediate(unit->object());
  }
}

TEST_F(EnemyTest, ABetterUnitComingIntoReachIsTakenAtTheNextPriorityCheck) {
  MakeLiveController(GamePhase::Combat);
  MakeUnit("archer", {0, -2, 0});
  Enemy& enemy = MakeEnemy({0, 0, 0.4f}, [](Enemy& e) { e.baseSpeed = 0.01f; });
  Step(), Step();
  ASSERT_EQ(enemy.targetAny->unitId, "archer");
  // The fighter outranks the archer by role, so it is taken at a later check even though the
  // archer is still alive and in reach.
  MakeUnit("fighter", {0.1f, -1.5f, 0});
  Run(0.25f);
  EXPECT_EQ(enemy.targetAny->unitId, "fighter");
  MakeUnit("fighter", {0, -0.5f, 0});
  Run(0.25f);
  // Both fighters have the same id, so the position tells them apart. Distance decides between
  // equal roles when a target is first chosen, but does not replace one already held.
  EXPECT_EQ(enemy.targetAny->object().position().y, -1.5f) << "an equal priority does not switch";
}

TEST_F(EnemyTest, MeleeStrikesOnItsIntervalAndDropsADeadTarget) {
  MakeLiveController(GamePhase::Combat);
  Unit& unit = MakeUnit("fighter", {0, -0.5f, 0}, 12);
  Enemy& enemy = MakeEnemy({0, 0, 0.4f}, [](Enemy& e) {
    e.baseDamageToUnit = 5;
    e.targetOffsetRadius = 0;
  });
  Step(), Step();
  // HP goes 12, 7, 2, 0. Nothing more lands in the next 0.9 s, the second hit comes within 0.2 s
  // after that, and the third stops at 0 instead of going to -3.
  EXPECT_EQ(unit.hp(), 7) << "the first attack in range starts at once";
  Run(0.9f);
  EXPECT_EQ(unit.hp(), 7);
  Run(0.2f);
  EXPECT_EQ(unit.hp(), 2);
  Run(1);
  EXPECT_EQ(unit.hp(), 0);
  EXPECT_FALSE(enemy.targetAny);
}

TEST_F(EnemyTest, RangedEnemiesShootMissilesThatHitOnlyLiveUnits) {
  MakeLiveController(GamePhase::Combat);
  Unit& unit = MakeUnit("fighter", {0, -3.5f, 0}, 100);
  // Stands in the line of fire, halfway between the archer and its target, and is slow enough to
  // stay there.
  Enemy& between = MakeEnemy({0, -1.5f, 0.4f}, [](Enemy& e) { e.baseSpeed = 0.01f; });
  Enemy& archer = MakeEnemy({0, 0, 0.4f}, [](Enemy& e) {
    e.attackMode = EnemyAttackMode::Ranged;
    e.projectilePrefab = &kMissile;
    e.baseDamageToUnit = 7;
  });
  Step(), Step();
  EXPECT_EQ(world.FindObjectsOfType<EnemyProjectile>().size(), 1u);
  Run(0.6f);
  EXPECT_EQ(unit.hp(), 93);
  EXPECT_EQ(between.hp, between.baseHP) << "a missile flies through enemies";
  EXPECT_TRUE(world.FindObjectsOfType<EnemyProjectile>().empty());
  EXPECT_EQ(archer.attackMode, EnemyAttackMode::Ranged);

  // Capturing starts just before the unarmed enemy is made. With no missile template it falls back
  // to melee and warns once.
  CapturedLog log;
  Enemy& unarmed = MakeEnemy({2, 0, 0.4f}, [](Enemy& e) { e.attackMode = EnemyAttackMode::Ranged; });
  Step();
  EXPECT_EQ(unarmed.attackMode, EnemyAttackMode::Melee);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Melee로 전환합니다"), 1);
}

TEST_F(EnemyTest, AMissileThatMeetsNothingIsGoneAfterItsLife) {
  SceneObject* missile = kMissile.Instantiate(nullptr, {0, 0, 0});
  // Becomes false when the missile is destroyed, which must happen between 2.9 and 3.1 s.
  Ref<SceneObject> alive(missile);
  missile->GetComponent<EnemyProjectile>()->Init({1, 0, 0}, 1, 5, nullptr);
  Run(2.9f);
  EXPECT_TRUE(alive);
  Run(0.2f);
  EXPECT_FALSE(alive);
}

TEST_F(EnemyTest, AMissileStrikesTheFirstLiveHealerInItsPath) {
  auto healerAt = [](float x, int hp) -> HealerUnit& {
    SceneObject* object = SceneObject::Create("Healer");
    object->SetPosition({x, 0, 0.4f});
    object->AddComponent<CircleCollider>(0.3f);
    HealerUnit& healer = object->AddComponent<HealerUnit>();
    healer.hp = hp;
    return healer;
  };
  HealerUnit& fallen = healerAt(1, 0);
  HealerUnit& standing = healerAt(2.5f, 20);
  Step();
  fallen.hp = 0;  // its start would have filled it
  SceneObject* missile = kMissile.Instantiate(nullptr, {0, 0, 0.4f});
  Ref<SceneObject> flying(missile);
  // The third argument is the damage: 20 - 6 leaves 14. The missile passes the fallen healer at x
  // = 1 without being used up and ends on the standing one at 2.5.
  missile->GetComponent<EnemyProjectile>()->Init({1, 0, 0}, 5, 6, nullptr);
  Run(0.8f);
  EXPECT_EQ(fallen.hp, 0);
  EXPECT_EQ(standing.hp, 14);
  EXPECT_FALSE(flying);
}

TEST_F(EnemyTest, EnemiesWaitForTheEngageGate) {
  // Being in the combat phase is not enough to move; combatEngaged must be set too. Leaving the
  // phase later stops the enemy again even though the flag is still true.
  FakeRunController& live = MakeLiveController(GamePhase::Combat, false);
  Enemy& enemy = MakeEnemy({0, 0, 0.4f});
  Run(1);
  EXPECT_EQ(enemy.object().position().y, 0);
  live.combatEngaged = true;
  Run(1);
  EXPECT_LT(enemy.object().position().y, -1);  // no tower: straight down
  live.phase = GamePhase::Shop;
  float y = enemy.object().position().y;
  Run(1);
  EXPECT_EQ(enemy.object().position().y, y);
}

}  // namespace
}  // namespace keg::test
