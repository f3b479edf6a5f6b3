// DateTime: a calendar time as 64-bit ticks of 100 ns since 0001-01-01 00:00, plus a kind that
// says which clock the ticks are on. TimeSpan: a signed length of time in the same ticks.
//
//   DateTime start = *DateTime::FromParts(2027, 3, 1, 9, 0, 0);   // UTC unless a kind is given
//   DateTime seoul = ToUtcPlus9(start);          // wall time in UTC+9, kind Unspecified
//   std::string key = seoul.DayKey();           // "20270301"
//   start.ToIsoString();                         // "2027-03-01T09:00:00.0000000Z"
//   double days = (later - start).TotalDays();
//
// Comparisons look at the ticks only, not the kind, like the runtime the rules were written for.
// Its other traps are kept on purpose: ToLocal reads an Unspecified value as UTC, ToUtc reads it
// as local time. Arithmetic clamps at the ends of years 1 and 9999 instead of failing.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keg {

struct TimeSpan {
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  int64_t ticks = 0;

  // Rounded to the nearest tick.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }
  // Whole days, cut toward zero: 1 day 23 hours is 1, minus that is -1.
  int64_t Days() const { return ticks / kTicksPerDay; }

  TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  TimeSpan operator-() const { return {-ticks}; }
  auto operator<=>(const TimeSpan&) const = default;
};

enum class DateKind : uint8_t { Unspecified, Utc, Local };
enum class Weekday : uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks, DateKind kind = DateKind::Unspecified)
      : _ticks(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), _kind(kind) {}

  // nullopt unless the parts name a real moment (month 1-12, day within it, hour 0-23, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateKind kind = DateKind::Utc);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);  // UTC
  static DateTime FromUnixSeconds(int64_t seconds);            // UTC

  int64_t Ticks() const { return _ticks; }
  DateKind Kind() const { return _kind; }
  DateTime WithKind(DateKind kind) const { return DateTime(_ticks, kind); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfYear() const;
  Weekday DayOfWeek() const;
  DateTime Date() const;  // the same day at midnight, same kind
  TimeSpan TimeOfDay() const;

  DateTime Add(TimeSpan span) const { return AddTicks(span.ticks); }
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
  DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
  DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
  DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
  DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }

  // The ticks read as UTC (a Local value is converted first).
  int64_t ToUnixMilliseconds() const;
  int64_t ToUnixSeconds() const;

  DateTime ToUtc() const;
  DateTime ToLocal() const;
  // The wall time at a fixed offset east of UTC, kind Unspecified.
  DateTime ToOffset(int offsetMinutes) const;

  // "yyyyMMdd" of this value's own calendar date.
  std::string DayKey() const;
  // Exactly eight digits naming a real date; midnight of it, kind Unspecified.
  static std::optional<DateTime> ParseDayKey(std::string_view key);

  // "2027-03-01T09:00:00.0000000Z" for UTC, "...+09:00" for Local, no suffix for Unspecified.
  std::string ToIsoString() const;
  // Reads that form back, and shorter ones: "2027-03-01", "2027-03-01T09:00", "...:05.5". A "Z"
  // gives UTC; an offset such as "+09:00" is applied and gives UTC; none gives Unspecified.
  static std::optional<DateTime> ParseIso(std::string_view text);

  TimeSpan operator-(DateTime o) const { return {_ticks - o._ticks}; }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return AddTicks(-span.ticks); }
  auto operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }
  bool operator==(const DateTime& o) const { return _ticks == o._ticks; }

 private:
  int64_t _ticks = 0;
  DateKind _kind = DateKind::Unspecified;
};

// The game's daily resets and day keys follow UTC+9, which keeps no daylight saving.
constexpr int kUtcPlus9Minutes = 9 * 60;
inline DateTime ToUtcPlus9(DateTime time) {
  return time.ToOffset(kUtcPlus9Minutes);
}

// Calendar days from one date to the other, ignoring the time of day: 23:59 to 00:01 is 1.
int64_t DaysBetween(DateTime from, DateTime to);

// The system zone's offset from UTC at a moment, in minutes; tests and playtest fix it instead.
int LocalOffsetMinutes(DateTime utc);
void SetLocalOffsetOverride(std::optional<int> minutes);

}  // namespace keg
