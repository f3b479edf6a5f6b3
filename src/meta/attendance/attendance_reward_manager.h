// AttendanceRewardManager: the seven-day attendance calendar. Each new local date the game is
// opened on moves the day on by one, claimed or not; only today's day can be claimed, once, and
// its reward goes straight into the save. A cycle that has not reached its last day within the
// grace period starts over. Every query first brings the stored state up to today, so the page
// always sees today's state. Once per date, when something is waiting, it opens the page itself.
//
//   if (AttendanceRewardManager::I && AttendanceRewardManager::I->CanClaimDay(day)) ...
//
// The first manager to wake survives scene loads; a later one destroys its own object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "account/reward_result_data.h"
#include "engine/core/date_time.h"
#include "engine/scene/component.h"
#include "meta/attendance/attendance_calendar.h"

namespace keg {

class AttendanceRewardPageUI;
class UnitDatabase;
enum class UnitRare;
struct Sprite;
struct UnitDef;

class AttendanceRewardManager : public Component {
 public:
  using RewardType = AttendanceRewardType;
  using ShardRewardMode = keg::ShardRewardMode;
  using AttendanceRewardData = keg::AttendanceRewardData;

  static inline Ref<AttendanceRewardManager> I;
  static constexpr std::string_view AutoOpenShownDateKey = "attendance_auto_open_shown_date_v1";

  bool debugLog = true;
  const Sprite* defaultGoldIcon = nullptr;
  const Sprite* defaultGemIcon = nullptr;
  const Sprite* defaultShardsIcon = nullptr;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  int weeklyAttendanceDays = 7;  // below 1 counts as 1
  int cycleGracePeriodDays = 10;
  std::vector<AttendanceRewardData> weeklyRewards = DefaultWeeklyRewards();
  bool autoOpenOncePerDay = true;
  float autoOpenDelaySeconds = 0.35f;
  float autoOpenFindTimeoutSeconds = 5;
  Ref<AttendanceRewardPageUI> attendanceRewardPageUI;  // found in the scene when empty

  // The account reset's part: the page may open by itself again today.
  static void ClearLocalAttendanceFlagsForReset();

  void Initialize();
  void EnsureAttendanceDayUpdated();
  // At least 1 once the save has loaded; 0 before.
  int GetCurrentAttendanceDay();
  bool HasClaimedToday() const;
  bool CanClaimDay(int day);
  // A copy resolved for display: the weekly legend's unit filled in, a random hero left empty.
  AttendanceRewardData GetRewardData(int day);
  const Sprite* GetRewardIcon(int day);
  const UnitDef* GetRewardUnitDef(int day);
  std::string GetUnitDisplayName(std::string_view unitId) const;
  TimeSpan GetRemainingCycleTime();
  int GetRemainingCycleDays();
  // Claims today's day; `rewardResult` is the card of what was granted.
  bool TryClaimReward(int day, RewardResultData& rewardResult);
  bool ClaimReward(int day);
  // Claims the given reward for the day, past the table.
  bool ClaimReward(int day, RewardType rewardType, int amount, std::string unitId);
  bool ShouldAutoOpenToday();

  int MaxAttendanceDay() const { return std::max(1, weeklyAttendanceDays); }
  const std::vector<AttendanceRewardData>& WeeklyRewards() const { return weeklyRewards; }

  // Inspector commands.
  void FillDefaultWeeklyRewards();
  void ClearWeeklyRewards();
  void SortWeeklyRewards();
  void DebugRefreshAttendance();
  void DebugClearTodayClaim();
  void DebugResetAttendance();
  void DebugForceNextDay();

  bool initialized() const { return _initialized; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Debug(const std::string& line) const;
  void DebugWarning(const std::string& line) const;
  std::string TodayKey() const;
  const AttendanceRewardData* FindEntry(int normalizedDay) const;
  AttendanceRewardData EntryOrDefault(int normalizedDay) const;
  // Fills in the shard unit: the week's legend, or with `forClaim` a freshly drawn hero.
  AttendanceRewardData Resolve(const AttendanceRewardData& entry, bool forClaim) const;
  std::vector<const UnitDef*> GetUnitsByRare(UnitRare rare) const;
  std::string GetWeeklyRandomUnitIdByRare(UnitRare rare, int day) const;
  std::string PickRandomUnitIdByRare(UnitRare rare) const;
  bool CanResolve(const AttendanceRewardData& reward) const;
  bool ClaimResolved(int day, const AttendanceRewardData& reward, RewardResultData& rewardResult);
  bool GiveReward(const AttendanceRewardData& reward);
  void StoreState(const AttendanceState& state);
  void TryStartAutoOpenOncePerDay();
  AttendanceRewardPageUI* FindPage();
  Routine CoWaitForSave();
  Routine CoAutoOpen();

  bool _initialized = false;
  bool _waitingForSaveManager = false;
  bool _autoOpenRequested = false;
};

}  // namespace keg
