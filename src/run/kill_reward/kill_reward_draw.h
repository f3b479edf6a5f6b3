// How a kill reward choice is drawn, as plain functions on values: the goal of kills that opens
// the next choice, the pool of offers available now, a weighted pick from it and the draw of the
// three offers.
//
//   std::vector<WeightedReward> pool = AvailableRewardPool(table, isAvailable);
//   std::array<KillRewardType, 3> offers = DrawThreeRewards(pool, preferUnique, rng);
#pragma once

#include <array>
#include <boost/describe/enum.hpp>
#include <functional>
#include <string>
#include <vector>

namespace keg {

class Random;
struct KillRewardWeight;

enum class KillRewardType {
  RareBoostUp = 0,
  LevelBoostUp = 1,
  GivePoints = 2,
  GiveGold = 3,
  SummonRandomRareUnit = 4,
  RandomUnitLevelUp = 5,
  UnlockUnitSkill = 6,
};
BOOST_DESCRIBE_ENUM(KillRewardType, RareBoostUp, LevelBoostUp, GivePoints, GiveGold, SummonRandomRareUnit,
                    RandomUnitLevelUp, UnlockUnitSkill)

struct WeightedReward {
  KillRewardType type = KillRewardType::GivePoints;
  float weight = 1;
};

// The offer table a scene starts from, in its order.
std::vector<WeightedReward> DefaultKillRewardTable();

// A stage's table of reward kinds by name, in its order; rows naming no kind are left out and
// their names added to `unknown` when it is given.
std::vector<WeightedReward> KillRewardTableFromNames(const std::vector<KillRewardWeight>& rows,
                                                     std::vector<std::string>* unknown = nullptr);

// The kills that open the next choice, and the interval that grows after each.
struct KillRewardGoal {
  int nextAt = 0;
  int interval = 1;
};
struct KillRewardGoalRule {
  int firstInterval = 10;
  bool growOverTime = true;
  int growthPerPick = 2;
  int maxInterval = 30;
};
KillRewardGoal StartKillRewardGoal(const KillRewardGoalRule& rule);
KillRewardGoal AdvanceKillRewardGoal(const KillRewardGoalRule& rule, KillRewardGoal goal);

// The table's entries with a positive weight that are available now, in order and duplicates
// kept; a pool of one gains the other of points and gold, an empty one becomes those two.
std::vector<WeightedReward> AvailableRewardPool(const std::vector<WeightedReward>& table,
                                                const std::function<bool(KillRewardType)>& isAvailable);

// The index of an entry by weight (uniform when no weight is positive); -1 for an empty pool.
int PickWeightedReward(const std::vector<WeightedReward>& pool, Random& rng);

// Three offers. Preferring unique kinds, with more than two entries, the three share a budget of
// weighted picks to find three different kinds; once it is spent the rest are uniform picks and
// may repeat. Otherwise three independent weighted picks.
inline constexpr int kUniqueRewardPickBudget = 200;
std::array<KillRewardType, 3> DrawThreeRewards(const std::vector<WeightedReward>& pool, bool preferUnique,
                                               Random& rng);

}  // namespace keg
