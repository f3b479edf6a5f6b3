// DailyQuestManager: the player's quests in the current cycle. Every enabled authored quest is
// active in every cycle; reporters add progress through AddProgress, and a claim pays the quest's
// rewards straight into the save. A cycle is a calendar day in UTC+9, noticed at a refresh (at
// start and when the app regains focus): a new one resets the daily quests and carries the
// cumulative ones over. The state is one JSON text in device storage, written on every change.
//
//   if (DailyQuestManager::I) DailyQuestManager::I->AddProgress(DailyQuestType::KillEnemyCount, 1);
//
// The first manager to wake survives scene loads; a later one destroys its own object.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/probes.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/scene/task.h"
#include "meta/quests/daily_quest_types.h"

namespace keg {

class DailyQuestManager : public Component {
 public:
  static inline Ref<DailyQuestManager> I;

  bool autoLoadQuestDefinitions = true;
  // The data file the quests are loaded from; "" is data/quests.json.
  std::string resourcesQuestDefinitionPath;
  std::vector<QuestDefinitionRef> allQuestDefinitions;
  int dailyPickCount = 3;  // unread: every enabled quest is active
  std::string saveKey = "daily_quest_save_v2";
  bool verboseLog = true;

  Signal<> OnQuestDataUpdated;

  void AddProgress(DailyQuestType questType, int amount);
  bool Claim(std::string_view questId);
  const ActiveDailyQuestData* GetActiveQuestData(std::string_view questId) const;
  // Highest priority first; equal priorities keep their entry order.
  std::vector<DailyQuestViewModel> GetTodayQuestViewModels() const;
  bool HasAnyClaimableQuest() const;
  Task<> RefreshByServerTimeAsync();

  // Inspector commands.
  void ResetSavedQuestData();
  void ForcePickNewQuestsToday();
  void ResetAndRefreshUI();
  void LogCurrentQuests() const;

  const DailyQuestSaveData& saveData() const { return _saveData; }
  // The quest key of each definition, in gathering order.
  std::vector<std::string> QuestKeys() const;
  const DailyQuestDefinitionSO* DefinitionOf(std::string_view questKey) const;
  void BuildDefinitionMap();
  void LoadLocal();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;

 private:
  std::vector<QuestDefinitionRef> GetQuestDefinitions() const;
  void SaveLocal() const;
  static DailyQuestSaveData CreateEmptySaveData() { return {}; }
  static std::string MakeCycleKeyFromKstNow();
  void PickNewDailyQuests(const std::string& cycleKey);
  void EnsureActiveQuestsExist();
  void GrantRewards(const std::vector<QuestReward>& rewards);
  void Verbose(const std::string& line) const;
  Task<> CoStartup();
  Task<> CoFocusRefresh();

  DailyQuestSaveData _saveData;
  // Quest key to definition, in insertion order; the definitions are kept alive by the list.
  std::vector<std::pair<std::string, QuestDefinitionRef>> _defMap;
  Task<> _running;
  ProbeHandle _adQuestProbe;  // the day's progress of watching ads, for scripted play
};

}  // namespace keg
