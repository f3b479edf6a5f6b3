// SaveManager: currencies, owned units and levels, the battle deck, stages, the best wave and the
// setting flags. Every change requests a save.
#include <algorithm>

#include "account/account_hooks.h"
#include "account/best_wave_ranking.h"
#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

constexpr std::string_view kGoldWord = "골드";
constexpr std::string_view kGemWord = "젬";

bool ContainsIgnoringCase(const std::vector<std::string>& ids, std::string_view id) {
  return std::any_of(ids.begin(), ids.end(),
                     [&](const std::string& held) { return EqualsIgnoreCase(held, id); });
}

}  // namespace

// Shortens the path to start at its last "src/": "/work/src/account/a.cpp" becomes
// "src/account/a.cpp". A path without it is printed whole.
std::string CallerText(const std::source_location& caller) {
  std::string_view file = caller.file_name();
  if (size_t at = file.rfind("src/"); at != std::string_view::npos) file.remove_prefix(at);
  return Format("  at {0}:{1} ({2})", file, static_cast<int>(caller.line()), caller.function_name());
}

// Reads 0 while no record is loaded, so a 0 alone doesn't show that the player has no gold.
int SaveManager::GetGold() const {
  return _data ? _data->gold : 0;
}

int SaveManager::GetGem() const {
  return _data ? _data->gem : 0;
}

// Positive amounts ask whenever confirmation is on; 0 and negative ones ask only if the second
// setting is on too.
bool SaveManager::ShouldConfirmAdd(int amount) const {
  return addCurrency.confirmOnAddCurrency && (amount > 0 || addCurrency.confirmAlsoWhenNonPositive);
}

// A popup assigned to this object wins over ConfirmPopup::I. The result can be null, and callers
// then go ahead without asking.
ConfirmPopup* SaveManager::GetPopup() const {
  return confirmPopup ? confirmPopup.get() : ConfirmPopup::I.get();
}

// One path for both currencies, with the balance change passed in as a member pointer. When the
// popup opens, the call returns with the balance unchanged, so callers should react to the change
// events rather than read the balance straight after.
void SaveManager::AddCurrencyAsked(int amount, std::string_view word, void (SaveManager::*apply)(int)) {
  if (!_data) return;
  ConfirmPopup* popup = GetPopup();
  if (ShouldConfirmAdd(amount) && popup) {
    Ref<SaveManager> self(this);
    std::string message = Format(addCurrency.addCurrencyMessageFormat, word, amount);
    // The popup may answer after this store is gone.
    popup->Open(addCurrency.addCurrencyTitle, std::move(message), [self, apply, amount] {
      if (self) (self.get()->*apply)(amount);
    });
    return;
  }
  (this->*apply)(amount);
}

void SaveManager::AddGold(int amount) {
  AddCurrencyAsked(amount, kGoldWord, &SaveManager::ApplyAddGold);
}

void SaveManager::AddGem(int amount) {
  AddCurrencyAsked(amount, kGemWord, &SaveManager::ApplyAddGem);
}

// Skips the popup. Zero is dropped here, whereas an unconfirmed AddGold(0) goes through and still
// queues a save and emits the event.
void SaveManager::AddGoldInstant(int amount) {
  if (amount == 0 || !_data) return;
  ApplyAddGold(amount);
}

void SaveManager::AddGemInstant(int amount) {
  if (amount == 0 || !_data) return;
  ApplyAddGem(amount);
}

void SaveManager::ApplyAddGold(int amount) {
  // Tested again although callers have checked, because a popup answer can arrive after a reset
  // has dropped the record.
  if (!_data) return;
  // A negative amount is accepted and lowers the balance; ClampedBalance takes care of sums that
  // leave the allowed range.
  _data->gold = ClampedBalance(_data->gold, amount);
  QueueSave();
  OnGoldChanged.Emit(_data->gold);
}

void SaveManager::ApplyAddGem(int amount) {
  if (!_data) return;
  _data->gem = ClampedBalance(_data->gem, amount);
  QueueSave();
  OnGemChanged.Emit(_data->gem);
}

// A cost of 0 or less succeeds without touching the balance, so a negative cost can't add gold.
// The test comes before the subtraction, which keeps the balance from going below 0: 100 gold pays
// a cost of 100 and leaves 0, while 101 is refused and changes nothing.
bool SaveManager::TrySpendGold(int cost) {
  if (!_data) return false;
  if (cost <= 0) return true;
  if (_data->gold < cost) return false;
  _data->gold -= cost;
  // Reports spent gold to whoever set the hook; gems have no counterpart. It runs after the
  // deduction, so a hook that reads the balance sees the new one.
  if (Hooks().goldSpent) Hooks().goldSpent(cost);
  QueueSave();
  OnGoldChanged.Emit(_data->gold);
  return true;
}

bool SaveManager::TrySpendGem(int cost) {
  if (!_data) return false;
  if (cost <= 0) return true;
  if (_data->gem < cost) return false;
  _data->gem -= cost;
  QueueSave();
  OnGemChanged.Emit(_data->gem);
  return true;
}

// Matches the id exactly, case included, unlike the stage ids below. The pointer leads into the
// owned list and may go stale once a unit is added.
OwnedUnitState* SaveManager::FindState(std::string_view unitId) {
  if (!_data) return nullptr;
  auto found = std::find_if(_data->ownedUnits.begin(), _data->ownedUnits.end(),
                            [&](const OwnedUnitState& unit) { return unit.id == unitId; });
  return found == _data->ownedUnits.end() ? nullptr : &*found;
}

const OwnedUnitState* SaveManager::FindState(std::string_view unitId) const {
  // Shares the search above. Casting const away is acceptable because that search modifies
  // nothing, and the result is handed out as const again.
  return const_cast<SaveManager*>(this)->FindState(unitId);
}

bool SaveManager::HasUnit(std::string_view unitId) const {
  return FindState(unitId) != nullptr;
}

// Returns copies, so editing them doesn't change the record. Entries with an empty id are left
// out.
std::vector<OwnedUnitState> SaveManager::GetOwnedUnitStates() const {
  std::vector<OwnedUnitState> owned;
  if (!_data) return owned;
  for (const OwnedUnitState& unit : _data->ownedUnits)
    if (!unit.id.empty()) owned.push_back(unit);
  return owned;
}

std::vector<std::string> SaveManager::GetOwnedUnits() const {
  std::vector<std::string> ids;
  if (!_data) return ids;
  for (const OwnedUnitState& unit : _data->ownedUnits)
    if (!unit.id.empty()) ids.push_back(unit.id);
  return ids;
}

// Adding a unit that is already owned changes nothing and raises no event, so its level and shards
// survive.
void SaveManager::AddUnit(std::string_view unitId) {
  if (!_data || unitId.empty() || HasUnit(unitId)) return;
  _data->ownedUnits.emplace_back(std::string(unitId), 1, 0);
  QueueSave();
  OnOwnedUnitsChanged.Emit();
}

// Shards for a unit not yet owned also add that unit to the owned list. The call site goes into
// the log so that unexpected grants can be traced.
void SaveManager::AddShards(std::string_view unitId, int amount, std::source_location caller) {
  if (!_data || unitId.empty() || amount == 0) return;
  OwnedUnitState* unit = FindState(unitId);
  // The pointer is taken from the new entry after the list has grown, so it isn't one that the
  // growth left behind.
  if (!unit) unit = &_data->ownedUnits.emplace_back(std::string(unitId), 1, 0);
  LogInfo(Format("[AUTO?] AddShards called unitId={0} amount={1}\n{2}", unitId, amount, CallerText(caller)));
  unit->shards = ClampedBalance(unit->shards, amount);
  QueueSave();
  OnOwnedUnitsChanged.Emit();
}

// A cost of 0 or less succeeds before the unit is looked up, so it returns true even for a unit
// that isn't owned. Otherwise a missing unit and too few shards both give false.
bool SaveManager::TrySpendShards(std::string_view unitId, int cost) {
  if (!_data || unitId.empty()) return false;
  if (cost <= 0) return true;
  OwnedUnitState* unit = FindState(unitId);
  if (!unit || unit->shards < cost) return false;
  unit->shards -= cost;
  QueueSave();
  OnOwnedUnitsChanged.Emit();
  return true;
}

// False also means that the level was already right: asking for -3 is raised to 1, and a unit at
// level 1 then reports no change. No cost is charged and no upper limit applied here; callers use
// the level lookups below for that.
bool SaveManager::TrySetUnitLevel(std::string_view unitId, int newLevel) {
  if (!_data || unitId.empty()) return false;
  OwnedUnitState* unit = FindState(unitId);
  if (!unit) return false;
  newLevel = std::max(newLevel, 1);
  if (unit->level == newLevel) return false;
  unit->level = newLevel;
  QueueSave();
  OnOwnedUnitsChanged.Emit();
  return true;
}

bool SaveManager::TryGetLevelUpCost(int currentLevel, int& shardsCost, int& goldCost) const {
  return levels.TryGetLevelUpCost(currentLevel, shardsCost, goldCost);
}

int SaveManager::GetNeedShardsForNextLevel(int currentLevel) const {
  return levels.GetNeedShardsForNextLevel(currentLevel);
}

int SaveManager::GetMaxOwnedUnitLevel() const {
  return levels.GetMaxOwnedUnitLevel();
}

bool SaveManager::IsMaxLevel(int currentLevel) const {
  return levels.IsMaxLevel(currentLevel);
}

void SaveManager::EnsureStarterUnits() {
  if (!_data || _data->starterUnitsGranted) return;
  bool added = AddConfiguredStarterUnits(defaults, _data->ownedUnits);
  // Set even when nothing was added, so the grant is a one-time step and starter units configured
  // later don't reach this record.
  _data->starterUnitsGranted = true;
  QueueSave();
  if (added) OnOwnedUnitsChanged.Emit();
}

// True means the deck had to be changed, which tells the caller that a save is due.
bool SaveManager::RepairDeck() {
  return _data && SanitizeBattleDeck(_data->battleDeck, defaults);
}

// Not const, because reading may repair the stored deck first and queue a save for it.
std::vector<std::string> SaveManager::GetBattleDeck() {
  if (!_data) return {};
  if (RepairDeck()) QueueSave();
  return _data->battleDeck;
}

// No value for unitId empties the slot. Neither ownership nor duplicates are checked here.
bool SaveManager::SetBattleDeckUnit(int index, std::optional<std::string_view> unitId) {
  if (!_data || index < 0 || index >= kBattleDeckSlots) return false;
  // A loaded deck may have fewer slots, so it is filled up with empty ones before the index is
  // used.
  if (_data->battleDeck.size() < kBattleDeckSlots) _data->battleDeck.resize(kBattleDeckSlots);
  _data->battleDeck[index] = std::string(unitId.value_or(""));
  QueueSave();
  OnOwnedUnitsChanged.Emit();
  return true;
}

bool SaveManager::IsInBattleDeck(std::string_view unitId) const {
  if (!_data) return false;
  const auto& deck = _data->battleDeck;
  return std::find(deck.begin(), deck.end(), unitId) != deck.end();
}

// The id is normalized the same way as when it was stored, and ids that differ only in case count
// as the same stage.
bool SaveManager::HasClearedStage(std::string_view stageId) const {
  std::string id = NormalizeStageId(stageId);
  return _data && !id.empty() && ContainsIgnoringCase(_data->clearedStageIds, id);
}

std::vector<std::string> SaveManager::GetClearedStageIds() const {
  return _data ? _data->clearedStageIds : std::vector<std::string>{};
}

void SaveManager::MarkStageCleared(const std::vector<std::string>& stageIds) {
  if (!_data || stageIds.empty()) return;
  bool appended = false;
  for (const std::string& raw : stageIds) {
    std::string id = NormalizeStageId(raw);
    // Checks against the growing list, so an id given twice in one call is stored once.
    if (id.empty() || ContainsIgnoringCase(_data->clearedStageIds, id)) continue;
    _data->clearedStageIds.push_back(std::move(id));
    appended = true;
  }
  // A call that brings nothing new ends without a save or an event; a batch with several new ids
  // causes one of each.
  if (!appended) return;
  SanitizeClearedStageIds(*_data);
  QueueSave();
  OnClearedStagesChanged.Emit();
}

bool SaveManager::HasClaimedStageReward(std::string_view rewardId) const {
  std::string id = NormalizeStageId(rewardId);
  return _data && !id.empty() && ContainsIgnoringCase(_data->claimedStageRewardIds, id);
}

void SaveManager::MarkStageRewardClaimed(std::string_view rewardId) {
  std::string id = NormalizeStageId(rewardId);
  if (!_data || id.empty() || ContainsIgnoringCase(_data->claimedStageRewardIds, id)) return;
  _data->claimedStageRewardIds.push_back(std::move(id));
  SanitizeClaimedStageRewardIds(*_data);
  QueueSave();
}

int SaveManager::GetBestWave() const {
  return _data ? _data->bestWave : 0;
}

// The best wave can only rise: with 12 stored, reports of 9 or 12 are ignored and 15 is kept. The
// record is changed and listeners are told before the upload, so without a ranking service the new
// best still counts locally.
void SaveManager::ReportWaveReached(int wave) {
  if (!_data) return;
  wave = std::max(wave, 0);
  if (wave <= _data->bestWave) return;
  _data->bestWave = wave;
  QueueSave();
  OnBestWaveChanged.Emit(wave);
  if (!PlayFabBestWaveRankingService::I) return;
  PlayFabBestWaveRankingService::I->UploadBestWave(wave);
  PlayFabBestWaveRankingService::I->UploadDisplayName(GetPlayerName());
}

// Sound counts as on until a record says otherwise; the sound effects flag does the same.
bool SaveManager::IsMusicOn() const {
  return _data ? _data->musicOn : true;
}

bool SaveManager::IsSfxOn() const {
  return _data ? _data->sfxOn : true;
}

void SaveManager::SetMusicOn(bool on) {
  // Setting the value already held ends here, so a listener that sets it back to the same value
  // doesn't start a loop of events.
  if (!_data || _data->musicOn == on) return;
  _data->musicOn = on;
  QueueSave();
  OnMusicOnChanged.Emit(on);
  LogInfo(Format("[SaveManager] Music On saved: {0}", on));
}

void SaveManager::SetSfxOn(bool on) {
  if (!_data || _data->sfxOn == on) return;
  _data->sfxOn = on;
  QueueSave();
  OnSfxOnChanged.Emit(on);
  LogInfo(Format("[SaveManager] SFX On saved: {0}", on));
}

// With no record the argument comes out as true, but SetMusicOn then returns early, so nothing
// changes.
void SaveManager::ToggleMusicOn() {
  SetMusicOn(!(_data && _data->musicOn));
}

void SaveManager::ToggleSfxOn() {
  SetSfxOn(!(_data && _data->sfxOn));
}

bool SaveManager::IsRemoveAdsPurchased() const {
  return _data && _data->removeAdsPurchased;
}

// Emits no event, so a screen that depends on this flag has to ask for it again.
void SaveManager::SetRemoveAdsPurchased(bool purchased) {
  if (!_data || _data->removeAdsPurchased == purchased) return;
  _data->removeAdsPurchased = purchased;
  QueueSave();
  LogInfo(Format("[SaveManager] RemoveAdsPurchased saved: {0}", purchased));
}

void SaveManager::DebugSetAllOwnedUnitLevels(int level) {
  if (!_data) return;
  // Writes the levels directly instead of calling TrySetUnitLevel, which would queue a save and
  // emit an event for each changed unit.
  for (OwnedUnitState& unit : _data->ownedUnits) unit.level = std::max(level, 1);
  QueueSave();
  OnOwnedUnitsChanged.Emit();
}

}  // namespace keg
