// The attendance calendar's rules as plain functions on values: how the day moves with the dates
// the game is opened on, when a cycle runs out, what each day gives, and the weekly unit pick that
// every player sees alike. AttendanceRewardManager applies them to the save.
//
//   AttendanceStep step = AdvanceAttendance(state, "20270302", 7, 10);
//   if (step.changed) save.SetAttendanceState(...step.state...);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

namespace keg {

struct Sprite;

enum class AttendanceRewardType { Gold = 0, Gem = 1, Shards = 2 };
// RandomHero draws a hero unit at claim time; WeeklyRandomLegend is fixed for the week and day.
enum class ShardRewardMode { RandomHero = 0, WeeklyRandomLegend = 1 };

struct AttendanceRewardData {
  int dayIndex = 1;
  AttendanceRewardType rewardType = AttendanceRewardType::Gem;
  int amount = 10;
  ShardRewardMode shardRewardMode = ShardRewardMode::RandomHero;
  std::string unitId;  // set on resolved copies only
  const Sprite* rewardIcon = nullptr;
  std::string customRewardName;
};

inline bool IsWeeklyLegend(const AttendanceRewardData& reward) {
  return reward.rewardType == AttendanceRewardType::Shards &&
         reward.shardRewardMode == ShardRewardMode::WeeklyRandomLegend;
}

// The day, the keys it was counted on, and the start of its cycle, as the save keeps them.
struct AttendanceState {
  std::string lastOpenDate;
  std::string lastClaimDate;
  std::string cycleStartDate;
  int day = 0;
  bool operator==(const AttendanceState&) const = default;
};

struct AttendanceStep {
  AttendanceState state;
  bool changed = false;
  // The debug line to log, or "" when the day was only normalised or not moved.
  std::string note;
};

// 1..cycleDays: below 1 is 1, beyond the cycle wraps (day 8 of 7 is day 1).
int NormalizeAttendanceDay(int day, int cycleDays);

// An unreadable today never expires a cycle; an unreadable start always does.
bool IsCycleExpired(std::string_view todayKey, std::string_view cycleStartKey, int graceDays);

// Brings the stored state up to `todayKey`: a first open, an expired or finished cycle starts at
// day 1; a new date moves one day on; the same date changes nothing (but a day beyond the cycle is
// stored back normalised).
AttendanceStep AdvanceAttendance(const AttendanceState& stored, std::string_view todayKey, int cycleDays,
                                 int graceDays);

// What a day the table lacks gives: shards of the weekly legend on every 7th day, 50 gems on every
// 5th, otherwise 100 gold a day.
AttendanceRewardData CreateDefaultReward(int day);
// The shipped table: gold 500 on days 1-4 and 6, 50 gems on day 5, legend shards on day 7.
std::vector<AttendanceRewardData> DefaultWeeklyRewards();
// Days clamped into the cycle, amounts at least 0, every missing day filled, sorted by day.
void EnsureWeeklyRewards(std::vector<AttendanceRewardData>& table, int cycleDays);

// From the start date's midnight plus the grace period to `nowLocal`, never negative; the whole
// grace period when the key does not parse.
TimeSpan RemainingCycleTime(std::string_view cycleStartKey, DateTime nowLocal, int graceDays);
int RemainingCycleDays(std::string_view todayKey, std::string_view cycleStartKey, int graceDays);

// "yyyyMMdd" of the Monday of the week that holds `localDate`.
std::string GetWeekStartKey(DateTime localDate);
// h = 23, then h * 31 + c for every UTF-16 unit, wrapping at 32 bits: "abc" is 781547.
int32_t GetStableHash(std::string_view text);

// The classic subtractive generator (Knuth's, in its widely published table form), so that a
// weekly pick made from the same seed lands on the same unit on every device.
class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(int32_t seed);
  // 0 .. 2147483646.
  int32_t NextRaw();
  // 0 .. n-1.
  int Pick(int n);

 private:
  int32_t _table[56] = {};
  int _next = 0;
  int _nextp = 21;
};

// The index that the week's pick chooses among `count` candidates for this day and rarity name.
int WeeklyPickIndex(std::string_view weekStartKey, int day, std::string_view rarityName, int count);

}  // namespace keg
