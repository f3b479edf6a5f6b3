#include "engine/core/date_time.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/clock.h"

namespace keg {
namespace {

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *DateTime::FromParts(y, mo, d, h, mi, s);
}

// Local time follows a fixed offset for the length of a test.
class FixedLocalOffset {
 public:
  explicit FixedLocalOffset(int minutes) { SetLocalOffsetOverride(minutes); }
  ~FixedLocalOffset() { SetLocalOffsetOverride(std::nullopt); }
};

TEST(DateTime, PartsMustNameARealMoment) {
  struct Case {
    int y, mo, d, h, mi, s;
    bool valid;
  };
  const Case cases[] = {
      {2024, 2, 29, 0, 0, 0, true},  {2000, 2, 29, 0, 0, 0, true},  {2023, 2, 29, 0, 0, 0, false},
      {1900, 2, 29, 0, 0, 0, false}, {2027, 4, 31, 0, 0, 0, false}, {2027, 12, 31, 23, 59, 59, true},
      {1, 1, 1, 0, 0, 0, true},      {0, 12, 31, 0, 0, 0, false},   {10000, 1, 1, 0, 0, 0, false},
      {2027, 0, 1, 0, 0, 0, false},  {2027, 13, 1, 0, 0, 0, false}, {2027, 1, 0, 0, 0, 0, false},
      {2027, 1, 1, 24, 0, 0, false}, {2027, 1, 1, 0, 60, 0, false}, {2027, 1, 1, 0, 0, 60, false},
      {2027, -1, 1, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":"
                                    << c.s);
    EXPECT_EQ(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value(), c.valid);
  }
}

TEST(DateTime, FieldsTicksAndUnixTime) {
  DateTime t = Utc(2027, 3, 1, 9, 5, 7).AddMilliseconds(250);
  EXPECT_EQ(t.Ticks(), 639394884000000000 + (5 * 60 + 7) * TimeSpan::kTicksPerSecond + 2'500'000);
  EXPECT_EQ(t.Year(), 2027);
  EXPECT_EQ(t.Month(), 3);
  EXPECT_EQ(t.Day(), 1);
  EXPECT_EQ(t.Hour(), 9);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 7);
  EXPECT_EQ(t.Millisecond(), 250);
  EXPECT_EQ(t.DayOfWeek(), Weekday::Monday);
  EXPECT_EQ(t.DayOfYear(), 60);
  EXPECT_EQ(Utc(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime().DayOfWeek(), Weekday::Monday);
  EXPECT_EQ(t.Date(), Utc(2027, 3, 1));
  EXPECT_EQ(t.TimeOfDay(), TimeSpan::FromHours(9) + TimeSpan::FromSeconds(307.25));

  EXPECT_EQ(Utc(2027, 3, 1, 9).ToUnixMilliseconds(), 1803891600000);
  EXPECT_EQ(DateTime::FromUnixMilliseconds(1803891600000), Utc(2027, 3, 1, 9));
  EXPECT_EQ(DateTime::FromUnixMilliseconds(1803891600000).Kind(), DateKind::Utc);
  DateTime before = DateTime::FromUnixMilliseconds(-1);
  EXPECT_EQ(before.ToIsoString(), "1969-12-31T23:59:59.9990000Z");
  EXPECT_EQ(before.ToUnixMilliseconds(), -1);
  EXPECT_EQ(before.AddTicks(1).ToUnixSeconds(), -1);
}

TEST(DateTime, ArithmeticAcrossMonthsAndAtTheEnds) {
  EXPECT_EQ(Utc(2024, 2, 28).AddDays(1), Utc(2024, 2, 29));
  EXPECT_EQ(Utc(2023, 2, 28).AddDays(1), Utc(2023, 3, 1));
  EXPECT_EQ(Utc(2027, 1, 1).AddHours(-1), Utc(2026, 12, 31, 23));
  EXPECT_EQ(Utc(2027, 1, 1).AddSeconds(90).Minute(), 1);
  EXPECT_EQ(Utc(2027, 1, 1).AddDays(0.5).Hour(), 12);
  EXPECT_EQ(DateTime().AddDays(-1).Ticks(), 0);
  EXPECT_EQ(Utc(9999, 12, 31).AddDays(5).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(Utc(2027, 1, 1).AddDays(1e300).Ticks(), DateTime::kMaxTicks);

  TimeSpan span = Utc(2027, 3, 2, 18) - Utc(2027, 3, 1, 6);
  EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ((-span).Days(), -1);
  EXPECT_EQ(DaysBetween(Utc(2027, 3, 1, 23, 59), Utc(2027, 3, 2, 0, 1)), 1);
  EXPECT_EQ(DaysBetween(Utc(2024, 2, 1), Utc(2024, 3, 1)), 29);
  EXPECT_EQ(DaysBetween(Utc(2027, 3, 2), Utc(2027, 3, 1, 12)), -1);
}

TEST(DateTime, DayKeysInUtcPlus9) {
  struct Case {
    DateTime utc;
    const char* key;
  };
  const Case cases[] = {
      {Utc(2027, 2, 28, 14, 59, 59), "20270228"},  {Utc(2027, 2, 28, 15, 0, 0), "20270301"},
      {Utc(2024, 2, 28, 15, 0, 0), "20240229"},    {Utc(2026, 12, 31, 15, 0, 0), "20270101"},
      {Utc(2026, 12, 31, 14, 59, 59), "20261231"}, {Utc(5, 1, 1), "00050101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ToUtcPlus9(c.utc).DayKey(), c.key);
    EXPECT_EQ(DateTime::ParseDayKey(c.key), ToUtcPlus9(c.utc).Date());
  }
  EXPECT_EQ(ToUtcPlus9(Utc(2027, 3, 1)).Kind(), DateKind::Unspecified);
}

TEST(DateTime, ParseDayKeyIsStrict) {
  for (const char* bad : {"20230229", "20241301", "20240100", "00000101", "2024022", "202402290", "2024-2-9",
                          "+2024022", " 20240229", "2024022a", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DateTime::ParseDayKey(bad));
  }
  EXPECT_TRUE(DateTime::ParseDayKey("20240229"));
}

TEST(DateTime, IsoTextRoundTrips) {
  DateTime t = Utc(2027, 3, 1, 9).AddTicks(1234567);
  EXPECT_EQ(Utc(2027, 3, 1, 9).ToIsoString(), "2027-03-01T09:00:00.0000000Z");
  EXPECT_EQ(t.ToIsoString(), "2027-03-01T09:00:00.1234567Z");
  auto back = DateTime::ParseIso(t.ToIsoString());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Ticks(), t.Ticks());
  EXPECT_EQ(back->Kind(), DateKind::Utc);

  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  };
  const Case cases[] = {
      {"2027-03-01T09:00", Utc(2027, 3, 1, 9).WithKind(DateKind::Unspecified)},
      {"2027-03-01", Utc(2027, 3, 1).WithKind(DateKind::Unspecified)},
      {"2027-03-01 09:00:05.5Z", Utc(2027, 3, 1, 9, 0, 5).AddMilliseconds(500)},
      {"2027-03-01T18:00:00+09:00", Utc(2027, 3, 1, 9)},
      {"2027-03-01T00:30:00-01:00", Utc(2027, 3, 1, 1, 30)},
      {"2027-3-01", std::nullopt},
      {"2027-03-01T09", std::nullopt},
      {"2027-03-01T09:00:00.", std::nullopt},
      {"2027-03-01T09:00:00.12345678Z", std::nullopt},
      {"2027-02-30", std::nullopt},
      {"2027-03-01T25:00", std::nullopt},
      {"2027-03-01T09:00Zjunk", std::nullopt},
      {"2027-03-01T09:00+9", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = DateTime::ParseIso(c.text);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->Ticks(), c.expected->Ticks());
    EXPECT_EQ(parsed->Kind(), c.expected->Kind());
  }
}

TEST(DateTime, LocalTimeFollowsTheZone) {
  FixedLocalOffset seoul(kUtcPlus9Minutes);
  DateTime midnight = Utc(2027, 3, 1);
  DateTime local = midnight.ToLocal();
  EXPECT_EQ(local.Kind(), DateKind::Local);
  EXPECT_EQ(local.Hour(), 9);
  EXPECT_EQ(local.ToIsoString(), "2027-03-01T09:00:00.0000000+09:00");
  EXPECT_EQ(local.ToUtc().Ticks(), midnight.Ticks());
  EXPECT_EQ(local.ToUnixMilliseconds(), midnight.ToUnixMilliseconds());
  EXPECT_EQ(*DateTime::ParseIso(local.ToIsoString()), midnight);
  // Unspecified reads as UTC going local, and as local going to UTC.
  DateTime unspecified = midnight.WithKind(DateKind::Unspecified);
  EXPECT_EQ(unspecified.ToLocal().Hour(), 9);
  EXPECT_EQ(unspecified.ToUtc().Hour(), 15);
  EXPECT_EQ(local.ToOffset(0), midnight);

  FixedLocalOffset west(-150);
  EXPECT_EQ(midnight.ToLocal().ToIsoString(), "2027-02-28T21:30:00.0000000-02:30");
}

TEST(WallClock, SettableReadsNeverRepeatAndCanMove) {
  SettableWallClock clock(Utc(2027, 3, 1, 9));
  int64_t first = clock.UtcNowTicks();
  EXPECT_EQ(first, Utc(2027, 3, 1, 9).Ticks());
  EXPECT_EQ(clock.UtcNowTicks(), first + 1);
  EXPECT_EQ(clock.UtcNow().Ticks(), first + 2);

  clock.Advance(TimeSpan::FromHours(25));
  EXPECT_EQ(clock.UtcNow(), Utc(2027, 3, 2, 10));
  clock.Set(Utc(2027, 1, 1));
  EXPECT_EQ(clock.UtcNow(), Utc(2027, 1, 1));
  clock.Advance(TimeSpan::FromHours(-1));
  EXPECT_EQ(clock.UtcNow(), Utc(2026, 12, 31, 23));

  {
    FixedLocalOffset seoul(kUtcPlus9Minutes);
    clock.Set(Utc(2027, 3, 1, 18).WithKind(DateKind::Local));
    EXPECT_EQ(clock.UtcNow(), Utc(2027, 3, 1, 9));
    EXPECT_EQ(clock.Now().Hour(), 18);
  }

  WallClock& system = GameWallClock();
  SetGameWallClock(&clock);
  EXPECT_EQ(&GameWallClock(), &clock);
  SetGameWallClock(nullptr);
  EXPECT_EQ(&GameWallClock(), &system);
  int64_t a = system.UtcNowTicks(), b = system.UtcNowTicks();
  EXPECT_LT(a, b);
  EXPECT_GT(system.UtcNow().Year(), 2020);
}

}  // namespace
}  // namespace keg
