/*
 * Computes attendance days, cycle expiry, default rewards and the weekly pick from values passed
 * in, keeping no state between calls apart from the generator object. Dates arrive as day keys and
 * are parsed for differences in whole days. The weekly pick hashes week, day and rarity into a
 * seed and draws once, so equal inputs give equal results without anything being stored. Changing
 * the hash, the seed text or the generator's arithmetic would change those picks.
 */
#include "meta/attendance/attendance_calendar.h"

#include <utf8.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/core/format.h"

namespace keg {
namespace {

constexpr int32_t kModulus = INT32_MAX;
constexpr int32_t kSeedBase = 161803398;
constexpr int kLegendEvery = 7;
constexpr int kGemEvery = 5;
constexpr int kGoldPerDay = 100;
constexpr int kDefaultLegendShards = 5;
constexpr int kDefaultGems = 50;
constexpr int kShippedGold = 500;

// The generator's reference runs on wrapping 32-bit arithmetic: a large seed makes its table
// negative, and the subtractions below then overflow in the same way on every device.
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Guards cycle and grace lengths: a cycle of 0 would otherwise be a modulo by zero.
int AtLeastOne(int n) {
  return std::max(1, n);
}

// Whole days from the start date to today, negative as 0; nullopt when either key is unreadable.
std::optional<int64_t> DaysSinceStart(std::string_view todayKey, std::string_view cycleStartKey) {
  const auto today = DateTime::ParseDayKey(todayKey);
  const auto start = DateTime::ParseDayKey(cycleStartKey);
  if (!today || !start) return std::nullopt;
  return std::max<int64_t>(0, (*today - *start).Days());
}

}  // namespace

int NormalizeAttendanceDay(int day, int cycleDays) {
  if (day < 1) return 1;
  return (day - 1) % AtLeastOne(cycleDays) + 1;
}

bool IsCycleExpired(std::string_view todayKey, std::string_view cycleStartKey, int graceDays) {
  // Tested first, so that a missing day count below can only mean an unreadable start date.
  if (!DateTime::ParseDayKey(todayKey)) return false;
  const auto days = DaysSinceStart(todayKey, cycleStartKey);
  // With 10 grace days, a cycle is still alive 9 days after its start and expires on the 10th. A
  // clock set back before the start counts as 0 days.
  return !days || *days >= AtLeastOne(graceDays);
}

AttendanceStep AdvanceAttendance(const AttendanceState& stored, std::string_view todayKey, int cycleDays,
                                 int graceDays) {
  const std::string today(todayKey);
  // The last claim date survives a restart; only the open date, cycle start and day begin anew.
  const AttendanceState restart{today, stored.lastClaimDate, today, 1};
  if (stored.day <= 0 || stored.lastOpenDate.empty() || stored.cycleStartDate.empty())
    return {restart, true, Format("[Attendance] First open. day={0}, date={1}", 1, today)};
  // Expiry comes before the same-date test below, so an expired cycle restarts even if the game
  // was already opened today.
  if (IsCycleExpired(todayKey, stored.cycleStartDate, graceDays))
    return {restart, true, Format("[Attendance] Cycle expired. Reset to day={0}, date={1}", 1, today)};

  AttendanceStep step{stored, false, {}};
  const int day = NormalizeAttendanceDay(stored.day, cycleDays);
  if (day != stored.day) {
    step.state.day = day;
    step.changed = true;
  }
  // Only equality counts: however many dates were missed, the next open moves a single day.
  if (stored.lastOpenDate == today) return step;

  // Counts on from the normalised day: a stored day 8 of 7 is day 1 and becomes day 2, while day 7
  // starts a new cycle dated today.
  step.state = day + 1 > AtLeastOne(cycleDays)
                   ? restart
                   : AttendanceState{today, stored.lastClaimDate, stored.cycleStartDate, day + 1};
  step.changed = true;
  step.note = Format("[Attendance] New day. day={0}, date={1}", step.state.day, today);
  return step;
}

AttendanceRewardData CreateDefaultReward(int day) {
  AttendanceRewardData reward;
  reward.dayIndex = day;
  // The 7th-day test goes first, so day 35, a multiple of both, gives shards. Gold grows with the
  // day: day 3 gives 300.
  if (day % kLegendEvery == 0) {
    reward.rewardType = AttendanceRewardType::Shards;
    reward.amount = kDefaultLegendShards;
    reward.shardRewardMode = ShardRewardMode::WeeklyRandomLegend;
  } else if (day % kGemEvery == 0) {
    reward.rewardType = AttendanceRewardType::Gem;
    reward.amount = kDefaultGems;
  } else {
    reward.rewardType = AttendanceRewardType::Gold;
    reward.amount = kGoldPerDay * day;
  }
  return reward;
}

std::vector<AttendanceRewardData> DefaultWeeklyRewards() {
  std::vector<AttendanceRewardData> table;
  for (int day = 1; day <= kLegendEvery; ++day) {
    AttendanceRewardData reward = CreateDefaultReward(day);
    // The first week pays a flat amount in place of the growing default.
    if (reward.rewardType == AttendanceRewardType::Gold) reward.amount = kShippedGold;
    table.push_back(reward);
  }
  return table;
}

void EnsureWeeklyRewards(std::vector<AttendanceRewardData>& table, int cycleDays) {
  const int days = AtLeastOne(cycleDays);
  for (AttendanceRewardData& reward : table) {
    // Clamped before the gaps are filled: in a 7-day cycle an entry for day 9 moves to day 7,
    // which then needs no default.
    reward.dayIndex = std::clamp(reward.dayIndex, 1, days);
    reward.amount = std::max(0, reward.amount);
  }
  for (int day = 1; day <= days; ++day)
    if (std::ranges::none_of(table, [day](const auto& r) { return r.dayIndex == day; }))
      table.push_back(CreateDefaultReward(day));
  // Stable, so that of two entries for one day the authored first stays first.
  std::ranges::stable_sort(table, {}, &AttendanceRewardData::dayIndex);
}

TimeSpan RemainingCycleTime(std::string_view cycleStartKey, DateTime nowLocal, int graceDays) {
  const TimeSpan grace = TimeSpan::FromDays(AtLeastOne(graceDays));
  const auto start = DateTime::ParseDayKey(cycleStartKey);
  if (!start) return grace;
  // Counts to the midnight at which IsCycleExpired() turns true: with 10 grace days, 9 days and 18
  // hours after the start leave 6 hours.
  const TimeSpan left = (*start + grace) - nowLocal;
  return left.ticks < 0 ? TimeSpan{} : left;
}

int RemainingCycleDays(std::string_view todayKey, std::string_view cycleStartKey, int graceDays) {
  const auto days = DaysSinceStart(todayKey, cycleStartKey);
  if (!days) return AtLeastOne(graceDays);
  // 3 days into a grace period of 10 leaves 7; the next line turns an overrun into 0.
  const int64_t left = graceDays - *days;
  return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(left, graceDays)));
}

std::string GetWeekStartKey(DateTime localDate) {
  // With Sunday as 0, adding 6 makes Monday the start: Wednesday gives 9 % 7 = 2 days back, Sunday
  // gives 6.
  const int sinceMonday = (static_cast<int>(localDate.DayOfWeek()) + 6) % 7;
  return localDate.Date().AddDays(-sinceMonday).DayKey();
}

int32_t GetStableHash(std::string_view text) {
  std::u16string units;
  // The conversion does not check its input, so text must be valid UTF-8. A character outside the
  // basic plane is hashed as two units.
  utf8::unchecked::utf8to16(text.begin(), text.end(), std::back_inserter(units));
  // Unsigned arithmetic wraps where the signed form would overflow.
  uint32_t h = 23;
  for (char16_t c : units) h = h * 31u + c;
  return static_cast<int32_t>(h);
}

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
  // INT32_MIN has no positive counterpart in 32 bits, so it is replaced. Other seeds lose their
  // sign: 5 and -5 give the same sequence.
  const int32_t d = seed == INT32_MIN ? kModulus : std::abs(seed);
  int32_t mj = kSeedBase - d;
  _table[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the steps 21, 42, 8 and so on fill slots 1 to 54 once each.
    // Slot 0 stays unused.
    const int ii = (21 * i) % 55;
    _table[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk += kModulus;
    mj = _table[ii];
  }
  for (int pass = 0; pass < 4; ++pass)
    for (int i = 1; i < 56; ++i) {
      // Mixes in place, so the loop order matters: from i = 25 on, the partner slot has already
      // been updated in this pass.
      _table[i] = WrapSub(_table[i], _table[1 + (i + 30) % 55]);
      if (_table[i] < 0) _table[i] += kModulus;
    }
}

int32_t SubtractiveRandom::NextRaw() {
  // Both indices run round slots 1 to 55, starting at 1 and 22 and keeping their distance.
  if (++_next >= 56) _next = 1;
  if (++_nextp >= 56) _nextp = 1;
  int32_t v = WrapSub(_table[_next], _table[_nextp]);
  // The modulus itself must not come out, or Pick() would scale it to n, one past the last index.
  if (v == kModulus) --v;
  if (v < 0) v += kModulus;
  _table[_next] = v;
  return v;
}

int SubtractiveRandom::Pick(int n) {
  // Scales to a fraction below 1 first: a raw value of 1073741823 with n = 4 gives just under 2,
  // so index 1.
  return static_cast<int>(NextRaw() * (1.0 / kModulus) * n);
}

// Count must be at least 1 for the index to be usable, since 0 also returns 0. Devices agree on
// the unit only if their candidate lists have the same length and order.
int WeeklyPickIndex(std::string_view weekStartKey, int day, std::string_view rarityName, int count) {
  SubtractiveRandom random(
      GetStableHash(Format("{0}:{1}:{2}", std::string(weekStartKey), day, std::string(rarityName))));
  return random.Pick(count);
}

}  // namespace keg
