// The daily quest model's records: the authored quests (data/quests.json), the stored state of
// the current cycle ("daily_quest_save_v2" in device storage) and the rows the quest panel binds.
#pragma once

#include <boost/describe.hpp>
#include <memory>
#include <string>
#include <vector>

#include "meta/rewards/quest_reward.h"

namespace keg {

enum class DailyQuestType {
  Attendance = 0,
  PlayBattleCount = 1,
  WatchAdCount = 2,
  ClearWaveCount = 3,
  KillEnemyCount = 4,
  SpendGold = 5
};
BOOST_DESCRIBE_ENUM(DailyQuestType, Attendance, PlayBattleCount, WatchAdCount, ClearWaveCount, KillEnemyCount,
                    SpendGold)

// Daily quests start again each cycle; cumulative ones carry progress and claim over.
enum class QuestResetType { Daily = 0, Cumulative = 1 };
BOOST_DESCRIBE_ENUM(QuestResetType, Daily, Cumulative)

// One authored quest. `name` stands in for the questId when that is blank.
struct DailyQuestDefinitionSO {
  std::string name;
  std::string questId;
  std::string questName;
  DailyQuestType questType = DailyQuestType::Attendance;
  QuestResetType resetType = QuestResetType::Daily;
  int targetValue = 1;
  bool enabledQuest = true;
  int priority = 0;  // higher is listed higher
  std::vector<QuestReward> rewards;
};
BOOST_DESCRIBE_STRUCT(DailyQuestDefinitionSO, (),
                      (name, questId, questName, questType, resetType, targetValue, enabledQuest, priority,
                       rewards))

struct DailyQuestDefinitionFile {
  std::vector<DailyQuestDefinitionSO> quests;
};
BOOST_DESCRIBE_STRUCT(DailyQuestDefinitionFile, (), (quests))

using QuestDefinitionRef = std::shared_ptr<const DailyQuestDefinitionSO>;

struct ActiveDailyQuestData {
  std::string questId;  // the quest key
  int progress = 0;
  bool claimed = false;
  bool operator==(const ActiveDailyQuestData&) const = default;
};
BOOST_DESCRIBE_STRUCT(ActiveDailyQuestData, (), (questId, progress, claimed))

struct DailyQuestSaveData {
  std::string cycleKey;  // "yyyyMMdd" in UTC+9; "" in a fresh record
  std::vector<ActiveDailyQuestData> activeQuests;
};
BOOST_DESCRIBE_STRUCT(DailyQuestSaveData, (), (cycleKey, activeQuests))

struct DailyQuestViewModel {
  std::string questId;
  std::string questName;
  int progress = 0;
  int target = 0;
  bool claimed = false;
  bool canClaim = false;
  int priority = 0;
  QuestResetType resetType = QuestResetType::Daily;
  const std::vector<QuestReward>* rewards = nullptr;  // the definition's own list
};

// Every quest of data/quests.json (or another file), in authored order; empty and logged when the
// file cannot be read.
std::vector<QuestDefinitionRef> LoadQuestDefinitions(std::string_view file = "data/quests.json");

}  // namespace keg
