/*
 * Checks the lightning that leaps from a struck enemy to others near it. A hit enters through the
 * unit's trigger or straight through the handler; each jump searches around the enemy struck last,
 * deals a share of the damage and leaves a line effect in the world. The tests read the enemies'
 * HP for the damage and the line effects for the shape, width and lifetime of the bolt.
 */
#include "battle/skills/chain_lightning.h"

#include <gtest/gtest.h>

#include "battle/skills/skill_fixture.h"

namespace keg::test {
namespace {

class ChainLightningTest : public SkillTest {
 protected:
  // Level growth of the jump count is switched off, so the limit stays at 3 whatever the level.
  ChainLightningTest() {
    storm = &Skill(SkillEffectType::ChainLightningOnHit);
    storm->chainLightningOnHit.baseMaxJumps = 3;
    storm->chainLightningOnHit.maxJumpsPerLevel = 0;
    storm->chainLightningOnHit.baseJumpRadius = 1.5f;
    storm->chainLightningOnHit.baseDamageMultiplier = 0.5f;
  }

  std::vector<ChainLightningLineEffect*> Lines() {
    return world.FindObjectsOfType<ChainLightningLineEffect>();
  }

  UnitSkillDef* storm = nullptr;
};

TEST_F(ChainLightningTest, JumpsOnFromTheLastStruckAndNeverBack) {
  Unit& shaman = SkilledUnit("viking", {storm});
  Enemy& a = MakeEnemy({0, 2});
  Enemy& b = MakeEnemy({1, 2});
  Enemy& c = MakeEnemy({2, 2});
  Enemy& outOfReach = MakeEnemy({4, 2});

  // c is 2 away from a, beyond the radius of 1.5, but only 1 away from b. Both lose 40 x 0.5 = 20,
  // so the damage does not shrink from jump to jump.
  TriggerOf(shaman).OnHitEnemy(a, 40);
  EXPECT_EQ(a.hp, 1000);  // the hit itself is the caller's
  EXPECT_EQ(b.hp, 980);
  EXPECT_EQ(c.hp, 980);  // measured from b
  EXPECT_EQ(outOfReach.hp, 1000);
  // Three jumps allowed, two enemies in reach: two lines.
  ASSERT_EQ(Lines().size(), 2u);
  const LineRenderer& line = *Lines()[0]->lr;
  EXPECT_EQ(line.points.size(), 7u);
  EXPECT_NEAR(line.points.front().x, 0, 1e-5f);
  EXPECT_NEAR(line.points.back().x, 1, 1e-5f);
  EXPECT_GT(line.startWidth, line.endWidth);
}

TEST_F(ChainLightningTest, ChanceIsDrawnOncePerHit) {
  storm->chainLightningOnHit.baseChance = 0.5f;
  Unit& shaman = SkilledUnit("viking", {storm});
  // The huge HP keeps both enemies alive through 400 hits, so b's loss counts the chains.
  Enemy& a = MakeEnemy({0, 2}, 1000000);
  Enemy& b = MakeEnemy({1, 2}, 1000000);
  constexpr int kHits = 400;
  for (int i = 0; i < kHits; ++i) TriggerOf(shaman).OnHitEnemy(a, 2);
  const int chains = 1000000 - b.hp;  // a chain of one jump strikes b for 1
  // A second draw would make it about 100 in 400.
  EXPECT_GT(chains, 160);
  // One draw at 0.5 gives about 200 chains in 400 hits with a deviation of 10, so the limits lie
  // four deviations away on either side.
  EXPECT_LT(chains, 240);
}

TEST_F(ChainLightningTest, HandlerBoundsAndLinesThatFadeAway) {
  Unit& shaman = SkilledUnit("viking", {});
  auto& handler = *shaman.GetComponent<ChainLightningSkillHandler>();
  handler.chainLightningSegments = 1;
  storm->chainLightningOnHit.baseMaxJumps = 0;        // still one jump
  // The handler's least radius of 1.2 takes over, which is enough to reach b at distance 1.
  storm->chainLightningOnHit.baseJumpRadius = 0.01f;  // below the least radius
  handler.minSearchRadius = 1.2f;
  storm->chainLightningOnHit.popupDelay = 0;
  Enemy& a = MakeEnemy({0, 2});
  Enemy& b = MakeEnemy({1, 2});
  // A second jump would reach this enemy, so a single line proves that there was one jump.
  MakeEnemy({2, 2});

  handler.TryExecute(storm, &a, 0, HitGrade::Rare, 1);  // base 0: the unit's own damage
  // The unit's own damage is 100, and the multiplier of 0.5 takes 50.
  EXPECT_EQ(b.hp, 950);
  ASSERT_EQ(Lines().size(), 1u);
  // One segment was asked for, but three points mean that two were drawn.
  EXPECT_EQ(Lines()[0]->lr->points.size(), 3u);
  Step(0.02f);
  EXPECT_EQ(Lines().size(), 1u);
  Step(0.02f);  // past its 0.03 s
  Step(0.02f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ChainLightningTest, ARarerStrikerThrowsAWiderBoltOverAGlowThatFadesWithIt) {
  Unit& shaman = SkilledUnit("viking", {});
  auto& handler = *shaman.GetComponent<ChainLightningSkillHandler>();
  handler.gradeLooks[size_t(HitGrade::Legend)] = {2, Color::Hex(0xffcc40, 0.6f), 3};
  storm->chainLightningOnHit.baseMaxJumps = 1;
  storm->chainLightningOnHit.popupDelay = 0.2f;
  Enemy& a = MakeEnemy({0, 2});
  MakeEnemy({1, 2});
  const auto strike = [&](HitGrade grade) -> const ChainLightningLineEffect& {
    // Waits for the previous bolt to go, so that the one line found afterwards is the new one. The
    // step limit keeps the loop from hanging if a line never fades.
    for (int i = 0; i < 20 && !Lines().empty(); ++i) Step(0.02f);
    handler.TryExecute(storm, &a, 40, grade, 1);
    EXPECT_EQ(Lines().size(), 1u);
    return *Lines().front();
  };

  // The width is copied out because the next strike waits until this effect is gone.
  const float plain = strike(HitGrade::Normal).lr->startWidth;
  EXPECT_FALSE(Lines().front()->glow);
  const ChainLightningLineEffect& bolt = strike(HitGrade::Legend);
  EXPECT_GT(bolt.lr->startWidth, 1.5f * plain);  // twice as wide, thinning from its first frame
  ASSERT_TRUE(bolt.glow);
  EXPECT_EQ(bolt.glow->points, bolt.lr->points);
  const float glowWidth = bolt.glow->startWidth;
  EXPECT_NEAR(glowWidth, 3 * bolt.lr->startWidth, 1e-5f);
  Step(0.02f);
  Step(0.02f);
  EXPECT_LT(bolt.glow->startWidth, glowWidth);
  // The glow keeps its factor of 3 while the bolt thins, so both must shrink together.
  EXPECT_NEAR(bolt.glow->startWidth, 3 * bolt.lr->startWidth, 1e-5f);
}

}  // namespace
}  // namespace keg::test
