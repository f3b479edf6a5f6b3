// The attendance calendar's rules: the day's walk through the dates, cycle expiry, the filled
// table and the weekly pick's generator, which must match every other device bit for bit.
#include "meta/attendance/attendance_calendar.h"

#include <gtest/gtest.h>

#include <climits>

namespace keg::test {
namespace {

TEST(SubtractiveRandomTest, KnownSeedsGiveTheirKnownSequences) {
  // The values every implementation of this generator produces for these seeds.
  EXPECT_EQ(SubtractiveRandom(0).NextRaw(), 1559595546);
  EXPECT_EQ(SubtractiveRandom(1).NextRaw(), 534011718);
  // The most negative seed has no absolute value; it counts as the modulus.
  SubtractiveRandom lowest(INT32_MIN);
  SubtractiveRandom modulus(INT32_MAX);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(lowest.NextRaw(), modulus.NextRaw());
  // Past the table's length the sequence keeps going without leaving its range.
  SubtractiveRandom seeded(-12345);
  for (int i = 0; i < 500; ++i) {
    const int32_t v = seeded.NextRaw();
    ASSERT_GE(v, 0);
    ASSERT_LT(v, INT32_MAX);
  }
}

TEST(SubtractiveRandomTest, APickScalesTheRawValueAndTruncates) {
  SubtractiveRandom a(0);
  SubtractiveRandom b(0);
  const int32_t raw = a.NextRaw();
  EXPECT_EQ(b.Pick(7), static_cast<int>(raw * (1.0 / INT32_MAX) * 7));
}

TEST(StableHashTest, WrapsAtThirtyTwoBitsAndCountsUtf16Units) {
  EXPECT_EQ(GetStableHash("abc"), 781547);
  EXPECT_EQ(GetStableHash(""), 23);
  // A week's text overflows 32 bits: the sum wraps instead of saturating or trapping.
  uint32_t h = 23;
  for (char c : std::string("20270301:7:legend")) h = h * 31u + static_cast<unsigned char>(c);
  EXPECT_EQ(GetStableHash("20270301:7:legend"), static_cast<int32_t>(h));
  // A Hangul syllable is one UTF-16 unit (U+AC00), not its three UTF-8 bytes.
  EXPECT_EQ(GetStableHash("가"), 23 * 31 + 0xAC00);
}

TEST(WeekStartTest, EveryDayOfAWeekNamesItsMonday) {
  // 2027-03-01 is a Monday, 2027-03-07 a Sunday.
  for (int day = 1; day <= 7; ++day)
    EXPECT_EQ(GetWeekStartKey(*DateTime::FromParts(2027, 3, day, 15, 0, 0, 0, DateKind::Local)), "20270301");
  EXPECT_EQ(GetWeekStartKey(*DateTime::FromParts(2027, 3, 8, 0, 0, 0, 0, DateKind::Local)), "20270308");
}

TEST(AttendanceDayTest, TheDayCountsDatesOpenedAndRestartsAfterTheCycle) {
  struct Case {
    const char* what;
    AttendanceState stored;
    const char* today;
    AttendanceState expected;
  };
  const Case cases[] = {
      {"first open", {}, "20270301", {"20270301", "", "20270301", 1}},
      {"same date again", {"20270301", "", "20270301", 1}, "20270301", {"20270301", "", "20270301", 1}},
      {"next date",
       {"20270301", "20270301", "20270301", 1},
       "20270302",
       {"20270302", "20270301", "20270301", 2}},
      {"days skipped count once",
       {"20270301", "", "20270301", 1},
       "20270304",
       {"20270304", "", "20270301", 2}},
      {"after the last day",
       {"20270307", "20270307", "20270301", 7},
       "20270308",
       {"20270308", "20270307", "20270308", 1}},
      {"grace period over", {"20270302", "", "20270301", 2}, "20270311", {"20270311", "", "20270311", 1}},
      {"within grace", {"20270302", "", "20270301", 2}, "20270310", {"20270310", "", "20270301", 3}},
      {"day beyond the cycle, same date",
       {"20270301", "", "20270301", 9},
       "20270301",
       {"20270301", "", "20270301", 2}},
      {"day beyond the cycle, next date",
       {"20270301", "", "20270301", 9},
       "20270302",
       {"20270302", "", "20270301", 3}},
      {"unreadable start", {"20270301", "", "junk", 3}, "20270302", {"20270302", "", "20270302", 1}},
  };
  for (const Case& c : cases) {
    const AttendanceStep step = AdvanceAttendance(c.stored, c.today, 7, 10);
    EXPECT_EQ(step.state, c.expected) << c.what;
    EXPECT_EQ(step.changed, !(c.stored == c.expected)) << c.what;
  }
}

TEST(AttendanceCycleTest, AnUnreadableTodayNeverExpiresACycle) {
  EXPECT_FALSE(IsCycleExpired("garbage", "20270301", 10));
  EXPECT_TRUE(IsCycleExpired("20270301", "", 10));
  EXPECT_TRUE(IsCycleExpired("20270302", "20270301", 0));  // a grace below 1 counts as 1
}

TEST(AttendanceTableTest, MissingDaysAreFilledAndTheFirstOfTwoEntriesWins) {
  std::vector<AttendanceRewardData> table = DefaultWeeklyRewards();
  std::erase_if(table, [](const auto& r) { return r.dayIndex == 6; });
  AttendanceRewardData second = table[1];
  second.amount = 999;
  table.push_back(second);  // a second entry for day 2
  table.push_back({.dayIndex = 40, .rewardType = AttendanceRewardType::Gold, .amount = -5});
  EnsureWeeklyRewards(table, 7);
  ASSERT_EQ(table.size(), 9u);
  const auto first = [&](int day) { return *std::ranges::find(table, day, &AttendanceRewardData::dayIndex); };
  EXPECT_EQ(first(6).amount, 600);  // the fill rule, not the shipped table's 500
  EXPECT_EQ(first(2).amount, 500);
  EXPECT_EQ(table.back().dayIndex, 7);
  EXPECT_EQ(std::ranges::count(table, 0, &AttendanceRewardData::amount), 1);  // -5 became 0
  EXPECT_TRUE(IsWeeklyLegend(first(7)));
  EXPECT_EQ(CreateDefaultReward(10).rewardType, AttendanceRewardType::Gem);
  EXPECT_EQ(CreateDefaultReward(14).rewardType, AttendanceRewardType::Shards);
}

TEST(AttendanceCycleTest, RemainingTimeCountsFromTheStartDatesMidnight) {
  const DateTime tenOClock = *DateTime::FromParts(2027, 3, 1, 10, 0, 0, 0, DateKind::Local);
  const TimeSpan left = RemainingCycleTime("20270301", tenOClock, 10);
  EXPECT_EQ(left.Days(), 9);
  EXPECT_EQ(left.TotalHours(), 9 * 24 + 14);
  EXPECT_EQ(RemainingCycleTime("20270301", tenOClock.AddDays(20), 10).ticks, 0);
  EXPECT_EQ(RemainingCycleDays("20270304", "20270301", 10), 7);
  EXPECT_EQ(RemainingCycleDays("20270301", "bad", 10), 10);
}

}  // namespace
}  // namespace keg::test
