// One card of the shared reward result panel: what was granted, how much, and whether it is new.
#pragma once

#include <string>
#include <utility>

namespace keg {

struct RewardResultData {
  enum class RewardType { UnitShard = 0, Gold = 1, Gem = 2, Custom = 3 };

  RewardType type = RewardType::UnitShard;
  std::string unitId;
  int amount = 0;
  bool isNew = false;
  bool operator==(const RewardResultData&) const = default;

  static RewardResultData UnitShard(std::string unitId, int shards, bool isNew) {
    return {RewardType::UnitShard, std::move(unitId), shards, isNew};
  }
  static RewardResultData Gold(int amount) { return {RewardType::Gold, {}, amount, false}; }
  static RewardResultData Gem(int amount) { return {RewardType::Gem, {}, amount, false}; }
  static RewardResultData Custom(int amount) { return {RewardType::Custom, {}, amount, false}; }
};

}  // namespace keg
