/*
 * Turns the calendar rules into stored state, granted rewards and an automatic page opening.
 * Initialize waits for the save to load, brings the stored day up to date and may start the
 * auto-open routine. Queries read the table entry for a day and pass it through Resolve, which
 * settles the shard unit for display or for a claim. Both claim paths end in ClaimResolved, where
 * the day check, the already-claimed check, the grant and the claim mark run in that order. The
 * save holds the attendance dates and day, while device storage holds only the date the page last
 * opened by itself.
 */
#include "meta/attendance/attendance_reward_manager.h"

#include <algorithm>

#include "account/save_manager.h"
#include "battle/units/unit_def.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "meta/attendance/attendance_reward_page_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/tutorial/tutorial_controller.h"

namespace keg {
namespace {

constexpr float kFindStepSeconds = 0.25f;

// Treats a missing save and one still loading alike, so callers need a single null check. The
// pointer is fetched anew on each call and not kept between frames.
SaveManager* LoadedSave() {
  SaveManager* save = SaveManager::I.get();
  return save && save->IsLoaded() ? save : nullptr;
}

const char* RewardTypeName(AttendanceRewardType type) {
  switch (type) {
    case AttendanceRewardType::Gold:
      return "Gold";
    case AttendanceRewardType::Gem:
      return "Gem";
    case AttendanceRewardType::Shards:
      return "Shards";
  }
  return "Gold";
}

}  // namespace

// Deletes only the device-side date; the attendance state in the save is left as it is. It is
// static, so it works even when no manager is alive.
void AttendanceRewardManager::ClearLocalAttendanceFlagsForReset() {
  if (DeviceStorage* storage = Platform().storage) storage->Delete(AutoOpenShownDateKey);
}

void AttendanceRewardManager::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<AttendanceRewardManager>(this);
  // Only a root object is marked to survive scene loads here; a manager placed under a parent
  // shares that parent's lifetime.
  if (!object().parent()) World::Current().DontDestroyOnLoad(object());
}

// The check keeps a duplicate that lost in Awake from initializing, should its Start still run
// before the object is gone.
void AttendanceRewardManager::Start() {
  if (I.get() == this) Initialize();
}

void AttendanceRewardManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the surviving manager.
  if (I.get() == this) I = nullptr;
}

void AttendanceRewardManager::Debug(const std::string& line) const {
  if (debugLog) LogInfo(line);
}

void AttendanceRewardManager::DebugWarning(const std::string& line) const {
  if (debugLog) LogWarning(line);
}

// The day key is the unit of comparison for claims, openings and the auto-open mark. It comes from
// the game wall clock, so a new date changes every one of these answers with no timer or reset
// step.
std::string AttendanceRewardManager::TodayKey() const {
  return GameWallClock().Now().DayKey();
}

// Can be called repeatedly: after the first success it returns at once, and before the save has
// loaded it leaves a single routine behind that calls it again.
void AttendanceRewardManager::Initialize() {
  if (_initialized) return;
  if (!SaveManager::I) LogWarning("[Attendance] SaveManager.I is null. Initialize delayed.");
  if (!LoadedSave()) {
    // Without this flag, each early call would start another waiting routine.
    if (!_waitingForSaveManager) {
      _waitingForSaveManager = true;
      StartRoutine(CoWaitForSave());
    }
    return;
  }
  _initialized = true;
  _waitingForSaveManager = false;
  // Writes the clamped length back before the table is filled, so both use the same count; a
  // configured 0 becomes 1.
  weeklyAttendanceDays = MaxAttendanceDay();
  EnsureWeeklyRewards(weeklyRewards, weeklyAttendanceDays);
  // The day has to be current before the auto-open check, which asks whether today's reward can be
  // claimed.
  EnsureAttendanceDayUpdated();
  TryStartAutoOpenOncePerDay();
}

Routine AttendanceRewardManager::CoWaitForSave() {
  co_await Until([] { return LoadedSave() != nullptr; });
  // Cleared before the retry, so that Initialize could start a new wait if the save were
  // unavailable again.
  _waitingForSaveManager = false;
  Initialize();
}

void AttendanceRewardManager::StoreState(const AttendanceState& state) {
  if (SaveManager* save = LoadedSave())
    save->SetAttendanceState(state.lastOpenDate, state.lastClaimDate, state.cycleStartDate, state.day);
}

// Reads the four stored values, lets AdvanceAttendance work out the next state for today's key,
// and writes back only if something changed. Queries call this freely, so the early return spares
// the save a write on calls that alter nothing.
void AttendanceRewardManager::EnsureAttendanceDayUpdated() {
  SaveManager* save = LoadedSave();
  if (!save) return;
  const AttendanceState stored{save->GetAttendanceLastOpenDate(), save->GetAttendanceLastClaimDate(),
                               save->GetAttendanceCycleStartDate(), save->GetAttendanceDay()};
  const AttendanceStep step = AdvanceAttendance(stored, TodayKey(), MaxAttendanceDay(), cycleGracePeriodDays);
  if (!step.changed) return;
  StoreState(step.state);
  if (!step.note.empty()) Debug(step.note);
}

// Updates first and reads afterwards, so the result belongs to today even if the game stayed open
// past midnight. The 0 returned without a loaded save lies outside the valid days, which start at
// 1.
int AttendanceRewardManager::GetCurrentAttendanceDay() {
  SaveManager* save = LoadedSave();
  if (!save) return 0;
  EnsureAttendanceDayUpdated();
  return std::max(1, save->GetAttendanceDay());
}

// Compares dates and does not advance the stored day, which lets it stay const. Yesterday's claim
// stops counting as soon as the day key changes.
bool AttendanceRewardManager::HasClaimedToday() const {
  const SaveManager* save = LoadedSave();
  return save && save->GetAttendanceLastClaimDate() == TodayKey();
}

// Returns a pointer into weeklyRewards, valid only until the table is changed. If two entries
// share a day, the first one wins.
const AttendanceRewardData* AttendanceRewardManager::FindEntry(int normalizedDay) const {
  auto it = std::ranges::find(weeklyRewards, normalizedDay, &AttendanceRewardData::dayIndex);
  return it == weeklyRewards.end() ? nullptr : &*it;
}

// A gap in the table falls back to the default reward for that day, so callers always get an entry
// to work with.
AttendanceRewardData AttendanceRewardManager::EntryOrDefault(int normalizedDay) const {
  const AttendanceRewardData* entry = FindEntry(normalizedDay);
  return entry ? *entry : CreateDefaultReward(normalizedDay);
}

// The returned pointers refer to definitions owned by unitDatabase and must not outlive it.
// Without a database the list is empty, which callers treat as having no candidates.
std::vector<const UnitDef*> AttendanceRewardManager::GetUnitsByRare(UnitRare rare) const {
  std::vector<const UnitDef*> units;
  if (!unitDatabase) return units;
  for (const UnitDef& def : unitDatabase->units)
    if (!def.id.empty() && def.su == rare) units.push_back(&def);
  // Ordinal order, so that every device numbers the candidates alike.
  std::ranges::sort(units, {}, &UnitDef::id);
  return units;
}

// Nothing about the pick is stored: display, the claim check and the claim each compute it again
// from the week's start, the day, the rarity name and the candidate count. These inputs must stay
// the same in all three, or the player could be granted a different unit from the one shown.
// Adding or removing a unit of this rarity can change the pick within a week.
std::string AttendanceRewardManager::GetWeeklyRandomUnitIdByRare(UnitRare rare, int day) const {
  const std::vector<const UnitDef*> units = GetUnitsByRare(rare);
  if (units.empty()) {
    LogWarning(Format("[Attendance] No weekly shard candidates. rare={0}", UnitRareName(rare)));
    return {};
  }
  const int index = WeeklyPickIndex(GetWeekStartKey(GameWallClock().Now()), day, UnitRareName(rare),
                                    static_cast<int>(units.size()));
  return units[static_cast<size_t>(index)]->id;
}

// Draws anew on every call, so two calls may name different units. It is therefore used only while
// resolving a claim, never for display.
std::string AttendanceRewardManager::PickRandomUnitIdByRare(UnitRare rare) const {
  const std::vector<const UnitDef*> units = GetUnitsByRare(rare);
  if (units.empty()) {
    LogWarning(Format("[Attendance] No shard candidates. rare={0}", UnitRareName(rare)));
    return {};
  }
  return units[static_cast<size_t>(GameRandom().Below(static_cast<int>(units.size())))]->id;
}

AttendanceRewardData AttendanceRewardManager::Resolve(const AttendanceRewardData& entry,
                                                      bool forClaim) const {
  // Works on a copy, so a unit picked for one week or one claim never gets written into the table.
  AttendanceRewardData copy = entry;
  if (copy.rewardType != AttendanceRewardType::Shards) return copy;
  if (copy.shardRewardMode == ShardRewardMode::WeeklyRandomLegend)
    copy.unitId = GetWeeklyRandomUnitIdByRare(UnitRare::legend, copy.dayIndex);
  else if (copy.shardRewardMode == ShardRewardMode::RandomHero)
    copy.unitId = forClaim ? PickRandomUnitIdByRare(UnitRare::hero) : std::string();
  return copy;
}

AttendanceRewardData AttendanceRewardManager::GetRewardData(int day) {
  return Resolve(EntryOrDefault(NormalizeAttendanceDay(day, MaxAttendanceDay())), false);
}

const UnitDef* AttendanceRewardManager::GetRewardUnitDef(int day) {
  const AttendanceRewardData reward = GetRewardData(day);
  if (reward.rewardType != AttendanceRewardType::Shards || reward.unitId.empty() || !unitDatabase)
    return nullptr;
  return unitDatabase->GetById(reward.unitId);
}

// Looks for an icon from the most specific to the most general: the entry's own, then the shard
// unit's, then the default for the type. A random hero has no unit at display time, so without its
// own icon it shows the default shards icon.
const Sprite* AttendanceRewardManager::GetRewardIcon(int day) {
  const AttendanceRewardData reward = GetRewardData(day);
  if (reward.rewardIcon) return reward.rewardIcon;
  if (reward.rewardType == AttendanceRewardType::Shards)
    if (const UnitDef* unit = GetRewardUnitDef(day); unit && !unit->icon.empty())
      if (const Sprite* icon = FindSprite(unit->icon)) return icon;
  switch (reward.rewardType) {
    case AttendanceRewardType::Gold:
      return defaultGoldIcon;
    case AttendanceRewardType::Gem:
      return defaultGemIcon;
    case AttendanceRewardType::Shards:
      return defaultShardsIcon;
  }
  return nullptr;
}

// Falls back to the id itself when the unit or its title is missing, so a label still has
// something to show.
std::string AttendanceRewardManager::GetUnitDisplayName(std::string_view unitId) const {
  const UnitDef* unit = unitDatabase ? unitDatabase->GetById(unitId) : nullptr;
  return unit && !unit->title.empty() ? unit->title : std::string(unitId);
}

bool AttendanceRewardManager::CanResolve(const AttendanceRewardData& reward) const {
  switch (reward.rewardType) {
    case AttendanceRewardType::Gold:
    case AttendanceRewardType::Gem:
      return true;
    case AttendanceRewardType::Shards:
      if (reward.shardRewardMode == ShardRewardMode::WeeklyRandomLegend)
        return !GetWeeklyRandomUnitIdByRare(UnitRare::legend, reward.dayIndex).empty();
      // Only asks whether a hero could be drawn. Drawing one here would use up a random number on
      // every button refresh.
      if (reward.shardRewardMode == ShardRewardMode::RandomHero)
        return !GetUnitsByRare(UnitRare::hero).empty();
      return false;
  }
  return false;
}

bool AttendanceRewardManager::CanClaimDay(int day) {
  if (!LoadedSave()) return false;
  EnsureAttendanceDayUpdated();
  // The day is compared as passed, before it is normalized for the table lookup, so a number
  // outside the cycle is refused and not mapped onto a valid day.
  if (day != GetCurrentAttendanceDay() || HasClaimedToday()) return false;
  return CanResolve(EntryOrDefault(NormalizeAttendanceDay(day, MaxAttendanceDay())));
}

TimeSpan AttendanceRewardManager::GetRemainingCycleTime() {
  SaveManager* save = LoadedSave();
  // Before the save has loaded, the full grace period stands in for the remaining time, with at
  // least one day.
  if (!save) return TimeSpan::FromDays(std::max(1, cycleGracePeriodDays));
  EnsureAttendanceDayUpdated();
  return RemainingCycleTime(save->GetAttendanceCycleStartDate(), GameWallClock().Now(), cycleGracePeriodDays);
}

int AttendanceRewardManager::GetRemainingCycleDays() {
  SaveManager* save = LoadedSave();
  if (!save) return std::max(1, cycleGracePeriodDays);
  EnsureAttendanceDayUpdated();
  return RemainingCycleDays(TodayKey(), save->GetAttendanceCycleStartDate(), cycleGracePeriodDays);
}

bool AttendanceRewardManager::TryClaimReward(int day, RewardResultData& rewardResult) {
  const int normalized = NormalizeAttendanceDay(day, MaxAttendanceDay());
  // The card is cleared first, so a failed claim never leaves the caller with the result of an
  // earlier one.
  rewardResult = {};
  return ClaimResolved(normalized, Resolve(EntryOrDefault(normalized), true), rewardResult);
}

bool AttendanceRewardManager::ClaimReward(int day) {
  RewardResultData ignored;
  return TryClaimReward(day, ignored);
}

// Skips the table and Resolve, so a shards reward must arrive with its unit id filled in or
// GiveReward refuses it. The day and once-per-date checks still apply.
bool AttendanceRewardManager::ClaimReward(int day, RewardType rewardType, int amount, std::string unitId) {
  AttendanceRewardData reward;
  reward.dayIndex = NormalizeAttendanceDay(day, MaxAttendanceDay());
  reward.rewardType = rewardType;
  reward.amount = amount;
  reward.unitId = std::move(unitId);
  RewardResultData ignored;
  return ClaimResolved(reward.dayIndex, reward, ignored);
}

bool AttendanceRewardManager::ClaimResolved(int day, const AttendanceRewardData& reward,
                                            RewardResultData& rewardResult) {
  SaveManager* save = LoadedSave();
  if (!save) {
    LogWarning("[Attendance] SaveManager is not ready");
    return false;
  }
  EnsureAttendanceDayUpdated();
  const int current = GetCurrentAttendanceDay();
  if (day != current) {
    DebugWarning(Format("[Attendance] Wrong day. clickedDay={0}, currentDay={1}", day, current));
    return false;
  }
  if (HasClaimedToday()) {
    DebugWarning("[Attendance] Already claimed today");
    return false;
  }
  // Ownership has to be read before the grant, since afterwards the save may already count the
  // unit as owned and the card would not show it as new.
  const bool isNew = reward.rewardType == AttendanceRewardType::Shards && !reward.unitId.empty() &&
                     !save->HasUnit(reward.unitId);
  AttendanceRewardData granted = reward;
  // A negative amount is granted as zero, so a claim can never take anything away: -5 becomes 0.
  granted.amount = std::max(0, reward.amount);
  if (!GiveReward(granted)) {
    DebugWarning("[Attendance] GiveReward failed");
    return false;
  }
  const std::string today = TodayKey();
  // Marked only after the grant succeeded, so a failed grant leaves the day claimable. The mark is
  // also what makes a second claim on the same date stop at the check above.
  save->MarkAttendanceClaimedToday(today);
  switch (granted.rewardType) {
    case AttendanceRewardType::Shards:
      rewardResult = RewardResultData::UnitShard(granted.unitId, granted.amount, isNew);
      break;
    case AttendanceRewardType::Gem:
      rewardResult = RewardResultData::Gem(granted.amount);
      break;
    case AttendanceRewardType::Gold:
      rewardResult = RewardResultData::Gold(granted.amount);
      break;
  }
  Debug(Format("[Attendance] Claimed. day={0}, type={1}, amount={2}, unitId={3}, date={4}", day,
               RewardTypeName(granted.rewardType), granted.amount, granted.unitId, today));
  return true;
}

bool AttendanceRewardManager::GiveReward(const AttendanceRewardData& reward) {
  SaveManager* save = SaveManager::I.get();
  if (!save) return false;
  switch (reward.rewardType) {
    case AttendanceRewardType::Shards:
      if (reward.unitId.empty()) {
        LogWarning("[Attendance] Shards reward requires resolved unitId");
        return false;
      }
      save->AddShards(reward.unitId, reward.amount);
      return true;
    case AttendanceRewardType::Gem:
      save->AddGemInstant(reward.amount);
      return true;
    case AttendanceRewardType::Gold:
      save->AddGoldInstant(reward.amount);
      return true;
  }
  return false;
}

bool AttendanceRewardManager::ShouldAutoOpenToday() {
  if (!autoOpenOncePerDay || !LoadedSave()) return false;
  const DeviceStorage* storage = Platform().storage;
  const std::string today = TodayKey();
  // With no device storage there is no record of an earlier opening, so the decision rests on the
  // claim check alone.
  if (storage && storage->GetString(AutoOpenShownDateKey) == today) return false;
  return CanClaimDay(GetCurrentAttendanceDay());
}

void AttendanceRewardManager::TryStartAutoOpenOncePerDay() {
  // The flag covers the time from the request to the end of the routine, so two auto-open routines
  // never run side by side.
  if (_autoOpenRequested || !ShouldAutoOpenToday()) return;
  _autoOpenRequested = true;
  StartRoutine(CoAutoOpen());
}

// Caches the page once found. The search with true runs only when the plain one finds nothing, so
// a page found by the plain search is preferred.
AttendanceRewardPageUI* AttendanceRewardManager::FindPage() {
  if (attendanceRewardPageUI) return attendanceRewardPageUI.get();
  World& world = World::Current();
  AttendanceRewardPageUI* page = world.FindObjectOfType<AttendanceRewardPageUI>();
  if (!page) page = world.FindObjectOfType<AttendanceRewardPageUI>(true);
  if (page) attendanceRewardPageUI = page;
  return page;
}

Routine AttendanceRewardManager::CoAutoOpen() {
  if (autoOpenDelaySeconds > 0)
    co_await RealSeconds(autoOpenDelaySeconds);
  else
    co_await NextFrame();
  // Not over the guided steps: each frame's check comes before its wait, the last one included.
  for (bool tutorial = true; tutorial;) {
    tutorial = TutorialController::IsTutorialActive();
    co_await NextFrame();
  }
  AttendanceRewardPageUI* page = FindPage();
  // Elapsed time is counted in fixed steps, not measured. With the default timeout of 5 seconds
  // and steps of 0.25, it makes one lookup before the loop and up to 20 after waits; the next step
  // would reach 5.25 and ends the search.
  for (float elapsed = 0; !page;) {
    elapsed += kFindStepSeconds;
    if (elapsed > autoOpenFindTimeoutSeconds) break;
    co_await RealSeconds(kFindStepSeconds);
    page = FindPage();
  }
  if (!page) {
    DebugWarning("[Attendance] Auto open skipped. AttendanceRewardPageUI was not found.");
  } else if (ShouldAutoOpenToday()) {
    page->Open();
    if (DeviceStorage* storage = Platform().storage) {
      // Recorded only after the page has been opened, so a search that finds no page does not use
      // up today's automatic opening.
      storage->SetString(AutoOpenShownDateKey, TodayKey());
      storage->Save();
    }
  }
  _autoOpenRequested = false;
}

void AttendanceRewardManager::FillDefaultWeeklyRewards() {
  weeklyAttendanceDays = 7;
  weeklyRewards.clear();
  for (int day = 1; day <= weeklyAttendanceDays; ++day) weeklyRewards.push_back(CreateDefaultReward(day));
  SortWeeklyRewards();
  LogInfo("[Attendance] Default weekly rewards created.");
}

void AttendanceRewardManager::ClearWeeklyRewards() {
  weeklyRewards.clear();
  LogInfo("[Attendance] Weekly rewards cleared.");
}

void AttendanceRewardManager::SortWeeklyRewards() {
  // The stable sort keeps entries with the same day in their order, so FindEntry still returns the
  // same one of them after sorting.
  std::ranges::stable_sort(weeklyRewards, {}, &AttendanceRewardData::dayIndex);
}

void AttendanceRewardManager::DebugRefreshAttendance() {
  EnsureAttendanceDayUpdated();
  LogInfo(
      Format("[Attendance] CurrentDay={0}, ClaimedToday={1}", GetCurrentAttendanceDay(), HasClaimedToday()));
}

void AttendanceRewardManager::DebugClearTodayClaim() {
  SaveManager* save = LoadedSave();
  if (!save) return;
  save->SetAttendanceLastClaimDate("");
  LogInfo("[Attendance] Today claim cleared");
}

void AttendanceRewardManager::DebugResetAttendance() {
  if (!LoadedSave()) return;
  // The default state has to be stored before the update, which then builds today's state from it.
  StoreState({});
  EnsureAttendanceDayUpdated();
  LogInfo("[Attendance] Reset complete");
}

void AttendanceRewardManager::DebugForceNextDay() {
  SaveManager* save = LoadedSave();
  if (!save) return;
  // Makes the last opening look like yesterday and drops the claim, so the update below takes the
  // same path as a real change of date. The cycle's start date is left alone, so the grace period
  // does not move.
  save->SetAttendanceLastOpenDate(GameWallClock().Now().Date().AddDays(-1).DayKey());
  save->SetAttendanceLastClaimDate("");
  EnsureAttendanceDayUpdated();
  LogInfo(Format("[Attendance] Force next day. currentDay={0}", GetCurrentAttendanceDay()));
}

}  // namespace keg
