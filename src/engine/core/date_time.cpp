/*
 * Does calendar arithmetic on one number, the 100-nanosecond ticks since 0001-01-01, plus a kind
 * that says how to read it. Dates come from splitting off whole days and passing them to
 * std::chrono; times of day come from remainders. Conversions between local time and UTC go
 * through LocalOffsetMinutes, which asks the system unless a process-wide override is set. Input
 * that is no valid date gives nullopt, while arithmetic past either end of the range stops at that
 * end.
 */
#include "engine/core/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/format.h"

namespace keg {
namespace {

constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
constexpr int64_t kDaysToUnixEpoch = DateTime::kUnixEpochTicks / kTicksPerDay;
constexpr int kMaxFractionDigits = 7;

std::optional<int> g_localOffsetOverride;

std::chrono::year_month_day CivilDate(int64_t ticks) {
  // Ticks count days from year 1 and sys_days from 1970, hence the subtraction.
  return std::chrono::year_month_day{
      std::chrono::sys_days{std::chrono::days{ticks / kTicksPerDay - kDaysToUnixEpoch}}};
}

TimeSpan Scaled(double amount, int64_t ticksPerUnit) {
  // FromSeconds(1.5) arrives here as 1.5 times 10,000,000 and becomes 15,000,000 ticks.
  double ticks = std::round(amount * static_cast<double>(ticksPerUnit));
  // Beyond any representable date anyway; keeps the cast defined.
  constexpr double kLimit = 9.2e18;
  // Negated on purpose: NaN fails every ordering comparison, so this form sends it to the lower
  // limit, where a plain "less than" would let it reach the cast.
  if (!(ticks > -kLimit)) ticks = -kLimit;
  if (ticks > kLimit) ticks = kLimit;
  return {static_cast<int64_t>(ticks)};
}

// Reads exactly `count` digits at `pos`, moving past them.
std::optional<int> Digits(std::string_view text, size_t& pos, size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t k = 0; k < count; ++k) {
    char c = text[pos + k];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Moved only once every digit was good, so a failed read leaves the position where it was.
  pos += count;
  return value;
}

// Steps past the character only on a match, which lets ParseIso use it to probe for optional
// parts.
bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) {
  return Scaled(days, kTicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
  return Scaled(hours, kTicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return Scaled(minutes, kTicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return Scaled(seconds, kTicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return Scaled(milliseconds, kTicksPerMillisecond);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
  // Catches what the plain ranges let through, such as 31 April, or 29 February outside a leap
  // year.
  if (!date.ok()) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  int64_t days = std::chrono::sys_days{date}.time_since_epoch().count() + kDaysToUnixEpoch;
  int64_t ticks = days * kTicksPerDay + hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
                  second * TimeSpan::kTicksPerSecond + millisecond * TimeSpan::kTicksPerMillisecond;
  return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  // Going through AddTicks clamps a moment outside the calendar. An argument of -1 gives
  // 1969-12-31T23:59:59.999.
  return DateTime(0, DateKind::Utc)
      .AddTicks(kUnixEpochTicks)
      .AddTicks(milliseconds * TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  return FromUnixMilliseconds(seconds * 1000);
}

int DateTime::Year() const {
  return static_cast<int>(CivilDate(_ticks).year());
}
int DateTime::Month() const {
  return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).month()));
}
int DateTime::Day() const {
  return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).day()));
}
int DateTime::Hour() const {
  return static_cast<int>(_ticks % kTicksPerDay / TimeSpan::kTicksPerHour);
}
int DateTime::Minute() const {
  // A day is a whole number of hours, so the days need not be removed first: 13:45:30 leaves 45
  // minutes 30 seconds past the hour, which gives 45.
  return static_cast<int>(_ticks % TimeSpan::kTicksPerHour / TimeSpan::kTicksPerMinute);
}
int DateTime::Second() const {
  return static_cast<int>(_ticks % TimeSpan::kTicksPerMinute / TimeSpan::kTicksPerSecond);
}
int DateTime::Millisecond() const {
  return static_cast<int>(_ticks % TimeSpan::kTicksPerSecond / TimeSpan::kTicksPerMillisecond);
}

int DateTime::DayOfYear() const {
  auto date = CivilDate(_ticks);
  std::chrono::sys_days newYear{date.year() / std::chrono::January / 1};
  // Counted from 1, so 1 January is day 1 and 31 December is 365 or 366.
  return static_cast<int>((std::chrono::sys_days{date} - newYear).count()) + 1;
}

Weekday DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<Weekday>((_ticks / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
  return DateTime(_ticks - _ticks % kTicksPerDay, _kind);
}

TimeSpan DateTime::TimeOfDay() const {
  return {_ticks % kTicksPerDay};
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Compares against the room that is left instead of adding first, since the sum itself could
  // overflow. The result is clamped silently, so adding and then subtracting the same span may not
  // return to the start.
  if (ticks > kMaxTicks - _ticks) return DateTime(kMaxTicks, _kind);
  if (ticks < -_ticks) return DateTime(0, _kind);
  return DateTime(_ticks + ticks, _kind);
}

int64_t DateTime::ToUnixMilliseconds() const {
  // An Unspecified time is counted as it stands, as if it were UTC, although ToUtc reads one as
  // local.
  int64_t ticks = _kind == DateKind::Local ? ToUtc()._ticks : _ticks;
  int64_t sinceEpoch = ticks - kUnixEpochTicks;
  // Floor, so that a moment before 1970 does not round toward it.
  int64_t ms = sinceEpoch / TimeSpan::kTicksPerMillisecond;
  // One tick before 1970 divides to 0 with remainder -1, and so becomes -1 ms.
  if (sinceEpoch % TimeSpan::kTicksPerMillisecond < 0) --ms;
  return ms;
}

int64_t DateTime::ToUnixSeconds() const {
  int64_t ms = ToUnixMilliseconds();
  return ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
}

DateTime DateTime::ToUtc() const {
  if (_kind == DateKind::Utc) return *this;
  // The offset belongs to the UTC moment we are looking for: guess it from the local reading,
  // then check once, which settles every time except those a daylight-saving jump skips.
  DateTime guess =
      DateTime(_ticks, DateKind::Utc).AddMinutes(-LocalOffsetMinutes(DateTime(_ticks, DateKind::Utc)));
  // Starts again from the local reading; only the offset is refined. Suppose the offset goes from
  // 60 to 120 minutes at 01:00 UTC and the local time is 01:30 that day. The first lookup treats
  // 01:30 as UTC and finds 120, so the guess is 23:30 the day before; the offset there is 60,
  // which gives the right 00:30 UTC.
  DateTime utc = DateTime(_ticks, DateKind::Utc).AddMinutes(-LocalOffsetMinutes(guess));
  return utc;
}

DateTime DateTime::ToLocal() const {
  if (_kind == DateKind::Local) return *this;
  // An Unspecified time is taken as UTC here, the opposite of ToUtc, so passing one through both
  // calls need not give it back.
  DateTime utc(_ticks, DateKind::Utc);
  return utc.AddMinutes(LocalOffsetMinutes(utc)).WithKind(DateKind::Local);
}

DateTime DateTime::ToOffset(int offsetMinutes) const {
  DateTime utc = _kind == DateKind::Local ? ToUtc() : *this;
  // The result does not remember its offset. Calling ToUtc on it would apply the machine's local
  // offset instead.
  return utc.AddMinutes(offsetMinutes).WithKind(DateKind::Unspecified);
}

std::string DateTime::DayKey() const {
  // Fixed width with the year first, so keys sort as text in date order: 7 March 2024 is
  // "20240307".
  return Format("{0:D4}{1:D2}{2:D2}", Year(), Month(), Day());
}

std::optional<DateTime> DateTime::ParseDayKey(std::string_view key) {
  size_t pos = 0;
  // With exactly eight characters, the three reads below use up the whole key and nothing can
  // trail it.
  if (key.size() != 8) return std::nullopt;
  auto year = Digits(key, pos, 4);
  auto month = Digits(key, pos, 2);
  auto day = Digits(key, pos, 2);
  if (!year || !month || !day) return std::nullopt;
  return FromParts(*year, *month, *day, 0, 0, 0, 0, DateKind::Unspecified);
}

std::string DateTime::ToIsoString() const {
  // The fraction is the raw tick remainder padded to seven digits: 5 ms is 50,000 ticks and prints
  // as ".0050000".
  std::string text = Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}.{6:D7}", Year(), Month(), Day(),
                            Hour(), Minute(), Second(), _ticks % TimeSpan::kTicksPerSecond);
  if (_kind == DateKind::Utc) return text + "Z";
  if (_kind == DateKind::Unspecified) return text;
  int offset = LocalOffsetMinutes(ToUtc());
  // The sign is printed apart from the digits: -90 becomes "-01:30", while dividing the negative
  // number would put a minus into both parts.
  int magnitude = std::abs(offset);
  return text + Format("{0}{1:D2}:{2:D2}", offset < 0 ? "-" : "+", magnitude / 60, magnitude % 60);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  size_t pos = 0;
  auto year = Digits(text, pos, 4);
  if (!year || !Expect(text, pos, '-')) return std::nullopt;
  auto month = Digits(text, pos, 2);
  if (!month || !Expect(text, pos, '-')) return std::nullopt;
  auto day = Digits(text, pos, 2);
  if (!day) return std::nullopt;

  int hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;
  if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
    ++pos;
    auto h = Digits(text, pos, 2);
    if (!h || !Expect(text, pos, ':')) return std::nullopt;
    auto m = Digits(text, pos, 2);
    if (!m) return std::nullopt;
    hour = *h;
    minute = *m;
    // Seconds may be left out, and a fraction is accepted only after them.
    if (Expect(text, pos, ':')) {
      auto s = Digits(text, pos, 2);
      if (!s) return std::nullopt;
      second = *s;
      if (Expect(text, pos, '.')) {
        int digits = 0;
        // Stops after seven digits; an eighth stays unread and makes the end check below reject
        // the text.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < kMaxFractionDigits) {
          fraction = fraction * 10 + (text[pos++] - '0');
          ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".5" is read as 5 and grows to 5,000,000, half a
        // second.
        for (; digits < kMaxFractionDigits; ++digits) fraction *= 10;
      }
    }
  }

  DateKind kind = DateKind::Unspecified;
  int offsetMinutes = 0;
  if (Expect(text, pos, 'Z')) {
    kind = DateKind::Utc;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int sign = text[pos++] == '-' ? -1 : 1;
    auto h = Digits(text, pos, 2);
    if (!h || !Expect(text, pos, ':')) return std::nullopt;
    auto m = Digits(text, pos, 2);
    if (!m || *h > 14 || *m > 59) return std::nullopt;
    offsetMinutes = sign * (*h * 60 + *m);
    kind = DateKind::Utc;
  }
  // Anything left over, such as a trailing space, makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;

  auto moment = FromParts(*year, *month, *day, hour, minute, second, 0, kind);
  if (!moment) return std::nullopt;
  // The fraction is added here because FromParts takes nothing finer than milliseconds.
  // Subtracting the offset yields UTC: 2024-01-01T00:30+09:00 becomes 15:30 on 31 December 2023.
  return moment->AddTicks(fraction).AddMinutes(-offsetMinutes);
}

int64_t DaysBetween(DateTime from, DateTime to) {
  // Counts midnights crossed, not full 24-hour spans: 23:59 to 00:01 the next day is 1. It is
  // negative when the second date is earlier. Kinds are not converted, so pass two times of the
  // same kind.
  return (to.Date() - from.Date()).Days();
}

int LocalOffsetMinutes(DateTime utc) {
  if (g_localOffsetOverride) return *g_localOffsetOverride;
  std::time_t seconds = static_cast<std::time_t>(utc.ToUnixSeconds());
  std::tm local{};
  // A moment the system cannot convert is treated as having no offset.
  if (!localtime_r(&seconds, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

void SetLocalOffsetOverride(std::optional<int> minutes) {
  // Passing nullopt returns to the system's time zone.
  g_localOffsetOverride = minutes;
}

}  // namespace keg
