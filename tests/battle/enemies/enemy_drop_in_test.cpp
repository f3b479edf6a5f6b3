/*
 * Checks how EnemyDropIn carries a fresh enemy down to its target. While it falls, the Enemy
 * component is disabled and missing from the registry; on landing it is enabled again and the
 * callback fires once. Each test builds an enemy with Dropper, calls BeginDropIn, then steps the
 * world and reads the position and the arrival count.
 */
#include "battle/enemies/enemy_drop_in.h"

#include "battle/enemies/enemy_fixture.h"

namespace keg::test {
namespace {

class DropInTest : public EnemyTest {
 protected:
  // The drop component is added in the tuning callback, so it is already there when the enemy
  // wakes.
  EnemyDropIn& Dropper(Vec3 at) {
    Enemy& enemy = MakeEnemy(at, [](Enemy& e) { e.object().AddComponent<EnemyDropIn>(); });
    return *enemy.object().GetComponent<EnemyDropIn>();
  }
};

TEST_F(DropInTest, TheEnemyIsOffWhileItFallsAndLandsOnTheTargetsXAndY) {
  // Lane targets stand at depth 0 while the falling enemy is held at 0.4.
  SceneObject* target = SceneObject::Create("Lane");
  target->SetPosition({1, -1, 0});
  EnemyDropIn& drop = Dropper({1, 3, 0.4f});
  Enemy& enemy = *drop.GetComponent<Enemy>();
  int arrived = 0;
  drop.BeginDropIn(target, 2, [&] { ++arrived; });
  EXPECT_FALSE(enemy.enabled());
  EXPECT_EQ(EnemyRegistry::AliveCount(), 0);
  Run(0.5f);
  EXPECT_EQ(arrived, 0);
  EXPECT_TRUE(drop.IsDroppingIn());
  Run(0.6f);  // 4 units at twice the given speed: one second
  EXPECT_EQ(arrived, 1);
  EXPECT_TRUE(enemy.enabled());
  EXPECT_EQ(EnemyRegistry::AliveCount(), 1);
  Vec3 at = enemy.object().position();
  EXPECT_NEAR(at.y, -1, drop.arriveDistance);
  EXPECT_FLOAT_EQ(at.z, EnemyDropIn::FIXED_Z);
  // More time after landing shows that the callback does not fire again.
  Run(0.5f);
  EXPECT_EQ(arrived, 1);
}

TEST_F(DropInTest, NoTargetLandsAtOnce) {
  EnemyDropIn& drop = Dropper({0, 0, 0});
  int arrived = 0;
  drop.BeginDropIn(nullptr, 1, [&] { ++arrived; });
  // No frame has run yet: without a target the callback fires inside BeginDropIn.
  EXPECT_EQ(arrived, 1);
  EXPECT_TRUE(drop.GetComponent<Enemy>()->enabled());
}

TEST_F(DropInTest, EnemiesDroppedOnOnePointSpreadApartAndAllLand) {
  SceneObject* target = SceneObject::Create("Lane");
  target->SetPosition({0, -2, 0});
  std::vector<EnemyDropIn*> drops;
  for (int i = 0; i < 5; ++i) drops.push_back(&Dropper({0, 2, 0.4f}));
  int arrived = 0;
  for (EnemyDropIn* drop : drops) drop->BeginDropIn(target, 1.4f, [&] { ++arrived; });
  Run(0.3f);
  // Two at one point are pushed sideways in opposite directions.
  EXPECT_NE(drops[0]->object().position().x, drops[1]->object().position().x);
  Run(6);
  EXPECT_EQ(arrived, 5) << "the push must not hold anyone off the target";
}

TEST_F(DropInTest, AStepPastTheTargetLandsExactlyOnIt) {
  SceneObject* target = SceneObject::Create("Lane");
  target->SetPosition({0.3f, -0.02f, 0});
  // The target is 0.02 below, while speed 100 covers at least 1.6 units in one frame. The fall
  // must be cut short at the target, with the enemy keeping its own depth of 0.4.
  EnemyDropIn& drop = Dropper({0.3f, 0, 0.4f});
  drop.arriveDistance = 0.0001f;
  drop.BeginDropIn(target, 100, 0.0001f, [] {});
  Step();
  EXPECT_EQ(drop.object().position(), Vec3(0.3f, -0.02f, 0.4f));
}

}  // namespace
}  // namespace keg::test
