// The spin shop's odds and prices, as plain functions on values.
//
//   RarityOdds odds = RollRarityOdds(inputs);          // what one normal offer draws from
//   UnitRare rare = DrawRarity(odds, rng.Float01());
//   const UnitDef* unit = PickWithinRarity(candidates, rare, weightOf, rng.Float01());
//
// A set of odds is normalised by raising each entry to at least 0 and dividing by the sum; a set
// that sums to 0 becomes "the first entry certain" (normal, or level 1).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "battle/units/unit_def.h"

namespace keg {

class Random;

// normal, rare, hero, legend
using RarityOdds = std::array<float, 4>;
// level 1, 2, 3
using LevelOdds = std::array<float, 3>;

RarityOdds Normalized(RarityOdds odds);
LevelOdds Normalized(LevelOdds odds);

// A boost table's entry at a level: 0 for an empty table, the last entry past its end.
float DeltaAt(std::span<const float> table, int level);
// A boost level as the deltas read it: within [0, max(0, maxLevel)].
int ClampBoostLevel(int level, int maxLevel);

// Index of a rarity in RarityOdds; a value outside the four counts as normal.
int RarityIndex(UnitRare rare);

struct RarityOddsInputs {
  std::optional<RarityOdds> stageChances;  // the stage's override, relative chances
  RarityOdds candidateWeights{};           // summed shop weight of the candidates, by rarity
  std::array<bool, 4> available{};         // some candidate has that rarity
  bool anyCandidate = false;
  UnitRare boostRare = UnitRare::hero;
  float boostMult = 1;  // the run's weight multiplier of boostRare; NaN or below 1 is 1
  int boostLevel = 0;
  int boostMaxLevel = 5;
  std::array<std::span<const float>, 4> deltas;  // normal, rare, hero, legend
};

// The base odds: the stage's chances when it overrides them, else the candidates' weight shares.
RarityOdds BaseRarityOdds(const RarityOddsInputs& in);
// The odds one normal offer is drawn with: base, run multiplier, boost, and no missing rarity.
RarityOdds RollRarityOdds(const RarityOddsInputs& in);
// The odds the shop shows. They are not cut down to the rarities present, so they can show a
// legend chance that a normal spin never draws.
RarityOdds ReadoutRarityOdds(const RarityOddsInputs& in);

struct LevelOddsInputs {
  std::optional<LevelOdds> stageChances;
  LevelOdds weights{0.8f, 0.18f, 0.02f};
  int maxUnitLevel = 3;  // already clamped to 1..3
  float levelWeightMult = 1;
  int boostLevel = 0;
  int boostMaxLevel = 5;
  std::array<std::span<const float>, 3> deltas;
};

// Shown only: every offer is level 1.
LevelOdds ComputeLevelOdds(const LevelOddsInputs& in);

// `roll` is a uniform draw in [0, 1].
UnitRare DrawRarity(const RarityOdds& odds, float roll);

using UnitWeight = std::function<int(const UnitDef&)>;

// The candidate of that rarity whose running weight first reaches roll x the rarity's total;
// nullptr when the rarity weighs nothing or float error leaves none.
const UnitDef* PickWithinRarity(std::span<const UnitDef* const> candidates, UnitRare rare,
                                const UnitWeight& weightOf, float roll);
// The same walk over all candidates, falling back to a uniform index.
const UnitDef* PickAnyByWeight(std::span<const UnitDef* const> candidates, const UnitWeight& weightOf,
                               Random& rng);

// Rerolls get dearer with every paid spin of a run, so that hoarding points has a use.
int SpinCost(int baseSpinCost, int spinCostAdded);
int SpinCostStep(int spinCostIncreasePerSpin);
// What the spin just paid cost, given the cost of the next one.
int LastSpinCost(int nextSpinCost, int spinCostIncreasePerSpin);
// 0 once the boost is at its top level.
int BoostCost(int level, int maxLevel, int baseCost, int costStep);

// The run weight multipliers, each within [1, 50].
float AddWeightBoost(float currentMult, float addPercent);
float WeightMultOrOne(float weightMult);

}  // namespace keg
