/*
 * Exercises the legend shop in two layers: first the bare rules for chance, sacrifice value and
 * bookkeeping, called on hand-made units, then a real run from the RunTest fixture that pays for
 * sacrifices and attempts the shop. The flow tests start from the 10 points a new run holds. The
 * last one covers the next-wave buffs, from purchase through a wave to the following shop visit.
 */
#include "run/legend_shop.h"

#include <gtest/gtest.h>

#include "run/run_fixture.h"

namespace keg::test {
namespace {

UnitDef Def(UnitRare rare, UnitType type) {
  UnitDef unit;
  unit.id = "u";
  unit.su = rare;
  unit.type = type;
  return unit;
}

// The chance is (count / required) squared, held within 0 to 1: 3 of 6 gives 0.5 * 0.5 = 0.25, and
// 8 of 6 is cut to 1. A negative count must not turn positive through the square, and a required
// of 0 gives 0 instead of a division by zero.
TEST(LegendShopRules, TheChanceGrowsWithTheSquareOfTheShareReached) {
  struct Case {
    int count, required;
    float chance;
  } cases[] = {{3, 6, 0.25f}, {6, 6, 1}, {8, 6, 1}, {0, 6, 0}, {-2, 6, 0}, {5, 0, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SacrificeSuccessChance(c.count, c.required), c.chance) << c.count << "/" << c.required;
}

TEST(LegendShopRules, RarityWeightsCountOnlyWhenSwitchedOn) {
  const UnitDef hero = Def(UnitRare::hero, UnitType::Single);
  EXPECT_EQ(SacrificeValue(&hero, {}), 1);
  EXPECT_EQ(SacrificeValue(&hero, {.useRarityWeight = true}), 3);
  EXPECT_EQ(SacrificeValue(nullptr, {.useRarityWeight = true}), 1);
  EXPECT_EQ(SacrificeValue(&hero, {.useRarityWeight = true, .hero = 0}), 1) << "at least 1";
}

TEST(LegendShopRules, ConsumingLeavesThePartOfARecordNotUsed) {
  LegendShopSacrifices s;
  const UnitDef hero = Def(UnitRare::hero, UnitType::Survival);
  s.Add(&hero, 3);
  // Consume takes value from the records and leaves count alone: the record goes 3 - 2 = 1 while
  // count stays 3, so the null unit below makes it 4.
  s.Consume(2);
  ASSERT_EQ(s.records.size(), 1u);
  EXPECT_EQ(s.records[0].value, 1);
  s.Add(nullptr, 1);
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(s.records.size(), 1u) << "a unit without a record adds to the count only";
}

TEST(LegendShopRules, ATieGoesToTheOldestRecordsType) {
  LegendShopSacrifices s;
  EXPECT_FALSE(s.DominantType());
  // Both types end on a total of 2. Single gets there first, at the third record, yet Explosion
  // wins because its first record is older.
  for (UnitType type : {UnitType::Explosion, UnitType::Single, UnitType::Single, UnitType::Explosion}) {
    const UnitDef unit = Def(UnitRare::normal, type);
    s.Add(&unit, 1);
  }
  EXPECT_EQ(s.DominantType(), UnitType::Explosion);
}

using LegendShopFlowTest = RunTest;

TEST_F(LegendShopFlowTest, SixSacrificedOffersOpenTheShopWithCertaintyAndUseThemUp) {
  SlotMachineFlow& run = StartRun();
  run.AddPoints(100);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(run.IsWaitingSpinChoice());
    const int before = run.Points();
    // Short-circuiting keeps this to one sacrifice a pass: an index already used up returns false
    // and the next one is tried.
    ASSERT_TRUE(run.TrySacrificeSpinOfferForLegendShop(0) || run.TrySacrificeSpinOfferForLegendShop(1) ||
                run.TrySacrificeSpinOfferForLegendShop(2));
    EXPECT_EQ(run.Points(), before - 3) << "the offer's price is paid";
    Step();
  }
  EXPECT_EQ(run.GetLegendShopSacrificeCount(), 0) << "the automatic attempt used all six";
  EXPECT_TRUE(run.legendShopSacrifices().records.empty());
  // No save store: no owned legend, so the visit closes and a normal set stands.
  EXPECT_FALSE(run.IsLegendShopActive());
  EXPECT_EQ(run.CurrentSpinOffers().size(), 3u);
}

TEST_F(LegendShopFlowTest, ARefusedOfferSacrificeChangesNothing) {
  SlotMachineFlow& run = StartRun();
  ASSERT_TRUE(run.TrySpend(8));
  EXPECT_FALSE(run.TrySacrificeSpinOfferForLegendShop(0)) << "2 points for a price of 3";
  EXPECT_EQ(run.Points(), 2);
  EXPECT_EQ(run.GetLegendShopSacrificeCount(), 0);
  EXPECT_FALSE(run.CurrentSpinOffers()[0]->purchased);
  EXPECT_FALSE(run.TrySacrificeSpinOfferForLegendShop(3));
}

TEST_F(LegendShopFlowTest, AFailedEarlyAttemptLosesItsSacrifices) {
  SlotMachineFlow& run = StartRun();
  run.autoOpenLegendShopOnSacrificeReady = false;
  run.AddPoints(100);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.TrySacrificeSpinOfferForLegendShop(i));
  // Half of the required six gives (3 / 6) squared = 0.25, which is enough to attempt the shop but
  // not to open it outright.
  EXPECT_FLOAT_EQ(run.GetLegendShopSacrificeSuccessChance(), 0.25f);
  EXPECT_TRUE(run.CanAttemptOpenLegendShopFromSacrifice());
  EXPECT_FALSE(run.CanOpenLegendShopFromSacrifice());
  run.TryOpenLegendShopFromSacrifice();
  EXPECT_EQ(run.GetLegendShopSacrificeCount(), 0);
  EXPECT_FALSE(run.CanAttemptOpenLegendShopFromSacrifice());
}

TEST_F(LegendShopFlowTest, TheAttackBuffIsOncePerVisitAndGoneByTheNextShop) {
  SlotMachineFlow& run = StartRun();
  ASSERT_TRUE(run.TryBuyNextWaveAtkBuff());
  EXPECT_EQ(run.Points(), 0);
  EXPECT_TRUE(run.HasBoughtNextWaveAtkBuff());
  // The first buff took all 10 opening points, so these 10 show that the refusal comes from the
  // visit's limit and not from the price.
  run.AddPoints(10);
  EXPECT_FALSE(run.TryBuyNextWaveAtkBuff()) << "one a visit";
  ASSERT_TRUE(run.TryBuyNextWaveHpBuff());
  UnitStats* stats = nullptr;
  for (const Ref<BuildSlotUI>& cell : board->slots)
    if (SceneObject* unit = cell->OccupiedUnit()) stats = unit->GetComponent<UnitStats>();
  ASSERT_NE(stats, nullptr);
  EXPECT_FLOAT_EQ(stats->nextWaveAtkPct, 0.5f) << "both buffs stand together";
  StartWave();
  KillWave();
  EXPECT_EQ(run.Phase(), GamePhase::Shop);
  EXPECT_FALSE(run.HasBoughtNextWaveAtkBuff());
  EXPECT_FLOAT_EQ(stats->nextWaveAtkPct, 0);
  // The bought count lasts across visits, while the bought flag is cleared for the new one.
  EXPECT_EQ(run.GetNextWaveAtkBoughtCount(), 1);
  EXPECT_TRUE(run.TryBuyNextWaveAtkBuff());
}

}  // namespace
}  // namespace keg::test
