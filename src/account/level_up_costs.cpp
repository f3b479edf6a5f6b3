/*
 * Finds upgrade costs by scanning the rows, which may stand in any order, and adds to balances
 * within fixed limits.
 */
#include "account/level_up_costs.h"

#include <algorithm>
#include <climits>

namespace keg {

bool LevelUpTable::TryGetLevelUpCost(int currentLevel, int& shardsCost, int& goldCost) const {
  shardsCost = 0;
  goldCost = 0;
  if (currentLevel <= 0 || levelUpCosts.empty()) return false;
  for (const LevelUpCost& row : levelUpCosts) {
    if (row.fromLevel != currentLevel) continue;
    shardsCost = std::max(row.shardsCost, 0);
    goldCost = std::max(row.goldCost, 0);
    return true;
  }
  // With the default rows level 4 ends here: refused, or allowed at the zero costs set above when
  // free upgrades are on.
  return allowLevelUpWhenNoCostRow;
}

int LevelUpTable::GetNeedShardsForNextLevel(int currentLevel) const {
  int shards = 0, gold = 0;
  // A result of 0 can mean a free step or no step at all; TryGetLevelUpCost tells them apart.
  return TryGetLevelUpCost(currentLevel, shards, gold) ? shards : 0;
}

int LevelUpTable::GetMaxOwnedUnitLevel() const {
  if (levelUpCosts.empty()) return 1;
  int top = 1;
  for (const LevelUpCost& row : levelUpCosts) top = std::max(top, row.fromLevel);
  // Adding 1 to INT_MAX would overflow.
  return top == INT_MAX ? top : top + 1;
}

int ClampedBalance(int balance, int64_t amount) {
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(balance) + amount, 0, INT_MAX));
}

}  // namespace keg
