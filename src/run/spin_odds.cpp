/*
 * Turns configured chances, weights and boosts into odds, draws a rarity or unit from them, and
 * prices spins and boosts. Odds start from stage chances or weights, take the run multiplier, then
 * the boost deltas, and are scaled to a sum of 1. DrawRarity picks a rarity from the result and
 * PickWithinRarity a unit of that rarity. The functions keep no state; randomness comes in as a
 * roll or a generator.
 */
#include "run/spin_odds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace keg {
namespace {

constexpr float kMaxRunWeightMult = 50;
// A fraction, not a percentage: 5 makes one boost multiply by at most 6.
constexpr float kMaxWeightBoostPercent = 5;

// NaN and anything below 1 leave the odds as they are.
float MultOrOne(float mult) {
  return std::isnan(mult) || mult < 1 ? 1.0f : mult;
}

template <size_t N>
std::array<float, N> NormalizedImpl(std::array<float, N> odds) {
  float sum = 0;
  for (float& p : odds) {
    p = std::max(p, 0.0f);
    sum += p;
  }
  // Written as a negation so that a NaN sum lands here too. With nothing positive, the first
  // entry, normal or level 1, gets everything.
  if (!(sum > 0)) {
    odds.fill(0);
    odds[0] = 1;
    return odds;
  }
  for (float& p : odds) p /= sum;
  return odds;
}

template <size_t N>
std::array<float, N> WithDeltas(std::array<float, N> odds,
                                const std::array<std::span<const float>, N>& deltas, int level,
                                int maxLevel) {
  // Deltas are added to the odds, not multiplied: 0.6, 0.3, 0.1, 0 with deltas -0.1, 0, 0.1, 0
  // gives 0.5, 0.3, 0.2, 0.
  const int at = ClampBoostLevel(level, maxLevel);
  for (size_t i = 0; i < N; ++i) odds[i] += DeltaAt(deltas[i], at);
  return NormalizedImpl(odds);
}

}  // namespace

RarityOdds Normalized(RarityOdds odds) {
  return NormalizedImpl(odds);
}

LevelOdds Normalized(LevelOdds odds) {
  return NormalizedImpl(odds);
}

// The level is the index, and levels past the end repeat the last entry: 0, 0.1, 0.2 at level 5
// gives 0.2.
float DeltaAt(std::span<const float> table, int level) {
  if (table.empty()) return 0;
  const size_t at = static_cast<size_t>(std::max(level, 0));
  return at < table.size() ? table[at] : table.back();
}

int ClampBoostLevel(int level, int maxLevel) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  return std::clamp(level, 0, std::max(0, maxLevel));
}

int RarityIndex(UnitRare rare) {
  const int index = static_cast<int>(rare);
  return index >= 0 && index <= 3 ? index : 0;
}

RarityOdds BaseRarityOdds(const RarityOddsInputs& in) {
  if (in.stageChances) return Normalized(*in.stageChances);
  // All zeros mean that there is nothing to draw; Normalized would report normal as certain.
  if (!in.anyCandidate) return {0, 0, 0, 0};
  return Normalized(in.candidateWeights);
}

RarityOdds RollRarityOdds(const RarityOddsInputs& in) {
  RarityOdds odds = BaseRarityOdds(in);
  const float mult = MultOrOne(in.boostMult);
  // Not renormalised here: the boost step below normalises.
  if (mult > 1) odds[RarityIndex(in.boostRare)] *= mult;
  odds = WithDeltas(odds, in.deltas, in.boostLevel, in.boostMaxLevel);
  // A rarity without an available unit loses its share to the others. If none is left, normal gets
  // 1.
  for (int i = 0; i < 4; ++i)
    if (!in.available[i]) odds[i] = 0;
  return Normalized(odds);
}

RarityOdds ReadoutRarityOdds(const RarityOddsInputs& in) {
  RarityOdds odds = BaseRarityOdds(in);
  if (!in.anyCandidate) return odds;
  const float mult = MultOrOne(in.boostMult);
  if (mult > 1) {
    odds[RarityIndex(in.boostRare)] *= mult;
    odds = Normalized(odds);
  }
  return WithDeltas(odds, in.deltas, in.boostLevel, in.boostMaxLevel);
}

// With maxUnitLevel 2, 0.6, 0.3, 0.1 loses level 3 and becomes 0.67, 0.33, 0; a multiplier of 2
// then makes it 0.5, 0.5, 0.
LevelOdds ComputeLevelOdds(const LevelOddsInputs& in) {
  const int maxLevel = in.maxUnitLevel;
  LevelOdds odds = in.stageChances ? *in.stageChances : in.weights;
  if (maxLevel < 2) odds[1] = 0;
  if (maxLevel != 3) odds[2] = 0;
  float sum = 0;
  for (float& p : odds) sum += p = std::max(p, 0.0f);
  if (!(sum > 0)) return {1, 0, 0};
  odds = Normalized(odds);
  const float mult = MultOrOne(in.levelWeightMult);
  odds[1] *= mult;
  odds[2] *= mult;
  odds = Normalized(odds);
  odds = WithDeltas(odds, in.deltas, in.boostLevel, in.boostMaxLevel);
  // The deltas may have given a blocked level a share again, so it is removed a second time.
  if (maxLevel != 3) odds[2] = 0;
  if (maxLevel < 2) odds[1] = 0;
  return Normalized(odds);
}

// Subtracts each share in turn. With 0.5, 0.3, 0.15, 0.05 a roll of 0.85 leaves 0.35, then 0.05,
// which falls to hero.
UnitRare DrawRarity(const RarityOdds& odds, float roll) {
  if (roll <= odds[0]) return UnitRare::normal;
  roll -= odds[0];
  if (roll <= odds[1]) return UnitRare::rare;
  roll -= odds[1];
  if (roll <= odds[2]) return UnitRare::hero;
  return UnitRare::legend;
}

// Both passes use the same filter, so the target lies within the running sum: weights 3 and 1 with
// roll 0.8 give 3.2, the second unit.
const UnitDef* PickWithinRarity(std::span<const UnitDef* const> candidates, UnitRare rare,
                                const UnitWeight& weightOf, float roll) {
  int sum = 0;
  for (const UnitDef* unit : candidates)
    if (unit && unit->su == rare) sum += weightOf(*unit);
  if (sum <= 0) return nullptr;
  const float target = static_cast<float>(sum) * roll;
  int running = 0;
  for (const UnitDef* unit : candidates) {
    if (!unit || unit->su != rare) continue;
    running += weightOf(*unit);
    if (target <= static_cast<float>(running)) return unit;
  }
  return nullptr;
}

const UnitDef* PickAnyByWeight(std::span<const UnitDef* const> candidates, const UnitWeight& weightOf,
                               Random& rng) {
  if (candidates.empty()) return nullptr;
  int sum = 0;
  for (const UnitDef* unit : candidates)
    if (unit) sum += weightOf(*unit);
  if (sum > 0) {
    const float target = static_cast<float>(sum) * rng.Float01();
    int running = 0;
    for (const UnitDef* unit : candidates) {
      if (!unit) continue;
      running += weightOf(*unit);
      if (target <= static_cast<float>(running)) return unit;
    }
  }
  // Without a positive total weight, each position is equally likely.
  return candidates[static_cast<size_t>(rng.Below(static_cast<int>(candidates.size())))];
}

int SpinCost(int baseSpinCost, int spinCostAdded) {
  return std::max(baseSpinCost + spinCostAdded, 0);
}

int SpinCostStep(int spinCostIncreasePerSpin) {
  return std::max(spinCostIncreasePerSpin, 0);
}

int LastSpinCost(int nextSpinCost, int spinCostIncreasePerSpin) {
  return std::max(nextSpinCost - SpinCostStep(spinCostIncreasePerSpin), 0);
}

// Base 20 and step 10 cost 40 at level 2.
int BoostCost(int level, int maxLevel, int baseCost, int costStep) {
  if (level >= maxLevel) return 0;
  return std::max(baseCost + level * costStep, 0);
}

float AddWeightBoost(float currentMult, float addPercent) {
  const float add = std::isnan(addPercent) ? 0.0f : std::clamp(addPercent, 0.0f, kMaxWeightBoostPercent);
  return std::clamp((1 + add) * MultOrOne(currentMult), 1.0f, kMaxRunWeightMult);
}

float WeightMultOrOne(float weightMult) {
  return std::clamp(MultOrOne(weightMult), 1.0f, kMaxRunWeightMult);
}

}  // namespace keg
