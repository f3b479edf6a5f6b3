/*
 * Checks the pure functions that turn run numbers into the shop's texts. They need no world, so
 * each test passes plain values and compares the result, mostly at the edges: zero totals,
 * overshoot, halves and settings out of range.
 */
#include "run/shop/shop_readouts.h"

#include <gtest/gtest.h>

namespace keg::shop {
namespace {

TEST(ShopReadouts, TheWaveShownIsTheComingOneInTheShopAndTheLastFoughtAfterTheEnd) {
  struct Case {
    GamePhase phase;
    int wave;
    int shown;
  };
  // In the shop the number is one ahead, after the end one behind but not below 0, and in other
  // phases unchanged.
  for (const Case& c :
       {Case{GamePhase::Shop, 2, 3}, Case{GamePhase::GameOver, 5, 4}, Case{GamePhase::Combat, 5, 5},
        Case{GamePhase::GameOver, 0, 0}, Case{GamePhase::RevivePending, 7, 7}})
    EXPECT_EQ(ShownWave(c.phase, c.wave), c.shown) << static_cast<int>(c.phase) << " at wave " << c.wave;
  EXPECT_EQ(WaveReadout(3, 10), "3<color=#DEB377>/10</color>");
  // A total of 0 is shown as 1.
  EXPECT_EQ(WaveReadout(1, 0), "1<color=#DEB377>/1</color>");
}

TEST(ShopReadouts, EnemiesDownNeverGoBelowZeroAndAMissingPlanCountsAsOne) {
  // The arguments are the total and those still left: 12 - 5 gives 7.
  EXPECT_EQ(EnemyCountReadout(12, 5), "7/12");
  EXPECT_EQ(EnemyCountReadout(0, 0), "1/1");
  EXPECT_EQ(EnemyCountReadout(3, 7), "0/3");
}

TEST(ShopReadouts, BuffTextsRoundHalfToEvenAndCountWhatIsLeft) {
  EXPECT_EQ(BuffLabel("ATK +{0}%", 0.5f), "ATK +50%");
  // 12.5 goes to the even 12, where rounding halves up would give 13.
  EXPECT_EQ(BuffLabel("HP +{0}%", 0.125f), "HP +12%");
  EXPECT_EQ(BuffLabel("HP +{0}%", 0.135f), "HP +14%");
  EXPECT_EQ(BuffCountReadout(1, 3), "2/3");
  EXPECT_EQ(BuffCountReadout(5, 3), "0/3");
}

TEST(ShopReadouts, ChanceLinesClampAndTakeThreeDecimalsForAnyOtherSetting) {
  EXPECT_EQ(ChanceLine("Lv1", 0.85f, 1), "Lv1 : 85.0%");
  EXPECT_EQ(ChanceLine("전설", 0.02f, 0), "전설 : 2%");
  EXPECT_EQ(ChanceLine("시민", 0.5f, 2), "시민 : 50.00%");
  EXPECT_EQ(ChanceLine("Lv3", 0.125f, 3), "Lv3 : 12.500%");
  // Only 0, 1 and 2 are taken as a number of decimals, so -1 reads the same as 3.
  EXPECT_EQ(ChanceLine("Lv3", 0.125f, -1), "Lv3 : 12.500%");
  EXPECT_EQ(ChanceLine("영웅", 1.7f, 1), "영웅 : 100.0%");
  EXPECT_EQ(ChanceLine("영웅", -0.2f, 1), "영웅 : 0.0%");
}

TEST(ShopReadouts, WithoutASpawnerEveryFifthWaveIsSpecial) {
  EXPECT_TRUE(IsSpecialWaveWithoutSpawner(5));
  EXPECT_TRUE(IsSpecialWaveWithoutSpawner(15));
  EXPECT_FALSE(IsSpecialWaveWithoutSpawner(4));
  // 0 and -5 are multiples of five as well, so the wave must also be above zero.
  EXPECT_FALSE(IsSpecialWaveWithoutSpawner(0));
  EXPECT_FALSE(IsSpecialWaveWithoutSpawner(-5));
}

}  // namespace
}  // namespace keg::shop
