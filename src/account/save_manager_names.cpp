// SaveManager: the nickname and the progress reset.
#include <algorithm>

#include "account/account_hooks.h"
#include "account/best_wave_ranking.h"
#include "account/save_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

// Lower bound for the configured interval. With an interval of 0, each tap would start the series
// over and a count above 1 could not be reached.
constexpr float kShortestTapInterval = 0.1f;
// Lies so far before any clock reading that the next tap starts a new series: at time 0 the gap is
// already 999.
constexpr double kNoTapYet = -999;

constexpr std::string_view kResetTitle = "경고";
constexpr std::string_view kResetMessage =
    "모든 진행 데이터가 삭제되고 처음부터 시작합니다.\n정말 초기화할까요?";

// What the progress reset deletes from the device besides the pending rewards and the lobby's
// own keys. Everything else stays: ad counters, granted reward tags, the login, tutorial and
// migration flags, audio, quest, pity, shop and purchase keys.
constexpr std::string_view kProgressKeys[] = {
    "SELECTED_STAGE_KEY",
    "SELECTED_STAGE_PROGRESS_KEY",
    KEY_DAILY_RESET_DATE,
    "gacha_daily_free_normal_draw_date_v1",
    "gacha_daily_ad_premium_draw_date_v1",
};

}  // namespace

bool ResetUnlock::Tap(double now) {
  const double interval = std::max(resetUnlockTapInterval, kShortestTapInterval);
  _resetTapProgress = now - _lastResetTapTime > interval ? 1 : _resetTapProgress + 1;
  _lastResetTapTime = now;
  // A configured count of 0 or less acts as 1, so a single tap unlocks.
  if (_resetTapProgress < std::max(resetUnlockTapCount, 1)) return false;
  // Starting over here makes the next unlock need a full series; otherwise one more quick tap
  // would be enough.
  _resetTapProgress = 0;
  _lastResetTapTime = kNoTapYet;
  return true;
}

// A name made of blanks reads as no name, while any other is returned exactly as stored, without
// trimming.
std::string SaveManager::GetPlayerName() const {
  if (!_data || Trim(_data->playerName).empty()) return "";
  return _data->playerName;
}

bool SaveManager::IsPlayerNameSetupRequired() const {
  return _data && !_data->playerNameSetupCompleted;
}

std::string SaveManager::GenerateRandomPlayerName() const {
  return keg::GenerateRandomPlayerName(names, GameRandom());
}

void SaveManager::UploadDisplayName(const std::string& name) const {
  if (PlayFabBestWaveRankingService::I) PlayFabBestWaveRankingService::I->UploadDisplayName(name);
}

// Changes the record and tells the listeners but does not write: each caller starts SaveNowAsync
// afterwards. The setup flag is set both in memory and in the record, so any name set this way
// also completes the setup.
void SaveManager::ApplyPlayerNameAndSave(const std::string& name, std::string_view logPrefix) {
  if (!_data) return;
  _data->playerName = name;
  _playerNameSetupRequired = false;
  _data->playerNameSetupCompleted = true;
  OnPlayerNameChanged.Emit(name);
  LogInfo(std::string(logPrefix) + name);
  UploadDisplayName(name);
}

// True means the name was accepted, not that it has reached the disk. The cleaned text is
// validated before it is normalized, so the player sees an error instead of a silently altered
// name.
bool SaveManager::TrySetPlayerName(std::string_view newName, std::string& errorMessage) {
  errorMessage.clear();
  if (!_data) {
    errorMessage = name_message::kNotLoaded;
    return false;
  }
  std::string cleaned = CleanPlayerNameInput(newName);
  if (!ValidatePlayerName(cleaned, names.MaxLength(), errorMessage)) return false;
  ApplyPlayerNameAndSave(NormalizePlayerName(cleaned, names.MaxLength()));
  // Not waited for: the write takes its turn behind any write already on its way.
  (void)SaveNowAsync();
  return true;
}

// Takes the string by value because a coroutine keeps its own copy of such a parameter, while a
// view could outlive its text. It rejects nothing: a name that normalizes to empty is replaced by
// a random one.
Task<> SaveManager::SetPlayerName(std::string newName) {
  if (!_data) co_return;
  std::string name = NormalizePlayerName(newName, names.MaxLength());
  if (name.empty()) name = GenerateRandomPlayerName();
  ApplyPlayerNameAndSave(name);
  co_await SaveNowAsync();
}

Task<> SaveManager::CompletePlayerNameSetupWithCurrentName() {
  if (!_data) co_return;
  std::string name = Trim(_data->playerName).empty() ? GenerateRandomPlayerName() : _data->playerName;
  name = NormalizePlayerName(name, names.MaxLength());
  // Second fallback, since a name that was not blank can still end up empty after normalizing.
  if (name.empty()) name = GenerateRandomPlayerName();
  ApplyPlayerNameAndSave(name, "[SaveManager] PlayerName setup completed with current name: ");
  co_await SaveNowAsync();
}

bool SaveManager::TryUnlockResetPopup() {
  // Unscaled time keeps the tap spacing independent of the game's time scale.
  return reset.Tap(World::Current().clock().unscaledTime);
}

// Call this once per tap: calls do nothing until the one that completes the series, which opens
// the popup or, when there is none, starts the reset at once.
void SaveManager::ResetSaveAndRestart() {
  if (!TryUnlockResetPopup()) return;
  Ref<SaveManager> self(this);
  auto start = [self] {
    // The popup may answer after this object is gone, hence the test. The task is kept in
    // _resetting so that it isn't dropped when the callback returns.
    if (self) self->_resetting = self->CoResetSaveAndRestart(true);
  };
  if (ConfirmPopup* popup = GetPopup()) {
    popup->Open(std::string(kResetTitle), std::string(kResetMessage), start);
    return;
  }
  start();
}

// The deletions share the one Save at the end, so a key added here must be deleted before it.
void SaveManager::ClearLocalProgressPrefsForReset() {
  PendingReward::Clear();
  PendingRewards::ClearAll();
  DeviceStorage& store = Platform().Storage();
  for (std::string_view key : kProgressKeys) store.Delete(key);
  store.Delete(kUnsentRecordKey);
  if (Hooks().clearLobbyProgress) Hooks().clearLobbyProgress();
  store.Save();
}

Task<bool> SaveManager::CoResetSaveAndRestart(bool reloadScene) {
  // The record goes first: from here on the setters return early, so nothing can put old progress
  // back while the erase is pending.
  _data.reset();
  _loaded = false;
  _unsentText.clear();
  ClearLocalProgressPrefsForReset();
  // Shares the write queue: a write on its way lands first, and one still waiting finds no
  // record and writes nothing after the erase.
  bool erased = co_await _writer.WriteErased();
  co_await NextFrame();
  // Must follow the awaited erase, or waking could meet the old save. This and the scene load go
  // ahead even when the erase fails; the result is passed to the awaiting caller.
  _waking = CoWake();
  if (reloadScene) World::Current().LoadScene(World::Current().activeScene().name());
  co_return erased;
}

}  // namespace keg
