// One card of the shared reward result panel: what was granted, how much, and whether it is new.
#pragma once

#include <string>

namespace keg {

struct RewardResultData {
  enum class RewardType { UnitShard = 0, Gold = 1, Gem = 2, Custom = 3 };

  RewardType type = RewardType::UnitShard;
  std::string unitId;
  int amount = 0;
  bool isNew = false;
  bool operator==(const RewardResultData&) const = default;
};

}  // namespace keg
