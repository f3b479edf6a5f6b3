// What each unit upgrade step costs, and the balance arithmetic the store uses. The store only
// answers here; the lobby's upgrade spends and sets the level itself.
#pragma once

#include <cstdint>
#include <vector>

namespace keg {

struct LevelUpCost {
  int fromLevel = 1;  // the level the upgrade starts from
  int shardsCost = 0;
  int goldCost = 0;
};

struct LevelUpTable {
  // With these rows the top level is 4.
  std::vector<LevelUpCost> levelUpCosts{{1, 10, 100}, {2, 20, 200}, {3, 35, 350}};
  bool allowLevelUpWhenNoCostRow = false;  // a level without a row upgrades for free

  // The first row for the level, each cost at least 0. False for a level below 1, or without a
  // row unless free upgrades are allowed.
  bool TryGetLevelUpCost(int currentLevel, int& shardsCost, int& goldCost) const;
  int GetNeedShardsForNextLevel(int currentLevel) const;
  // The largest `fromLevel` (at least 1) plus 1; 1 without rows.
  int GetMaxOwnedUnitLevel() const;
  bool IsMaxLevel(int currentLevel) const { return currentLevel >= GetMaxOwnedUnitLevel(); }
};

// balance + amount, kept within 0..2147483647. Summed in 64 bits: a grant near the top must not
// wrap round to a negative total that the floor at 0 would then wipe out.
int ClampedBalance(int balance, int64_t amount);

}  // namespace keg
