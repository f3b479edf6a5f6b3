// QuestReward: one reward still to be granted, as quests, mails, coupons, gold packs, the reward
// pass and purchase packages carry it. Its numbering differs from RewardResultData::RewardType
// (gold is 0 here and 1 there): convert member by member, never by number.
#pragma once

#include <boost/describe.hpp>
#include <string>
#include <vector>

namespace keg {

enum class QuestRewardType { Gold = 0, Gem = 1, UnitShard = 2 };
BOOST_DESCRIBE_ENUM(QuestRewardType, Gold, Gem, UnitShard)

struct QuestReward {
  QuestRewardType rewardType = QuestRewardType::Gold;
  int amount = 0;
  std::string unitId;  // UnitShard only
  bool operator==(const QuestReward&) const = default;
};
BOOST_DESCRIBE_STRUCT(QuestReward, (), (rewardType, amount, unitId))

using QuestRewards = std::vector<QuestReward>;

}  // namespace keg
