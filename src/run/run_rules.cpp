/*
 * Plain calculations on what the caller passes in. Odd input is turned into a usable value rather
 * than reported: gains fall back to 0, multipliers to 1 or 0.01, and an obstacle count is cut to
 * the candidates there are.
 */
#include "run/run_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/rounding.h"

namespace keg {
namespace {

constexpr float kMinDamageSource = 0.01f;

float SourceOrOne(float source) {
  return std::isnan(source) || source <= 0 ? 1.0f : source;
}

}  // namespace

int PointGain(int amount, float multiplier) {
  if (amount <= 0) return 0;
  const float product = multiplier * static_cast<float>(amount);
  // INT_MAX as a float is 2147483648, one above the largest int, hence the >=. In range, 5 at 1.5
  // is 7.5 and gives 8, while 3 at 1.5 is 4.5 and gives 4.
  if (!std::isfinite(product) || product < 0 || product >= static_cast<float>(INT_MAX)) return 0;
  return RoundHalfEven(product);
}

// Writes the repaired sources back, so a later AddKillReward adds to 1 and not to the bad value.
float DamageMultipliers::Global() {
  killReward = SourceOrOne(killReward);
  board = SourceOrOne(board);
  return killReward * board;
}

// The floor of 0.01 matters because Global reads 0 or less as 1: taking 3 from a source of 1
// leaves 0.01, not full damage.
void DamageMultipliers::AddKillReward(float add) {
  const float next = killReward + add;
  killReward = std::isnan(next) ? 1.0f : std::max(next, kMinDamageSource);
}

void DamageMultipliers::SetBoard(float mult) {
  board = std::isnan(mult) ? 1.0f : std::max(mult, kMinDamageSource);
}

std::vector<int> EmptyCellIndices(std::span<const CellState> cells) {
  std::vector<int> empty;
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].exists && !cells[i].blocked && !cells[i].occupied) empty.push_back(static_cast<int>(i));
  return empty;
}

// Blocked cells stay candidates, unlike in EmptyCellIndices.
std::vector<int> PickObstacleCells(std::span<const CellState> cells, int count, Random& rng) {
  std::vector<int> candidates;
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].exists && !cells[i].occupied) candidates.push_back(static_cast<int>(i));
  const int n = static_cast<int>(candidates.size());
  // Shuffles all the candidates before cutting, so the number of random draws does not depend on
  // count.
  for (int i = 0; i < n; ++i)
    std::swap(candidates[static_cast<size_t>(i)], candidates[static_cast<size_t>(rng.Int(i, n))]);
  candidates.resize(static_cast<size_t>(std::clamp(count, 0, n)));
  return candidates;
}

}  // namespace keg
