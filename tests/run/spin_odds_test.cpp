/*
 * Checks the arithmetic behind a slot-machine spin against hand-computed numbers: rarity odds,
 * level odds, draws and prices. Rarity inputs come from one helper and are then altered per case,
 * so an expected row shows what that alteration does. The boost deltas are read from
 * default-constructed settings, which ties the tables to those defaults: changing a default delta
 * means working the tables out again. Rolls are passed in as fixed numbers, apart from one pick
 * that uses a seeded generator.
 */
#include "run/spin_odds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "run/run_settings.h"

namespace keg::test {
namespace {

const SlotMachineFlowSettings::RareBoostGroup kInlineRareBoost;

// The legend has neither weight nor availability, so unboosted odds are a third each for the other
// three and any legend share has to come from the boost.
RarityOddsInputs ThreeEqualRarities(int boostLevel) {
  RarityOddsInputs in;
  in.candidateWeights = {5, 5, 5, 0};
  in.available = {true, true, true, false};
  in.anyCandidate = true;
  in.boostLevel = boostLevel;
  in.deltas = {kInlineRareBoost.delta_Normal, kInlineRareBoost.delta_Rare, kInlineRareBoost.delta_Hero,
               kInlineRareBoost.delta_Legend};
  return in;
}

void ExpectOdds(const RarityOdds& got, const RarityOdds& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.001f) << "rarity " << i;
}

TEST(SpinOddsTest, TopRarityBoostMovesTheNormalShareToRareAndHero) {
  // 1/3 - 0.35 falls to 0; the missing legend is zeroed for the draw but not for the readout.
  ExpectOdds(RollRarityOdds(ThreeEqualRarities(5)), {0, 0.531f, 0.469f, 0});
  // The roll is this readout with the legend struck out and the rest rescaled: 0.5049 + 0.4459 =
  // 0.9508, and 0.5049 / 0.9508 = 0.531.
  ExpectOdds(ReadoutRarityOdds(ThreeEqualRarities(5)), {0, 0.5049f, 0.4459f, 0.0492f});
  // A level past the top counts as the top.
  ExpectOdds(RollRarityOdds(ThreeEqualRarities(9)), RollRarityOdds(ThreeEqualRarities(5)));
  ExpectOdds(RollRarityOdds(ThreeEqualRarities(0)), {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 0});
}

TEST(SpinOddsTest, BaseOddsAndTheRunMultiplier) {
  struct Case {
    const char* what;
    RarityOddsInputs in;
    RarityOdds roll;
  };
  RarityOddsInputs onlyNormal = ThreeEqualRarities(3);
  onlyNormal.candidateWeights = {4, 0, 0, 0};
  onlyNormal.available = {true, false, false, false};
  RarityOddsInputs stageZero = ThreeEqualRarities(0);
  // The candidate weights of 5, 5, 5 are still set, yet an all-zero override does not fall back to
  // them.
  stageZero.stageChances = RarityOdds{0, 0, 0, 0};
  RarityOddsInputs stageChances = ThreeEqualRarities(0);
  stageChances.stageChances = RarityOdds{70, 20, 10, 0};
  RarityOddsInputs heroTimesTwo = ThreeEqualRarities(0);
  // 1/3, 1/3 and 2/3 add up to 4/3, so rescaling gives 0.25, 0.25 and 0.5.
  heroTimesTwo.boostMult = 2;
  RarityOddsInputs nanMult = ThreeEqualRarities(0);
  nanMult.boostMult = std::nanf("");
  const Case cases[] = {
      {"a deck of normals stays normal whatever the boost", onlyNormal, {1, 0, 0, 0}},
      {"a stage override of all zeros is normal", stageZero, {1, 0, 0, 0}},
      {"stage chances are relative", stageChances, {0.7f, 0.2f, 0.1f, 0}},
      {"the run multiplier doubles the boosted rarity", heroTimesTwo, {0.25f, 0.25f, 0.5f, 0}},
      {"a NaN multiplier counts as 1", nanMult, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectOdds(RollRarityOdds(c.in), c.roll);
  }
  // Without candidates the odds stay at four zeros, unlike the zero stage override above, which
  // ends as normal.
  RarityOddsInputs empty;
  ExpectOdds(BaseRarityOdds(empty), {0, 0, 0, 0});
  ExpectOdds(ReadoutRarityOdds(empty), {0, 0, 0, 0});
}

TEST(SpinOddsTest, LevelOddsFollowTheCapAndTheBoost) {
  const SlotMachineFlowSettings::LevelBoostGroup boost;
  LevelOddsInputs in;
  in.deltas = {boost.delta_Lv1, boost.delta_Lv2, boost.delta_Lv3};
  LevelOdds odds = ComputeLevelOdds(in);
  EXPECT_NEAR(odds[0], 0.8f, 1e-5f);
  EXPECT_NEAR(odds[2], 0.02f, 1e-5f);

  // The struct is altered cumulatively: this boost level stays set for the cap and zero-weight
  // checks below.
  in.boostLevel = 5;
  odds = ComputeLevelOdds(in);
  EXPECT_NEAR(odds[0], 0.55f, 1e-5f);
  EXPECT_NEAR(odds[1], 0.33f, 1e-5f);

  in.maxUnitLevel = 2;  // no level 3 at all, even with its boost
  odds = ComputeLevelOdds(in);
  EXPECT_EQ(odds[2], 0);
  EXPECT_NEAR(odds[0] + odds[1], 1, 1e-5f);

  in.weights = {0, 0, 0};  // nothing to weigh ends at level 1 before any boost
  odds = ComputeLevelOdds(in);
  EXPECT_EQ(odds, (LevelOdds{1, 0, 0}));
}

TEST(SpinOddsTest, DrawsWalkTheOddsAndTheWeights) {
  // The running sums are 0.5, 0.8 and 1.0, and a roll equal to a sum still belongs to that rarity,
  // so 0.5 is normal and 0.8 is rare.
  const RarityOdds odds{0.5f, 0.3f, 0.2f, 0};
  EXPECT_EQ(DrawRarity(odds, 0.5f), UnitRare::normal);
  EXPECT_EQ(DrawRarity(odds, 0.8f), UnitRare::rare);
  EXPECT_EQ(DrawRarity(odds, 0.95f), UnitRare::hero);
  EXPECT_EQ(DrawRarity({0, 0, 0, 0}, 0), UnitRare::normal);
  // No running sum reaches 0.1, so the walk falls through to the last rarity.
  EXPECT_EQ(DrawRarity({0, 0, 0, 0}, 0.1f), UnitRare::legend);

  UnitDef a, b, c;
  a.id = "a";
  b.id = "b";
  c.id = "c";
  c.su = UnitRare::rare;
  const UnitDef* units[] = {&a, &b, &c};
  // The two normals weigh 1 and 3, so "a" holds rolls up to and including 1/4. The unit "c" is
  // kept out of that total by its rarity.
  const UnitWeight weight = [](const UnitDef& u) { return u.id == "a" ? 1 : 3; };
  EXPECT_EQ(PickWithinRarity(units, UnitRare::normal, weight, 0.25f), &a);
  EXPECT_EQ(PickWithinRarity(units, UnitRare::normal, weight, 0.26f), &b);
  EXPECT_EQ(PickWithinRarity(units, UnitRare::rare, weight, 1), &c);
  EXPECT_EQ(PickWithinRarity(units, UnitRare::hero, weight, 0.5f), nullptr);

  Random rng(3);
  const UnitWeight nothing = [](const UnitDef&) { return 0; };
  EXPECT_NE(PickAnyByWeight(units, nothing, rng), nullptr);  // a uniform pick when nothing weighs
}

TEST(SpinOddsTest, PricesAndMultipliers) {
  // Spins of a run with the defaults cost 2, 3, 4; the refund of a cancel is the last price paid.
  int added = 0;
  std::vector<int> costs;
  for (int spin = 0; spin < 3; ++spin) {
    costs.push_back(SpinCost(2, added));
    added += SpinCostStep(1);
  }
  EXPECT_EQ(costs, (std::vector<int>{2, 3, 4}));
  // After three spins the next price is 2 + 3 = 5; taking one step back gives the 4 that was paid
  // last.
  EXPECT_EQ(LastSpinCost(SpinCost(2, added), 1), 4);
  // The sum is what gets clamped: raising the base of -5 to 0 first would give 1.
  EXPECT_EQ(SpinCost(-5, 1), 0);
  EXPECT_EQ(SpinCostStep(-2), 0);

  std::vector<int> boostCosts;
  // Levels 0 to 4 cost 5 + 5 * level; at level 5 the price is 0.
  for (int level = 0; level <= 5; ++level) boostCosts.push_back(BoostCost(level, 5, 5, 5));
  EXPECT_EQ(boostCosts, (std::vector<int>{5, 10, 15, 20, 25, 0}));

  EXPECT_FLOAT_EQ(AddWeightBoost(1, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(AddWeightBoost(2, 9), 12);  // the added per cent is capped at 5
  // 40 * (1 + 1) = 80 is cut to the ceiling of 50, the same one that WeightMultOrOne applies
  // below.
  EXPECT_FLOAT_EQ(AddWeightBoost(40, 1), 50);
  EXPECT_FLOAT_EQ(AddWeightBoost(std::nanf(""), std::nanf("")), 1);
  EXPECT_FLOAT_EQ(WeightMultOrOne(0.5f), 1);
  EXPECT_FLOAT_EQ(WeightMultOrOne(80), 50);

  EXPECT_FLOAT_EQ(DeltaAt({}, 2), 0);
  const float table[] = {0, 0.1f, 0.2f};
  // An index past the end reads the last entry, which is how a too high boost level counts as the
  // top one.
  EXPECT_FLOAT_EQ(DeltaAt(table, 7), 0.2f);
  EXPECT_EQ(ClampBoostLevel(3, -1), 0);
}

}  // namespace
}  // namespace keg::test
