// SaveManager: the single store of the player's progress. It holds one SaveData record, loads it
// once from the backend when its object first wakes, makes and stores a default record for a
// player who has none, and writes the whole record back after every change (see SaveWriter).
//
// The first store to wake publishes itself as SaveManager::I and survives scene loads; a later
// one destroys its own object. Until a record is held (IsLoaded) every operation does nothing:
// getters give 0, "", false or an empty list (music and sound effects: on).
//
//   if (SaveManager::I && SaveManager::I->TrySpendGold(100)) ...
//   SaveManager::I->OnGoldChanged.Connect(*this, &GoldLabel::Show);
//
// The operations live in files by topic: save_manager.cpp (loading, saving, broadcasts),
// save_manager_progress.cpp (currencies, units, deck, stages, flags), save_manager_ledger.cpp
// (days, ad counters, attendance, summons, reward passes), save_manager_rewards.cpp (the pending
// reward queue) and save_manager_names.cpp (nicknames and the progress reset). Their rules are
// plain functions in record_rules.h, level_up_costs.h, daily_ledger.h and player_names.h.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "account/daily_ledger.h"
#include "account/level_up_costs.h"
#include "account/pending_rewards.h"
#include "account/player_names.h"
#include "account/record_rules.h"
#include "account/reward_result_data.h"
#include "account/save_backend.h"
#include "account/save_data.h"
#include "account/save_writer.h"
#include "engine/core/probes.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/scene/task.h"

namespace keg {

class ConfirmPopup;
class Scene;
enum class LoadMode;

// Asking before a currency is added: the debug and test grants go through it.
struct AddCurrencyConfirm {
  bool confirmOnAddCurrency = true;
  std::string addCurrencyTitle = "확인";
  std::string addCurrencyMessageFormat = "{0}을(를) {1}만큼 추가할까요?";  // currency word, amount
  bool confirmAlsoWhenNonPositive = false;
};

// The hidden reset control: so many quick taps open it.
struct ResetUnlock {
  int resetUnlockTapCount = 5;          // below 1 counts as 1
  float resetUnlockTapInterval = 1.2f;  // seconds between counted taps; below 0.1 counts as 0.1

  // Counts a tap made at `now` (unscaled seconds); true on the tap that opens the reset.
  bool Tap(double now);

 private:
  int _resetTapProgress = 0;
  double _lastResetTapTime = -999;
};

class SaveManager : public Component {
 public:
  using ISaveBackend = keg::ISaveBackend;
  using PlayFabSaveBackend = keg::PlayFabSaveBackend;
  using FileSaveBackend = keg::FileSaveBackend;
  using LevelUpCost = keg::LevelUpCost;
  using PendingReward = keg::PendingReward;
  using PendingRewards = keg::PendingRewards;
  using PendingRewardEntry = keg::PendingRewardEntry;

  // One grant of ClaimAllPendingRewardsWithResults.
  struct PendingRewardResult {
    std::string unitId;
    int shards = 0;
    bool isNew = false;  // the unit was not owned before
    bool operator==(const PendingRewardResult&) const = default;
  };

  static inline Ref<SaveManager> I;

  // Settings.
  std::string playFabUserDataKey = std::string(kDefaultSaveKey);
  RecordDefaults defaults;
  LevelUpTable levels;
  AddCurrencyConfirm addCurrency;
  // Asks before a currency is added and before the reset; the scene's popup when left empty.
  Ref<ConfirmPopup> confirmPopup;
  PlayerNameSettings names;
  ResetUnlock reset;
  int debugDateOffsetDays = 0;  // moves the reward passes' today; not saved
  // The backend in use. One given before the object wakes is kept; otherwise the store makes a
  // PlayFabSaveBackend on the installed game backend.
  std::shared_ptr<ISaveBackend> backend;

  static constexpr float kLoadRetrySeconds = 3;  // real time between tries of a failed read
  static constexpr std::string_view kUnreadableRecordKey = "save_v1_unreadable";
  // The record as last changed, kept on the device until the backend has confirmed that text, so
  // that a crash or a lost connection in between loses nothing: the next load takes it first.
  static constexpr std::string_view kUnsentRecordKey = "save_v1_unsent";

  // Loading, saving and broadcasts.
  bool IsLoaded() const { return _loaded; }
  // The record, or null while none is held.
  const SaveData* data() const { return _data ? &*_data : nullptr; }
  // True after a read failed, until a read succeeds; the store keeps trying meanwhile.
  bool loadFailing() const { return _loadFailing; }
  void Save() { QueueSave(); }
  void QueueSave();
  bool saveQueued() const { return _writer.queued() || _writer.loopRunning(); }
  // Writes the record of the moment, after any write on its way. True when it landed.
  Task<bool> SaveNowAsync();
  void RequestBroadcastCurrency();
  void RequestBroadcastAll();
  // Takes `record` as loaded, as a load from the backend would, and tells every listener.
  void SetLoadedRecord(SaveData record);

  Signal<int> OnGoldChanged;
  Signal<int> OnGemChanged;
  Signal<> OnOwnedUnitsChanged;  // units, levels, shards or the deck
  Signal<int> OnBestWaveChanged;
  Signal<> OnClearedStagesChanged;
  Signal<const std::string&> OnPlayerNameChanged;
  Signal<> OnPlayerNameSetupRequired;
  Signal<bool> OnMusicOnChanged;
  Signal<bool> OnSfxOnChanged;

  // Currencies. Balances stay within 0..2147483647.
  int GetGold() const;
  int GetGem() const;
  // With the confirm popup when one is present and the settings ask for it.
  void AddGold(int amount);
  void AddGem(int amount);
  // Without asking; 0 does nothing, a negative amount removes.
  void AddGoldInstant(int amount);
  void AddGemInstant(int amount);
  bool TrySpendGold(int cost);
  bool TrySpendGem(int cost);

  // Owned units. Unit ids compare exactly.
  bool HasUnit(std::string_view unitId) const;
  // Copies of the owned entries with an id, in record order. A snapshot: read again after
  // OnOwnedUnitsChanged (references into the record would dangle when it grows or is repaired).
  std::vector<OwnedUnitState> GetOwnedUnitStates() const;
  std::vector<std::string> GetOwnedUnits() const;
  void AddUnit(std::string_view unitId);
  // Makes the unit owned (level 1) when needed, then adds; the shards stay at 0 or more.
  void AddShards(std::string_view unitId, int amount,
                 std::source_location caller = std::source_location::current());
  bool TrySpendShards(std::string_view unitId, int cost);
  // At least 1, with no upper limit. False when unchanged or not owned.
  bool TrySetUnitLevel(std::string_view unitId, int newLevel);
  bool TryGetLevelUpCost(int currentLevel, int& shardsCost, int& goldCost) const;
  int GetNeedShardsForNextLevel(int currentLevel) const;
  int GetMaxOwnedUnitLevel() const;
  bool IsMaxLevel(int currentLevel) const;

  // The 8-slot battle deck; "" is an empty slot.
  std::vector<std::string> GetBattleDeck();
  // Any id (nothing as "") into slot 0..7, unchecked: the deck screens check ownership and repeats.
  bool SetBattleDeckUnit(int index, std::optional<std::string_view> unitId);
  bool IsInBattleDeck(std::string_view unitId) const;

  // Stages and stage rewards; ids are trimmed and compare ignoring case.
  bool HasClearedStage(std::string_view stageId) const;
  std::vector<std::string> GetClearedStageIds() const;
  void MarkStageCleared(const std::vector<std::string>& stageIds);
  bool HasClaimedStageReward(std::string_view rewardId) const;
  void MarkStageRewardClaimed(std::string_view rewardId);

  int GetBestWave() const;
  int BestWave() const { return GetBestWave(); }
  // Raises the best wave and uploads it (and the name) to the ranking.
  void ReportWaveReached(int wave);

  bool IsMusicOn() const;
  bool IsSfxOn() const;
  void SetMusicOn(bool on);
  void SetSfxOn(bool on);
  void ToggleMusicOn();
  void ToggleSfxOn();
  bool IsRemoveAdsPurchased() const;
  void SetRemoveAdsPurchased(bool purchased);

  void DebugSetAllOwnedUnitLevels(int level);
  void DebugSetAllOwnedUnitLevels_1() { DebugSetAllOwnedUnitLevels(1); }
  void DebugSetAllOwnedUnitLevels_6() { DebugSetAllOwnedUnitLevels(6); }

  // Day keys. The reward passes see today moved by debugDateOffsetDays; the ad counters do not.
  std::string GetTodayKeyForSave() const;
  // The store's today when a store exists, else the local date's key.
  static std::string TodayKey();
  void DebugAdvanceOneDay();
  void DebugResetDateOffset();

  // Device-stored; these work without a record.
  std::string GetDailyResetDate() const;
  void SetDailyResetDate(std::string_view key);
  int GetRewardAdCount(std::string_view requestKey) const;
  void SetRewardAdCount(std::string_view requestKey, int value);
  void AddRewardAdCount(std::string_view requestKey, int amount = 1);
  bool CanWatchRewardAd(std::string_view requestKey, int dailyLimit) const;
  int GetRemainingRewardAdCount(std::string_view requestKey, int dailyLimit) const;
  void ResetRewardAdCount(std::string_view requestKey);
  // The forms without a request key count nothing; they only warn.
  [[deprecated]] int GetRewardAdCount() const;
  [[deprecated]] void SetRewardAdCount(int value);
  [[deprecated]] void AddRewardAdCount(int amount);
  [[deprecated]] bool CanWatchRewardAd(int dailyLimit) const;
  [[deprecated]] int GetRemainingRewardAdCount(int dailyLimit) const;
  [[deprecated]] void ResetRewardAdCount();

  // Attendance; the calendar computes the keys and the day.
  std::string GetAttendanceLastOpenDate() const;
  std::string GetAttendanceLastClaimDate() const;
  std::string GetAttendanceCycleStartDate() const;
  int GetAttendanceDay() const;
  void SetAttendanceLastOpenDate(std::string_view key);
  void SetAttendanceLastClaimDate(std::string_view key);
  void SetAttendanceCycleStartDate(std::string_view key);
  void SetAttendanceDay(int day);
  void SetAttendanceState(std::string_view lastOpenDate, std::string_view lastClaimDate, int day);
  void SetAttendanceState(std::string_view lastOpenDate, std::string_view lastClaimDate,
                          std::string_view cycleStartDate, int day);
  void MarkAttendanceClaimedToday(std::string_view todayKey);

  // Daily summons. An empty record field takes the older device value once.
  std::string GetDailyFreeNormalDrawDate(std::string_view legacyPrefsKey);
  void SetDailyFreeNormalDrawDate(std::string_view key);
  std::string GetDailyAdPremiumDrawDate(std::string_view legacyPrefsKey);
  void SetDailyAdPremiumDrawDate(std::string_view key);

  // Daily reward passes; ids compare trimmed and ignoring case. See daily_ledger.h for the reasons.
  bool PurchaseDailyRewardPass(std::string_view passId, int durationDays, int dailyGold, int dailyGem,
                               bool extendIfAlreadyActive);
  // Grants today's gold and gems.
  bool TryClaimDailyRewardPassToday(std::string_view passId, int& gold, int& gem, std::string& reason);
  // Tells what a claim would give, changing nothing.
  bool TryGetDailyRewardPassTodayReward(std::string_view passId, int& gold, int& gem, std::string& reason);
  // Marks today claimed without granting: the caller grants.
  bool MarkDailyRewardPassClaimedToday(std::string_view passId);
  bool HasClaimedDailyRewardPassToday(std::string_view passId);
  bool HasActiveDailyRewardPass(std::string_view passId);
  int GetDailyRewardPassRemainingDays(std::string_view passId);
  bool DebugClearDailyRewardPassClaimDate(std::string_view passId);

  // The pending unit-reward queue (pending_rewards.h).
  int GetPendingRewardsCount() const;
  // Grants every queued entry at once; the number granted.
  int ClaimAllPendingRewards();
  int ClaimAllPendingRewardsWithResults(std::vector<PendingRewardResult>& results,
                                        std::source_location caller = std::source_location::current());

  // Nicknames (player_names.h).
  std::string GetPlayerName() const;
  bool IsPlayerNameSetupRequired() const;
  // A typed name: cleaned and checked; on a refusal `errorMessage` holds the message to show.
  bool TrySetPlayerName(std::string_view newName, std::string& errorMessage);
  // Without the character check; a blank name becomes a random one.
  Task<> SetPlayerName(std::string newName);
  // Ends the first-name setup keeping the current name.
  Task<> CompletePlayerNameSetupWithCurrentName();

  // The hidden reset control: counts a tap, and on the last one asks and then erases everything.
  void ResetSaveAndRestart();
  // Deletes the device-stored progress: the pending rewards, the stage selection, the daily
  // reset day, the older summon days, and what the lobby keeps (coupons, attendance, mail).
  static void ClearLocalProgressPrefsForReset();
  // Drops the record, clears the device progress, erases the backend record and loads a new one,
  // reloading the active scene when asked. Ends once the erase has finished and a frame has
  // passed; true when the erase landed.
  Task<bool> CoResetSaveAndRestart(bool reloadScene = true);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  std::shared_ptr<ISaveBackend> CreateBackend() const;
  Task<> CoWake();
  void PublishProbes();
  // Reads until a read succeeds, then holds the record and tells every listener.
  Task<> LoadAndAnnounce();
  // False after a failed read: nothing is held and nothing is written.
  Task<bool> LoadOrCreateAsync();
  std::optional<SaveData> SafeFromJson(std::string_view text) const;
  std::optional<std::string> RecordText() const;
  // Stores the record's text under kUnsentRecordKey when it changed since the last time.
  void KeepUnsent();
  void OnWriteLanded(const std::string& text);
  void BroadcastCurrencyNow();
  void BroadcastAllNow();
  void OnSceneLoaded(const Scene& scene, LoadMode mode);
  Routine CoBroadcastAfterLoaded();
  Routine CoPresentPendingRewardsOnStartScene(std::string sceneName);
  void AddPendingUnitRewardToResults(const std::string& unitId, int shards, const std::string& tag,
                                     std::vector<RewardResultData>& results);
  int GrantPendingList(std::vector<PendingRewardResult>* results);

  void ApplyAddGold(int amount);
  void ApplyAddGem(int amount);
  bool ShouldConfirmAdd(int amount) const;
  ConfirmPopup* GetPopup() const;
  void AddCurrencyAsked(int amount, std::string_view word, void (SaveManager::*apply)(int));
  OwnedUnitState* FindState(std::string_view unitId);
  const OwnedUnitState* FindState(std::string_view unitId) const;
  void EnsureStarterUnits();
  bool RepairDeck();

  DateTime GetNowForSave() const;
  DailyRewardPassState* FindPass(std::string_view passId);
  std::string AdCounterKeyForToday(std::string_view requestKey) const;
  std::string ReadLegacyDay(std::string& field, std::string_view legacyPrefsKey);
  void SetRecordDay(std::string& field, std::string_view key);

  // Stores the name and ends the setup; its callers save.
  void ApplyPlayerNameAndSave(const std::string& name,
                              std::string_view logPrefix = "[SaveManager] PlayerName set: ");
  std::string GenerateRandomPlayerName() const;
  void UploadDisplayName(const std::string& name) const;
  bool TryUnlockResetPopup();

  std::optional<SaveData> _data;
  bool _loaded = false;
  bool _loadFailing = false;
  bool _playerNameSetupRequired = false;
  bool _subscribed = false;
  int _loadGeneration = 0;  // a newer load (the reset's) ends an older one still retrying
  ListenerId _sceneLoadedListener = 0;
  SaveWriter _writer;
  std::string _unsentText;  // what kUnsentRecordKey holds; empty when nothing is unconfirmed
  Task<> _waking;
  Task<bool> _resetting;
  // gold, gem, bestWave and name for the tools that watch the game; null while no record is held.
  std::vector<ProbeHandle> _probes;
};

// "  at src/...:line (function)": stands in for a call stack in the logs that ask who granted what.
std::string CallerText(const std::source_location& caller);

}  // namespace keg
