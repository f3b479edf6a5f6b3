/*
 * Decides when a kill reward choice opens and what it offers, keeping no state: goals, tables and
 * the random source are passed in. A table, built in or read from names, is filtered into a pool,
 * and the draw makes repeated weighted picks from that pool. Each later goal comes from advancing
 * the one before.
 */
#include "run/kill_reward/kill_reward_draw.h"

#include <algorithm>
#include <boost/describe/enum_from_string.hpp>

#include "battle/waves/stage_definition.h"
#include "engine/core/random.h"

namespace keg {
namespace {

int ClampInterval(int value, int maxInterval) {
  // The upper bound is raised to at least 1, so the clamp's bounds cannot cross.
  return std::clamp(value, 1, std::max(maxInterval, 1));
}

}  // namespace

std::vector<WeightedReward> DefaultKillRewardTable() {
  return {
      {KillRewardType::RareBoostUp, 1},
      {KillRewardType::LevelBoostUp, 1},
      {KillRewardType::GivePoints, 2},
      {KillRewardType::GiveGold, 2},
      {KillRewardType::SummonRandomRareUnit, 0.8f},
      {KillRewardType::RandomUnitLevelUp, 0.8f},
      {KillRewardType::UnlockUnitSkill, 1.5f},
  };
}

std::vector<WeightedReward> KillRewardTableFromNames(const std::vector<KillRewardWeight>& rows,
                                                     std::vector<std::string>* unknown) {
  std::vector<WeightedReward> table;
  for (const KillRewardWeight& row : rows) {
    KillRewardType type{};
    // The name must match an enumerator exactly, case included.
    if (boost::describe::enum_from_string(row.reward.c_str(), type)) {
      table.push_back({type, row.weight});
    } else if (unknown) {
      unknown->push_back(row.reward);
    }
  }
  return table;
}

KillRewardGoal StartKillRewardGoal(const KillRewardGoalRule& rule) {
  const int interval = ClampInterval(rule.firstInterval, rule.maxInterval);
  return {interval, interval};
}

KillRewardGoal AdvanceKillRewardGoal(const KillRewardGoalRule& rule, KillRewardGoal goal) {
  // The old interval is added before it grows. The default rule starts at 10 with interval 10,
  // then gives 20 (12), 32 (14) and 46 (16).
  goal.nextAt += std::max(goal.interval, 1);
  if (rule.growOverTime && rule.growthPerPick > 0)
    goal.interval = ClampInterval(goal.interval + rule.growthPerPick, rule.maxInterval);
  return goal;
}

std::vector<WeightedReward> AvailableRewardPool(const std::vector<WeightedReward>& table,
                                                const std::function<bool(KillRewardType)>& isAvailable) {
  std::vector<WeightedReward> pool;
  for (const WeightedReward& entry : table)
    if (entry.weight > 0 && isAvailable(entry.type)) pool.push_back(entry);
  if (pool.size() == 1) {
    // The added kind differs from the one present: lone points gain gold, and any other lone kind
    // gains points.
    const bool points = pool.front().type == KillRewardType::GivePoints;
    pool.push_back({points ? KillRewardType::GiveGold : KillRewardType::GivePoints, 1});
  } else if (pool.empty()) {
    pool = {{KillRewardType::GivePoints, 1}, {KillRewardType::GiveGold, 1}};
  }
  return pool;
}

int PickWeightedReward(const std::vector<WeightedReward>& pool, Random& rng) {
  if (pool.empty()) return -1;
  float sum = 0;
  for (const WeightedReward& entry : pool) sum += std::max(entry.weight, 0.0f);
  if (sum <= 0) return rng.Below(static_cast<int>(pool.size()));
  // With weights 1, 2, 1 the sum is 4; a roll of 0.5 makes the target 2, the running total goes 1,
  // 3, and index 1 is picked.
  const float target = sum * rng.Float01();
  float running = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    running += std::max(pool[i].weight, 0.0f);
    if (running >= target) return static_cast<int>(i);
  }
  return static_cast<int>(pool.size()) - 1;
}

std::array<KillRewardType, 3> DrawThreeRewards(const std::vector<WeightedReward>& pool, bool preferUnique,
                                               Random& rng) {
  std::array<KillRewardType, 3> offers{};
  // The offers are value-initialized, so an empty pool returns RareBoostUp, the kind with value 0,
  // three times.
  if (pool.empty()) return offers;
  // Two entries cannot fill three offers without a repeat, so no picks are spent looking for one.
  if (!preferUnique || pool.size() <= 2) {
    for (KillRewardType& offer : offers)
      offer = pool[static_cast<size_t>(PickWeightedReward(pool, rng))].type;
    return offers;
  }
  // Shared by the three slots. It also ends the search when a pool of three or more entries holds
  // fewer than three kinds, as kept duplicates allow.
  int budget = kUniqueRewardPickBudget;
  for (size_t i = 0; i < offers.size(); ++i) {
    const auto chosen = [&](KillRewardType type) {
      // Only the slots before i are searched: the later ones still hold the initial RareBoostUp,
      // which would otherwise count as chosen.
      return std::find(offers.begin(), offers.begin() + static_cast<long>(i), type) !=
             offers.begin() + static_cast<long>(i);
    };
    bool found = false;
    while (budget > 0) {
      --budget;
      const KillRewardType type = pool[static_cast<size_t>(PickWeightedReward(pool, rng))].type;
      if (chosen(type)) continue;
      offers[i] = type;
      found = true;
      break;
    }
    if (!found) offers[i] = pool[static_cast<size_t>(rng.Below(static_cast<int>(pool.size())))].type;
  }
  return offers;
}

}  // namespace keg
