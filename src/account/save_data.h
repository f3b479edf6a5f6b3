// The player's save record, as stored under "save_v1": SaveData with its 20 keys in this order.
#pragma once

#include <algorithm>
#include <boost/describe/class.hpp>
#include <string>
#include <vector>

namespace keg {

// One owned unit: its catalogue id, upgrade level (at least 1) and unspent shards (at least 0).
struct OwnedUnitState {
  std::string id;
  int level = 1;
  int shards = 0;

  OwnedUnitState() = default;
  OwnedUnitState(std::string unitId, int upgradeLevel, int shardCount)
      : id(std::move(unitId)), level(std::max(1, upgradeLevel)), shards(std::max(0, shardCount)) {}
  bool operator==(const OwnedUnitState&) const = default;
};
BOOST_DESCRIBE_STRUCT(OwnedUnitState, (), (id, level, shards))

// One bought daily reward pass; the purchase fills every field.
struct DailyRewardPassState {
  std::string passId;
  std::string startDate;
  std::string endDate;
  std::string lastClaimDate;
  int claimedDays = 0;
  int dailyGold = 0;
  int dailyGem = 0;
  int durationDays = 0;
  bool operator==(const DailyRewardPassState&) const = default;
};
BOOST_DESCRIBE_STRUCT(DailyRewardPassState, (),
                      (passId, startDate, endDate, lastClaimDate, claimedDays, dailyGold, dailyGem,
                       durationDays))

struct SaveData {
  int gold = 0;
  int gem = 0;
  int bestWave = 0;
  std::string playerName;
  bool playerNameSetupCompleted = false;
  bool starterUnitsGranted = false;
  std::vector<OwnedUnitState> ownedUnits;  // one per unit id, in the order first owned
  std::vector<std::string> battleDeck;     // 8 slots once sanitised; "" is an empty slot
  std::vector<std::string> clearedStageIds;
  std::vector<std::string> claimedStageRewardIds;  // "stage_reward:{progress id}:{reward index}"
  std::string attendanceLastOpenDate;              // day keys "yyyyMMdd" or ""
  std::string attendanceLastClaimDate;
  std::string attendanceCycleStartDate;
  int attendanceDay = 0;
  std::string dailyFreeNormalDrawDate;
  std::string dailyAdPremiumDrawDate;
  bool removeAdsPurchased = false;
  std::vector<DailyRewardPassState> dailyRewardPasses;
  bool musicOn = true;
  bool sfxOn = true;
  bool operator==(const SaveData&) const = default;
};
BOOST_DESCRIBE_STRUCT(SaveData, (),
                      (gold, gem, bestWave, playerName, playerNameSetupCompleted, starterUnitsGranted,
                       ownedUnits, battleDeck, clearedStageIds, claimedStageRewardIds, attendanceLastOpenDate,
                       attendanceLastClaimDate, attendanceCycleStartDate, attendanceDay,
                       dailyFreeNormalDrawDate, dailyAdPremiumDrawDate, removeAdsPurchased, dailyRewardPasses,
                       musicOn, sfxOn))

}  // namespace keg
