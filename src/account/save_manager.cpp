// SaveManager: waking, loading, saving, broadcasts and the scene hook.
#include "account/save_manager.h"

#include <exception>

#include "account/account_hooks.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/records.h"
#include "engine/core/text.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

constexpr std::string_view kStartScene = "Start";
constexpr int kFramesBeforePresenting = 2;
constexpr std::string_view kLoadFailingMessage =
    "저장 데이터를 불러오지 못했습니다. 잠시 후 다시 시도합니다.";

}  // namespace

// The backend has to exist before the writer is attached, because Attach receives it, and the load
// starts last, once both are ready. An instance that KeepFirstInstance turns down leaves at once,
// so it makes no backend, publishes no probes and never reads the record.
void SaveManager::Awake() {
  if (!KeepFirstInstance(I, *this)) return;
  if (!backend) backend = CreateBackend();
  PublishProbes();
  _writer.Attach(
      backend, [this] { return RecordText(); }, [this](const std::string& text) { OnWriteLanded(text); });
  _waking = CoWake();
}

std::shared_ptr<ISaveBackend> SaveManager::CreateBackend() const {
  return std::make_shared<PlayFabSaveBackend>(playFabUserDataKey);
}

void SaveManager::PublishProbes() {
  // Wraps an int getter so that the probe yields an empty value while no record is held. Calling
  // the getter directly would report 0, which looks the same as a real balance of 0.
  auto number = [this](int (SaveManager::*get)() const) {
    return [this, get] { return _data ? ProbeValue(int64_t((this->*get)())) : ProbeValue(); };
  };
  _probes.push_back(AddProbe("gold", number(&SaveManager::GetGold)));
  _probes.push_back(AddProbe("gem", number(&SaveManager::GetGem)));
  _probes.push_back(AddProbe("bestWave", number(&SaveManager::GetBestWave)));
  _probes.push_back(AddProbe("name", [this] { return _data ? ProbeValue(GetPlayerName()) : ProbeValue(); }));
}

void SaveManager::OnEnable() {
  // Only the published instance listens for scene loads, and `_subscribed` keeps a repeated enable
  // from connecting twice. OnDisable relies on the same flag.
  if (I.get() != this || _subscribed) return;
  _sceneLoadedListener = World::Current().sceneLoaded.Connect(*this, &SaveManager::OnSceneLoaded);
  _subscribed = true;
  if (_loaded) BroadcastCurrencyNow();
}

void SaveManager::OnDisable() {
  if (!_subscribed) return;
  World::Current().sceneLoaded.Disconnect(_sceneLoadedListener);
  _subscribed = false;
}

void SaveManager::OnDestroy() {
  // The callbacks handed over in Awake capture `this`, so the writer must let go of them before
  // the object is gone.
  _writer.Detach();
  if (I.get() == this) I.Reset();
}

void SaveManager::OnApplicationQuit() {
  _writer.WriteOnQuit();
}

Task<> SaveManager::CoWake() {
  try {
    co_await LoadAndAnnounce();
  } catch (const std::exception& e) {
    LogError(std::string("[SaveManager] Loading stopped: ") + e.what());
  }
}

Task<> SaveManager::LoadAndAnnounce() {
  // Each load takes its own number. If this one is 1 and SetLoadedRecord runs during the retry
  // wait, the counter becomes 2, and this loop ends after the wait without reading again or
  // broadcasting.
  const int generation = ++_loadGeneration;
  while (!co_await LoadOrCreateAsync()) {
    // A failed read is not a missing record: nothing is made or written, and waiting screens would
    // hang for good unless the store keeps asking. The player hears of it once per failing spell.
    if (!_loadFailing && FloatingTextUI::I) FloatingTextUI::I->Show(std::string(kLoadFailingMessage));
    _loadFailing = true;
    LogWarning(
        Format("[SaveManager] The save record could not be read; trying again in {0} s", kLoadRetrySeconds));
    co_await RealSeconds(kLoadRetrySeconds);
    if (IsDestroyRequested() || generation != _loadGeneration) co_return;
  }
  // The read and a new player's first write both suspend, so a newer load may have taken over even
  // when this one succeeded.
  if (generation != _loadGeneration) co_return;
  _loadFailing = false;
  _loaded = true;
  BroadcastAllNow();
  if (_playerNameSetupRequired) OnPlayerNameSetupRequired.Emit();
}

Task<bool> SaveManager::LoadOrCreateAsync() {
  // The local copy of the pointer keeps this backend alive until the read ends, even if `backend`
  // is replaced meanwhile.
  std::shared_ptr<ISaveBackend> from = backend;
  if (!from) co_return false;
  SaveLoad stored = co_await from->LoadAsync();
  // Leaves before the device copy is looked at, so unsent changes also wait until the backend has
  // answered.
  if (stored.kind == SaveLoad::Kind::Failed) co_return false;

  std::optional<SaveData> parsed;
  DeviceStorage* storage = Platform().storage;
  // Changes the backend never confirmed are newer than anything it holds of this device's player.
  bool unsent = false;
  // The device copy wins over a found record and over an absent one. With 500 gold on the backend
  // and 650 in the unsent copy, the player continues with 650. A copy that does not parse is
  // passed over and the backend's text is used.
  if (storage && storage->Has(kUnsentRecordKey)) {
    parsed = SafeFromJson(storage->GetString(kUnsentRecordKey));
    unsent = parsed.has_value();
    if (unsent)
      LogInfo("[SaveManager] The record's last changes had not reached the backend; they are sent again");
  }
  if (!parsed && stored.kind == SaveLoad::Kind::Found) {
    parsed = SafeFromJson(stored.text);
    // SafeFromJson also gives nothing for blank and erased text; neither holds anything worth
    // keeping, so only text that failed to parse is set aside.
    if (!parsed && !Trim(stored.text).empty() && stored.text != kErasedRecordText) {
      // The default record is about to be written over this text, which may be the only copy.
      if (storage) {
        storage->SetString(kUnreadableRecordKey, stored.text);
        storage->Save();
      }
      LogWarning("[SaveManager] The stored save record could not be read; it is kept on the device under " +
                 std::string(kUnreadableRecordKey) + " and a new record is made");
    }
  }

  if (!parsed) {
    _data = CreateDefault(defaults, GenerateRandomPlayerName());
    _playerNameSetupRequired = true;
    SanitizeOwnedUnits(*_data);
    RepairDeck();
    EnsureStarterUnits();
    // The result is not checked: a new player can go on even if this write fails, and KeepUnsent
    // has by then put the record on the device when storage exists.
    co_await SaveNowAsync();
    co_return true;
  }

  _data = std::move(parsed);
  // A record taken from the device copy must be written even if nothing below needs repair, since
  // the backend has not confirmed it.
  bool changed = unsent;
  const int maxLength = names.MaxLength();
  if (Trim(_data->playerName).empty()) {
    _data->playerName = GenerateRandomPlayerName();
    _data->playerNameSetupCompleted = true;
    LogInfo("[SaveManager] Existing account had empty playerName. Generated: " + _data->playerName);
    changed = true;
  } else {
    std::string normalized = NormalizePlayerName(_data->playerName, maxLength);
    if (normalized != _data->playerName) {
      _data->playerName = std::move(normalized);
      changed = true;
    }
    if (!_data->playerNameSetupCompleted) {
      _data->playerNameSetupCompleted = true;
      changed = true;
    }
  }
  // This is false for every existing record, as both branches above leave the setup marked
  // completed. Only a newly made record asks for a first name.
  _playerNameSetupRequired = !_data->playerNameSetupCompleted;

  // These three report nothing, so a repair made by them alone does not set `changed`; it stays in
  // memory and goes out with the next save.
  SanitizeOwnedUnits(*_data);
  SanitizeClearedStageIds(*_data);
  SanitizeClaimedStageRewardIds(*_data);
  if (RepairDeck()) changed = true;
  EnsureStarterUnits();
  // For a recovered record this also refills `_unsentText`, which is empty after a launch. Without
  // that, OnWriteLanded would find no match and the device copy would stay.
  if (changed) QueueSave();
  co_return true;
}

// Lenient reading lets single bad values fall back to their defaults with a warning, so one
// damaged field does not cost the whole record.
std::optional<SaveData> SaveManager::SafeFromJson(std::string_view text) const {
  if (Trim(text).empty() || text == kErasedRecordText) return std::nullopt;
  ReadResult<SaveData> read = FromJson<SaveData>(text, JsonMode::Lenient, playFabUserDataKey);
  if (!read) return std::nullopt;
  if (!read.warnings.empty())
    LogWarning(Format("[SaveManager] Save record repaired on load ({0} values kept their defaults): {1}",
                      read.warnings.size(), read.warnings.front()));
  return std::move(read.value);
}

std::optional<std::string> SaveManager::RecordText() const {
  if (!_data) return std::nullopt;
  return ToJson(*_data, /*pretty=*/true);
}

void SaveManager::QueueSave() {
  KeepUnsent();
  _writer.Queue();
}

Task<bool> SaveManager::SaveNowAsync() {
  // The copy is kept before the write starts. In the other order, a write that landed at once
  // would be compared with the previous text, and the confirmed record would then be stored as
  // unsent.
  KeepUnsent();
  return _writer.WriteNow();
}

void SaveManager::KeepUnsent() {
  DeviceStorage* storage = Platform().storage;
  std::optional<std::string> text = RecordText();
  // Comparing whole texts spares the device a write when a save is asked for but nothing has
  // changed.
  if (!storage || !text || *text == _unsentText) return;
  // Saved now, before whatever made the change is stored: a mail marked claimed is never on the
  // device without the record that holds its reward.
  storage->SetString(kUnsentRecordKey, *text);
  storage->Save();
  _unsentText = std::move(*text);
}

// Say a write holding 100 gold is out when the balance rises to 150. `_unsentText` then holds the
// 150 record, so the landing of the 100 one deletes nothing, and the copy waits for its own write.
void SaveManager::OnWriteLanded(const std::string& text) {
  // A change made while the write was on its way is still unconfirmed.
  if (text != _unsentText) return;
  if (DeviceStorage* storage = Platform().storage) {
    storage->Delete(kUnsentRecordKey);
    storage->Save();
  }
  _unsentText.clear();
}

void SaveManager::SetLoadedRecord(SaveData record) {
  // Ends a load that is still waiting to retry, which would otherwise read again and replace this
  // record.
  ++_loadGeneration;
  _data = std::move(record);
  _loaded = true;
  _loadFailing = false;
  BroadcastAllNow();
}

void SaveManager::RequestBroadcastCurrency() {
  if (_loaded) BroadcastCurrencyNow();
}

void SaveManager::RequestBroadcastAll() {
  if (_loaded) BroadcastAllNow();
}

void SaveManager::BroadcastCurrencyNow() {
  OnGoldChanged.Emit(GetGold());
  OnGemChanged.Emit(GetGem());
}

void SaveManager::BroadcastAllNow() {
  BroadcastCurrencyNow();
  OnOwnedUnitsChanged.Emit();
  OnBestWaveChanged.Emit(GetBestWave());
  OnPlayerNameChanged.Emit(GetPlayerName());
}

void SaveManager::OnSceneLoaded(const Scene& scene, LoadMode /*mode*/) {
  // The getters would give only empty values now, so the broadcasts are left to a routine that
  // waits for the record.
  if (!_loaded) {
    StartRoutine(CoBroadcastAfterLoaded());
    return;
  }
  BroadcastCurrencyNow();
  OnOwnedUnitsChanged.Emit();
  OnBestWaveChanged.Emit(GetBestWave());
  OnClearedStagesChanged.Emit();
  if (scene.name() != kStartScene) return;
  if (_playerNameSetupRequired) OnPlayerNameSetupRequired.Emit();
  StartRoutine(CoPresentPendingRewardsOnStartScene(scene.name()));
}

Routine SaveManager::CoBroadcastAfterLoaded() {
  while (!_loaded) co_await NextFrame();
  BroadcastCurrencyNow();
  OnOwnedUnitsChanged.Emit();
  OnBestWaveChanged.Emit(GetBestWave());
  OnClearedStagesChanged.Emit();
  // Asks for the scene active now, since the player may have moved on while the record was
  // loading.
  if (World::Current().activeScene().name() == kStartScene)
    StartRoutine(CoPresentPendingRewardsOnStartScene(std::string(kStartScene)));
}

Routine SaveManager::CoPresentPendingRewardsOnStartScene(std::string sceneName) {
  for (int frame = 0; frame < kFramesBeforePresenting; ++frame) co_await NextFrame();
  // Nothing has been taken from the queue yet, so leaving here keeps the rewards for the next time
  // the start scene loads.
  if (World::Current().activeScene().name() != sceneName) co_return;

  std::vector<RewardResultData> cards;
  std::string unitId, tag;
  int shards = 0;
  if (PendingReward::TryGet(unitId, shards, tag)) {
    AddPendingUnitRewardToResults(unitId, shards, tag, cards);
    // Emptied right after it is taken, so that a later visit to the start scene does not hand out
    // the same reward again.
    PendingReward::Clear();
  }
  while (PendingRewards::Count() > 0)
    if (PendingRewards::TryPop(unitId, shards, tag))
      AddPendingUnitRewardToResults(unitId, shards, tag, cards);
  PendingRewards::ClearAll();
  if (cards.empty()) co_return;

  const auto& show = Hooks().showRewardResults;
  // The hook may be unset or may answer false. The pending entries are already cleared by then, so
  // the cards are not offered again; only the log tells of them.
  if (!show || !show(cards)) {
    LogWarning(
        Format("[SaveManager] Pending rewards granted but RewardResultCanvasUI was not found. count={0}",
               cards.size()));
    co_return;
  }
  LogInfo(Format("[SaveManager] Present pending rewards on Start. count={0}", cards.size()));
}

}  // namespace keg
