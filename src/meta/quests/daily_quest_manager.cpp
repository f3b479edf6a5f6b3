/*
 * Loads the quest definitions into a keyed list, keeps one progress entry per quest and persists
 * those entries as JSON in device storage. Waking builds the definitions and reads the stored
 * entries; a refresh then compares the stored cycle key with the server's day and either starts a
 * new cycle or fills in entries for quests that lack one. AddProgress and Claim change entries by
 * looking up their definition through the quest key, save, and then emit OnQuestDataUpdated so
 * listeners can read fresh rows. Entries and definitions are joined by that key alone, so an entry
 * whose key has no definition stays stored but is skipped.
 */
#include "meta/quests/daily_quest_manager.h"

#include <algorithm>
#include <set>

#include "account/save_manager.h"
#include "battle/enemies/enemy.h"
#include "engine/core/asset_files.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/records.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "meta/quests/server_time.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

constexpr std::string_view kDefaultQuestFile = "data/quests.json";

}  // namespace

// Moves each parsed record into its own shared, immutable object, so callers can keep a definition
// after the file record is gone. A read failure yields an empty list, which callers treat like a
// file without quests.
std::vector<QuestDefinitionRef> LoadQuestDefinitions(std::string_view file) {
  std::vector<QuestDefinitionRef> found;
  auto read = LoadAssetRecord<DailyQuestDefinitionFile>(file);
  if (!read) {
    LogError("[DailyQuest] " + read.error);
    return found;
  }
  for (DailyQuestDefinitionSO& quest : read->quests)
    found.push_back(std::make_shared<const DailyQuestDefinitionSO>(std::move(quest)));
  return found;
}

void DailyQuestManager::Awake() {
  // A later manager leaves before it touches storage or connects to kills; otherwise each kill
  // would be counted twice and two copies of the state would overwrite each other under one key.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<DailyQuestManager>(this);
  if (!object().parent()) World::Current().DontDestroyOnLoad(object());
  // Definitions and entries must both be in place before kills are heard, because AddProgress
  // needs the entry to change and the definition for its type and target.
  BuildDefinitionMap();
  LoadLocal();
  Enemy::killedForQuests.Connect(*this, [this] { AddProgress(DailyQuestType::KillEnemyCount, 1); });
  _adQuestProbe = AddProbe("adQuest", [this] {
    int64_t watched = 0;
    for (const ActiveDailyQuestData& entry : _saveData.activeQuests) {
      const DailyQuestDefinitionSO* def = DefinitionOf(entry.questId);
      // Cumulative ad quests are left out because their progress spans several cycles and would
      // inflate the day's figure.
      if (def && def->questType == DailyQuestType::WatchAdCount && def->resetType == QuestResetType::Daily)
        watched += entry.progress;
    }
    return ProbeValue(watched);
  });
}

void DailyQuestManager::Start() {
  if (I.get() != this) return;
  _running = CoStartup();
}

void DailyQuestManager::OnApplicationFocus(bool focused) {
  if (!focused || I.get() != this) return;
  _running = CoFocusRefresh();
}

Task<> DailyQuestManager::CoStartup() {
  // The refresh has to finish before attendance is counted. Counted first, the point would land on
  // the previous cycle's entries, and a new cycle would then set the daily ones back to 0.
  co_await RefreshByServerTimeAsync();
  AddProgress(DailyQuestType::Attendance, 1);
}

Task<> DailyQuestManager::CoFocusRefresh() {
  co_await RefreshByServerTimeAsync();
}

void DailyQuestManager::Verbose(const std::string& line) const {
  if (verboseLog) LogInfo(line);
}

std::vector<QuestDefinitionRef> DailyQuestManager::GetQuestDefinitions() const {
  std::vector<QuestDefinitionRef> gathered = allQuestDefinitions;
  if (autoLoadQuestDefinitions) {
    std::vector<QuestDefinitionRef> loaded = LoadQuestDefinitions(
        resourcesQuestDefinitionPath.empty() ? kDefaultQuestFile : resourcesQuestDefinitionPath);
    gathered.insert(gathered.end(), loaded.begin(), loaded.end());
  }
  std::vector<QuestDefinitionRef> unique;
  // Duplicates are dropped by object identity, not by content. A quest listed by hand and also
  // read from the file is two objects, so both pass here and BuildDefinitionMap tells them apart
  // by key.
  std::set<const DailyQuestDefinitionSO*> seen;
  for (const QuestDefinitionRef& def : gathered)
    if (def && seen.insert(def.get()).second) unique.push_back(def);
  return unique;
}

// Gives each enabled quest a unique key: its trimmed questId, or its name when the id is blank.
// Repeats are numbered in gathering order, so two quests with id "kill" become "kill" and
// "kill#2". Saved progress is found by these keys, so reordering quests that share an id swaps
// their progress.
void DailyQuestManager::BuildDefinitionMap() {
  _defMap.clear();
  std::map<std::string, int, std::less<>> counts;
  for (const QuestDefinitionRef& def : GetQuestDefinitions()) {
    if (!def->enabledQuest) continue;
    const std::string base(IsBlank(def->questId) ? std::string_view(def->name) : Trim(def->questId));
    if (IsBlank(base)) continue;
    const int count = ++counts[base];
    const std::string key = count == 1 ? base : Format("{0}#{1}", base, count);
    // A numbered key can still clash with an authored one: if "kill#2" is itself an id gathered
    // earlier, the second "kill" produces the same key and is dropped with a warning.
    if (DefinitionOf(key)) {
      LogWarning("[DailyQuest] Duplicate quest key ignored: " + key);
      continue;
    }
    _defMap.emplace_back(key, def);
    if (count > 1 && verboseLog)
      LogWarning(Format("[DailyQuest] Duplicate questId '{0}' registered as '{1}'.", base, key));
  }
}

std::vector<std::string> DailyQuestManager::QuestKeys() const {
  std::vector<std::string> keys;
  keys.reserve(_defMap.size());
  for (const auto& [key, def] : _defMap) keys.push_back(key);
  return keys;
}

// A linear search over the ordered list. The returned pointer is owned by that list and must not
// be kept across BuildDefinitionMap, which clears it.
const DailyQuestDefinitionSO* DailyQuestManager::DefinitionOf(std::string_view questKey) const {
  for (const auto& [key, def] : _defMap)
    if (key == questKey) return def.get();
  return nullptr;
}

void DailyQuestManager::LoadLocal() {
  // Starting from an empty record means that missing storage, blank text and unparsable text all
  // end alike: no entries and a blank cycle key, which the next successful refresh sees as a new
  // cycle.
  _saveData = CreateEmptySaveData();
  DeviceStorage* storage = Platform().storage;
  if (!storage || !storage->Has(saveKey)) return;
  const std::string text = storage->GetString(saveKey);
  if (IsBlank(text)) return;
  if (ReadResult<DailyQuestSaveData> read = FromJson<DailyQuestSaveData>(text)) _saveData = std::move(*read);
}

void DailyQuestManager::SaveLocal() const {
  DeviceStorage* storage = Platform().storage;
  if (!storage) return;
  storage->SetString(saveKey, ToJson(_saveData));
  storage->Save();
}

std::string DailyQuestManager::MakeCycleKeyFromKstNow() {
  return MakeCycleKeyFromServerMs(GameWallClock().UtcNow().ToUnixMilliseconds());
}

Task<> DailyQuestManager::RefreshByServerTimeAsync() {
  // The cycle changes only on a server time. Without one the stored cycle stays, so progress goes
  // on counting in it until a later refresh succeeds.
  const std::optional<int64_t> serverMs = co_await QRVGetServerTime::GetServerTimeAsync();
  if (serverMs) {
    const std::string cycleKey = MakeCycleKeyFromServerMs(*serverMs);
    if (_saveData.cycleKey != cycleKey) {
      PickNewDailyQuests(cycleKey);
    } else {
      EnsureActiveQuestsExist();
      SaveLocal();
    }
  } else {
    LogWarning("[DailyQuest] server time unavailable");
    EnsureActiveQuestsExist();
  }
  OnQuestDataUpdated.Emit();
}

// Rebuilds the entry list from the current definitions. With progress 40 on each, a daily quest
// restarts at 0 and unclaimed, while a cumulative one keeps 40 and its claimed flag. Entries whose
// key no longer has a definition are dropped here, cumulative ones included.
void DailyQuestManager::PickNewDailyQuests(const std::string& cycleKey) {
  // The old entries are copied out first because the next assignment replaces the whole record.
  std::map<std::string, ActiveDailyQuestData, std::less<>> previous;
  for (const ActiveDailyQuestData& entry : _saveData.activeQuests)
    if (!IsBlank(entry.questId)) previous[entry.questId] = entry;
  _saveData = DailyQuestSaveData{cycleKey, {}};
  for (const auto& [key, def] : _defMap) {
    if (!def->enabledQuest) continue;
    ActiveDailyQuestData entry{key, 0, false};
    auto old = previous.find(key);
    if (def->resetType == QuestResetType::Cumulative && old != previous.end()) {
      entry.progress = old->second.progress;
      entry.claimed = old->second.claimed;
    }
    _saveData.activeQuests.push_back(entry);
  }
  SaveLocal();
  Verbose(Format("[DailyQuest] Picked new daily quests for cycle={0}, count={1}", cycleKey,
                 _saveData.activeQuests.size()));
}

// Adds zeroed entries for quests that joined the definitions during a cycle and leaves existing
// entries untouched, so progress survives. It writes to storage only when something was added.
void DailyQuestManager::EnsureActiveQuestsExist() {
  bool added = false;
  for (const auto& [key, def] : _defMap) {
    if (IsBlank(key)) continue;
    const bool present = std::any_of(_saveData.activeQuests.begin(), _saveData.activeQuests.end(),
                                     [&](const ActiveDailyQuestData& e) { return e.questId == key; });
    if (present) continue;
    _saveData.activeQuests.push_back({key, 0, false});
    added = true;
  }
  if (added) SaveLocal();
}

// One call advances every unclaimed entry of the given type, then saves and signals once. Progress
// stops at the target: 8 plus 5 with a target of 10 stores 10, and further calls change nothing,
// so they cause no write and no redraw.
void DailyQuestManager::AddProgress(DailyQuestType questType, int amount) {
  if (amount < 1) return;
  bool changed = false;
  for (ActiveDailyQuestData& entry : _saveData.activeQuests) {
    const DailyQuestDefinitionSO* def = DefinitionOf(entry.questId);
    if (!def || def->questType != questType || entry.claimed) continue;
    const int before = entry.progress;
    // Widened: a cumulative spend may sum past what an int holds.
    const int after = static_cast<int>(std::min<int64_t>(int64_t{before} + amount, def->targetValue));
    entry.progress = after;
    if (after == before) continue;
    changed = true;
    Verbose(Format("[DailyQuest] {0} progress {1} -> {2}", def->questId, before, after));
  }
  if (!changed) return;
  SaveLocal();
  OnQuestDataUpdated.Emit();
}

const ActiveDailyQuestData* DailyQuestManager::GetActiveQuestData(std::string_view questId) const {
  for (const ActiveDailyQuestData& entry : _saveData.activeQuests)
    if (entry.questId == questId) return &entry;
  return nullptr;
}

// Pays rewards in order. Currency is skipped when the amount is zero or the save has not loaded;
// Claim has already checked for a loaded save before it calls this.
void DailyQuestManager::GrantRewards(const std::vector<QuestReward>& rewards) {
  SaveManager* save = SaveManager::I.get();
  for (const QuestReward& reward : rewards) {
    if (!save) return;
    switch (reward.rewardType) {
      case QuestRewardType::Gold:
        if (reward.amount != 0 && save->IsLoaded()) save->AddGoldInstant(reward.amount);
        break;
      case QuestRewardType::Gem:
        if (reward.amount != 0 && save->IsLoaded()) save->AddGemInstant(reward.amount);
        break;
      case QuestRewardType::UnitShard:
        save->AddShards(reward.unitId, reward.amount);
        break;
    }
  }
}

bool DailyQuestManager::Claim(std::string_view questId) {
  if (!SaveManager::I || !SaveManager::I->IsLoaded()) return false;
  const ActiveDailyQuestData* found = GetActiveQuestData(questId);
  if (!found) return false;
  const DailyQuestDefinitionSO* def = DefinitionOf(questId);
  // Claimability is tested against the live entry, not the row the player tapped, so an outdated
  // row cannot be paid twice. Progress 9 of 10 is refused, 10 of 10 passes.
  if (!def || found->claimed || found->progress < def->targetValue) return false;
  GrantRewards(def->rewards);
  // Grants may reach back here (a gold reward never spends, but stay safe): find the entry again.
  for (ActiveDailyQuestData& entry : _saveData.activeQuests)
    if (entry.questId == questId) {
      entry.claimed = true;
      break;
    }
  SaveLocal();
  // Listeners rebind their rows inside this call, so the entry must already be marked and saved by
  // now.
  OnQuestDataUpdated.Emit();
  Verbose("[DailyQuest] claimed: " + std::string(questId));
  return true;
}

std::vector<DailyQuestViewModel> DailyQuestManager::GetTodayQuestViewModels() const {
  std::vector<DailyQuestViewModel> rows;
  for (const ActiveDailyQuestData& entry : _saveData.activeQuests) {
    const DailyQuestDefinitionSO* def = DefinitionOf(entry.questId);
    if (!def) continue;
    // The reward list is passed as a pointer into the definition, so a row is usable only while
    // the definition list still holds that quest.
    rows.push_back({entry.questId, def->questName, entry.progress, def->targetValue, entry.claimed,
                    !entry.claimed && entry.progress >= def->targetValue, def->priority, def->resetType,
                    &def->rewards});
  }
  // Stable: a claim rebinds the rows and then touches the tapped one, which must stay in place.
  std::stable_sort(rows.begin(), rows.end(), [](const DailyQuestViewModel& a, const DailyQuestViewModel& b) {
    return a.priority > b.priority;
  });
  return rows;
}

bool DailyQuestManager::HasAnyClaimableQuest() const {
  for (const ActiveDailyQuestData& entry : _saveData.activeQuests) {
    const DailyQuestDefinitionSO* def = DefinitionOf(entry.questId);
    if (def && !entry.claimed && entry.progress >= def->targetValue) return true;
  }
  return false;
}

// Wipes cumulative progress along with the daily entries. No quest is active afterwards until a
// refresh, a forced pick or ResetAndRefreshUI fills the list again.
void DailyQuestManager::ResetSavedQuestData() {
  _saveData = CreateEmptySaveData();
  if (DeviceStorage* storage = Platform().storage) {
    storage->Delete(saveKey);
    storage->Save();
  }
  Verbose("[DailyQuest] Saved quest data reset.");
  OnQuestDataUpdated.Emit();
}

void DailyQuestManager::ForcePickNewQuestsToday() {
  BuildDefinitionMap();
  // This key comes from the game's wall clock, not the server. If the two fall on different days,
  // the next server refresh sees another key and picks again. A forced pick still carries
  // cumulative quests over.
  const std::string key = MakeCycleKeyFromKstNow();
  PickNewDailyQuests(key);
  Verbose("[DailyQuest] Forced new quests for today. cycleKey=" + key);
  OnQuestDataUpdated.Emit();
}

void DailyQuestManager::ResetAndRefreshUI() {
  ResetSavedQuestData();
  // The reset has already signalled with an empty list, so the entries are refilled and signalled
  // a second time. The cycle key stays blank, and the next refresh with a server time therefore
  // starts a new cycle.
  EnsureActiveQuestsExist();
  SaveLocal();
  OnQuestDataUpdated.Emit();
  Verbose("[DailyQuest] Reset and UI refresh done.");
}

void DailyQuestManager::LogCurrentQuests() const {
  const std::vector<DailyQuestViewModel> rows = GetTodayQuestViewModels();
  if (rows.empty()) {
    LogInfo("[DailyQuest] No active quests.");
    return;
  }
  LogInfo(Format("[DailyQuest] Current cycleKey={0}, count={1}", _saveData.cycleKey, rows.size()));
  for (const DailyQuestViewModel& row : rows)
    LogInfo(Format("[DailyQuest] {0} | {1} | {2} : {3}/{4} | claimed={5} | canClaim={6}", row.questId,
                   row.resetType == QuestResetType::Daily ? "Daily" : "Cumulative", row.questName,
                   row.progress, row.target, row.claimed, row.canClaim));
}

}  // namespace keg
