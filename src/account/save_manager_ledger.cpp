// SaveManager: day keys, the daily reset day, rewarded-ad view counters, attendance, the daily
// summon days and the daily reward passes.
#include <algorithm>

#include "account/save_manager.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

// Days and counters kept through this handle sit on the device, apart from _data, so they can be
// read and written while no record is loaded.
DeviceStorage& Store() {
  return Platform().Storage();
}

// The device's local calendar date; the ad counters count on it without any debug offset.
DateTime LocalToday() {
  return GameWallClock().Now().Date();
}

}  // namespace

// Day for the passes and for TodayKey. The debug offset is added here and nowhere else, so a debug
// advance moves the passes to the next day while the ad counters stay on the real one.
DateTime SaveManager::GetNowForSave() const {
  return LocalToday().AddDays(debugDateOffsetDays);
}

std::string SaveManager::GetTodayKeyForSave() const {
  return DayKeyOf(GetNowForSave());
}

std::string SaveManager::TodayKey() {
  if (I) return I->GetTodayKeyForSave();
  return DayKeyOf(LocalToday());
}

// Raises the offset in memory and queues no save. Nothing is reset here: a pass claimed under the
// old key becomes claimable again because its stored day no longer equals today's key.
void SaveManager::DebugAdvanceOneDay() {
  ++debugDateOffsetDays;
  LogInfo(Format("[SaveManager][DebugDate] Advance one day. offsetDays={0}, todayKey={1}",
                 debugDateOffsetDays, GetTodayKeyForSave()));
}

void SaveManager::DebugResetDateOffset() {
  debugDateOffsetDays = 0;
  LogInfo("[SaveManager][DebugDate] Reset date offset. todayKey=" + GetTodayKeyForSave());
}

// Kept in device storage rather than in the record, which is why the progress reset has to delete
// this key by name.
std::string SaveManager::GetDailyResetDate() const {
  return Store().GetString(KEY_DAILY_RESET_DATE);
}

void SaveManager::SetDailyResetDate(std::string_view key) {
  Store().SetString(KEY_DAILY_RESET_DATE, key);
  // Device keys do not go through QueueSave, so each setter here has to flush the store itself.
  Store().Save();
}

// The day is part of the key, so a counter starts afresh at midnight because another key is read.
// No code has to zero yesterday's counter, which simply stays behind unread.
std::string SaveManager::AdCounterKeyForToday(std::string_view requestKey) const {
  return RewardAdCounterKey(requestKey, DayKeyOf(LocalToday()));
}

int SaveManager::GetRewardAdCount(std::string_view requestKey) const {
  return Store().GetInt(AdCounterKeyForToday(requestKey));
}

void SaveManager::SetRewardAdCount(std::string_view requestKey, int value) {
  // Built once, so the write and the log line name the same day even if midnight falls between
  // them.
  std::string key = AdCounterKeyForToday(requestKey);
  value = std::max(value, 0);
  Store().SetInt(key, value);
  Store().Save();
  LogInfo(Format("[SaveManager] SetRewardAdCount key={0}, value={1}", key, value));
}

// The read and the write share one key, so a call that straddles midnight can't copy one day's
// count into the next. A negative amount leaves the count as it was: with 3 stored, -2 writes 3
// back. Lowering a count takes SetRewardAdCount or ResetRewardAdCount.
void SaveManager::AddRewardAdCount(std::string_view requestKey, int amount) {
  std::string key = AdCounterKeyForToday(requestKey);
  const int before = Store().GetInt(key);
  const int after = amount < 0 ? before : ClampedBalance(before, amount);
  Store().SetInt(key, after);
  Store().Save();
  LogInfo(Format("[SaveManager] AddRewardAdCount key={0}, {1} -> {2}", key, before, after));
}

bool SaveManager::CanWatchRewardAd(std::string_view requestKey, int dailyLimit) const {
  // A negative limit counts as 0, which refuses the view even at count 0, since 0 < 0 is false.
  // With limit 3, count 2 may still watch and count 3 may not.
  const int limit = std::max(dailyLimit, 0);
  const int count = GetRewardAdCount(requestKey);
  const bool canWatch = count < limit;
  LogInfo(Format("[SaveManager] CanWatchRewardAd requestKey={0}, count={1}, limit={2}, canWatch={3}",
                 requestKey, count, limit, canWatch));
  return canWatch;
}

int SaveManager::GetRemainingRewardAdCount(std::string_view requestKey, int dailyLimit) const {
  // Subtracts in 64 bits because a very low limit minus the count would overflow an int. The floor
  // covers a limit that is below the count already reached: limit 5 with count 7 gives 0, not -2.
  return static_cast<int>(
      std::max<int64_t>(static_cast<int64_t>(dailyLimit) - GetRewardAdCount(requestKey), 0));
}

// Drops today's counter alone; counters stored under other days keep their values.
void SaveManager::ResetRewardAdCount(std::string_view requestKey) {
  std::string key = AdCounterKeyForToday(requestKey);
  Store().Delete(key);
  Store().Save();
  LogInfo("[SaveManager] ResetRewardAdCount key=" + key);
}

// The overloads without a request key have no counter to work on. They log a warning, leave
// storage untouched and answer with fixed values, here a count of 0.
int SaveManager::GetRewardAdCount() const {
  LogWarning("[SaveManager] GetRewardAdCount() is deprecated. Use GetRewardAdCount(requestKey).");
  return 0;
}

void SaveManager::SetRewardAdCount(int /*value*/) {
  LogWarning("[SaveManager] SetRewardAdCount(int) is deprecated. Use SetRewardAdCount(requestKey, value).");
}

void SaveManager::AddRewardAdCount(int /*amount*/) {
  LogWarning("[SaveManager] AddRewardAdCount() is deprecated. Use AddRewardAdCount(requestKey).");
}

// Says yes whatever the limit, because no counter is looked up.
bool SaveManager::CanWatchRewardAd(int /*dailyLimit*/) const {
  LogWarning(
      "[SaveManager] CanWatchRewardAd(int) is deprecated. Use CanWatchRewardAd(requestKey, dailyLimit).");
  return true;
}

// Hands the limit back unchanged, as if no view had been counted; a negative limit is not raised
// to 0 here.
int SaveManager::GetRemainingRewardAdCount(int dailyLimit) const {
  LogWarning(
      "[SaveManager] GetRemainingRewardAdCount(int) is deprecated. Use GetRemainingRewardAdCount(requestKey, "
      "dailyLimit).");
  return dailyLimit;
}

void SaveManager::ResetRewardAdCount() {
  LogWarning("[SaveManager] ResetRewardAdCount() is deprecated. Use ResetRewardAdCount(requestKey).");
}

// An empty string means either that no date is stored or that no record is loaded. Callers that
// must tell the two apart need another check.
std::string SaveManager::GetAttendanceLastOpenDate() const {
  return _data ? _data->attendanceLastOpenDate : "";
}

std::string SaveManager::GetAttendanceLastClaimDate() const {
  return _data ? _data->attendanceLastClaimDate : "";
}

std::string SaveManager::GetAttendanceCycleStartDate() const {
  return _data ? _data->attendanceCycleStartDate : "";
}

// Floors on reading as well as on writing, so a negative day that came in with a loaded record
// still reads as 0.
int SaveManager::GetAttendanceDay() const {
  return _data ? std::max(_data->attendanceDay, 0) : 0;
}

// Takes a reference into the record, so callers must test _data before they can even name the
// field. The write to disk is left to the queued save.
void SaveManager::SetRecordDay(std::string& field, std::string_view key) {
  field = std::string(key);
  QueueSave();
}

void SaveManager::SetAttendanceLastOpenDate(std::string_view key) {
  if (_data) SetRecordDay(_data->attendanceLastOpenDate, key);
}

void SaveManager::SetAttendanceLastClaimDate(std::string_view key) {
  if (_data) SetRecordDay(_data->attendanceLastClaimDate, key);
}

void SaveManager::SetAttendanceCycleStartDate(std::string_view key) {
  if (_data) SetRecordDay(_data->attendanceCycleStartDate, key);
}

void SaveManager::SetAttendanceDay(int day) {
  if (!_data) return;
  _data->attendanceDay = std::max(day, 0);
  QueueSave();
}

// Keeps the cycle start by passing the stored field on as a view, which means the overload below
// receives a view of a string it is about to replace.
void SaveManager::SetAttendanceState(std::string_view lastOpenDate, std::string_view lastClaimDate, int day) {
  if (!_data) return;
  SetAttendanceState(lastOpenDate, lastClaimDate, _data->attendanceCycleStartDate, day);
}

// Changes all four values before the one QueueSave, so that a save doesn't pick up a new claim
// date with an old day number, as could happen with four separate setters.
void SaveManager::SetAttendanceState(std::string_view lastOpenDate, std::string_view lastClaimDate,
                                     std::string_view cycleStartDate, int day) {
  if (!_data) return;
  std::string cycleStart(cycleStartDate);  // may alias the field it replaces
  _data->attendanceLastOpenDate = std::string(lastOpenDate);
  _data->attendanceLastClaimDate = std::string(lastClaimDate);
  _data->attendanceCycleStartDate = std::move(cycleStart);
  _data->attendanceDay = std::max(day, 0);
  QueueSave();
}

// Moves the claim date and nothing else. Advancing the attendance day or starting a new cycle is
// up to the caller.
void SaveManager::MarkAttendanceClaimedToday(std::string_view todayKey) {
  SetAttendanceLastClaimDate(todayKey);
}

// The record wins: the device key is consulted only while the field is empty. Once a value is
// taken over, later calls return it from the record. A blank legacy key turns the lookup off.
std::string SaveManager::ReadLegacyDay(std::string& field, std::string_view legacyPrefsKey) {
  if (field.empty() && !Trim(legacyPrefsKey).empty()) {
    std::string legacy = Store().GetString(legacyPrefsKey);
    if (!legacy.empty()) {
      // Taken over once; the device key stays where it is.
      field = std::move(legacy);
      QueueSave();
    }
  }
  return field;
}

std::string SaveManager::GetDailyFreeNormalDrawDate(std::string_view legacyPrefsKey) {
  // With no record to move the day into, the device key is read directly and nothing is taken
  // over; that happens on a later call once a record is loaded.
  if (!_data) return Trim(legacyPrefsKey).empty() ? "" : Store().GetString(legacyPrefsKey);
  return ReadLegacyDay(_data->dailyFreeNormalDrawDate, legacyPrefsKey);
}

void SaveManager::SetDailyFreeNormalDrawDate(std::string_view key) {
  if (_data) SetRecordDay(_data->dailyFreeNormalDrawDate, key);
}

std::string SaveManager::GetDailyAdPremiumDrawDate(std::string_view legacyPrefsKey) {
  if (!_data) return Trim(legacyPrefsKey).empty() ? "" : Store().GetString(legacyPrefsKey);
  return ReadLegacyDay(_data->dailyAdPremiumDrawDate, legacyPrefsKey);
}

void SaveManager::SetDailyAdPremiumDrawDate(std::string_view key) {
  if (_data) SetRecordDay(_data->dailyAdPremiumDrawDate, key);
}

// Points into the record's own pass list, so changes made through it are part of the next save.
// Look the pass up again rather than keeping the pointer across a purchase or a reset.
DailyRewardPassState* SaveManager::FindPass(std::string_view passId) {
  return _data ? FindDailyRewardPass(_data->dailyRewardPasses, passId) : nullptr;
}

// Records the pass and takes no payment. On success the helper sets pass to the entry it wrote,
// which the log line below relies on; on refusal nothing is queued.
bool SaveManager::PurchaseDailyRewardPass(std::string_view passId, int durationDays, int dailyGold,
                                          int dailyGem, bool extendIfAlreadyActive) {
  if (!_data) return false;
  DailyRewardPassState* pass = nullptr;
  // The keg:: prefix is needed: inside the class the bare name finds this member function instead
  // of the free function that does the work.
  if (!keg::PurchaseDailyRewardPass(_data->dailyRewardPasses, passId, GetNowForSave(), durationDays,
                                    dailyGold, dailyGem, extendIfAlreadyActive, &pass))
    return false;
  QueueSave();
  LogInfo("[SaveManager] DailyRewardPass purchased. passId=" + std::string(passId) +
          ", start=" + pass->startDate + ", end=" + pass->endDate + ", " +
          Format("dailyGold={0}, dailyGem={1}", pass->dailyGold, pass->dailyGem));
  return true;
}

bool SaveManager::TryGetDailyRewardPassTodayReward(std::string_view passId, int& gold, int& gem,
                                                   std::string& reason) {
  // Cleared first, so a caller that ignores the return value still reads no reward when no record
  // is loaded.
  gold = 0;
  gem = 0;
  if (!_data) {
    reason = pass_reason::kNoData;
    return false;
  }
  // FindPass gives null for an unknown id, and the check gets that null along with the
  // debug-shifted day. No claim is marked here, so the call can be repeated to refresh a display.
  return CheckDailyRewardPassToday(FindPass(passId), GetNowForSave(), gold, gem, reason);
}

bool SaveManager::TryClaimDailyRewardPassToday(std::string_view passId, int& gold, int& gem,
                                               std::string& reason) {
  // Fills gold and gem with the amounts credited below, and its refusal leaves the record
  // unclaimed with the reason already set.
  if (!TryGetDailyRewardPassTodayReward(passId, gold, gem, reason)) return false;
  // Uses the Apply methods because AddGold may open a popup and return before anything is
  // credited, while the pass would be marked claimed regardless.
  if (gold > 0) ApplyAddGold(gold);
  if (gem > 0) ApplyAddGem(gem);
  // Used without a null test, so this relies on the check above having turned down an id with no
  // pass.
  DailyRewardPassState* pass = FindPass(passId);
  pass->lastClaimDate = GetTodayKeyForSave();
  ++pass->claimedDays;
  QueueSave();
  if (_loaded) BroadcastCurrencyNow();
  reason = pass_reason::kClaimed;
  LogInfo("[SaveManager] DailyRewardPass claimed. " +
          Format("passId={0}, gold={1}, gem={2}, claimedDays={3}", passId, gold, gem, pass->claimedDays));
  return true;
}

// Marks the day without paying out. A repeat on the same day returns true but doesn't count again:
// claimedDays goes from 4 to 5 on the first call and stays at 5 on the second. It doesn't test
// whether the pass is still active.
bool SaveManager::MarkDailyRewardPassClaimedToday(std::string_view passId) {
  DailyRewardPassState* pass = FindPass(passId);
  std::string today = GetTodayKeyForSave();
  if (!pass || today.empty()) return false;
  if (pass->lastClaimDate == today) return true;
  pass->lastClaimDate = today;
  ++pass->claimedDays;
  QueueSave();
  LogInfo("[SaveManager] DailyRewardPass marked claimed today. " +
          Format("passId={0}, claimedDays={1}", passId, pass->claimedDays));
  return true;
}

// Day keys are compared as text, so lastClaimDate has to be written with GetTodayKeyForSave, as
// both claim paths do.
bool SaveManager::HasClaimedDailyRewardPassToday(std::string_view passId) {
  DailyRewardPassState* pass = FindPass(passId);
  return pass && pass->lastClaimDate == GetTodayKeyForSave();
}

bool SaveManager::HasActiveDailyRewardPass(std::string_view passId) {
  return keg::HasActiveDailyRewardPass(FindPass(passId), GetNowForSave());
}

int SaveManager::GetDailyRewardPassRemainingDays(std::string_view passId) {
  return keg::GetDailyRewardPassRemainingDays(FindPass(passId), GetNowForSave());
}

// Leaves claimedDays alone, so claiming again on the same day raises it once more, for example
// from 5 to 6.
bool SaveManager::DebugClearDailyRewardPassClaimDate(std::string_view passId) {
  DailyRewardPassState* pass = FindPass(passId);
  if (!pass) {
    LogWarning("[SaveManager][DebugPass] no pass: " + std::string(passId));
    return false;
  }
  pass->lastClaimDate = "";
  QueueSave();
  LogInfo("[SaveManager][DebugPass] Clear lastClaimDate. passId=" + std::string(passId));
  return true;
}

}  // namespace keg
