// WallClock: where the game reads the calendar time. The app uses the system clock; tests and
// playtest install a SettableWallClock (its --now and `clock HOURS` set and move it), so that
// daily resets and time-limited offers replay the same way.
//
//   DateTime now = GameWallClock().UtcNow();
//
// Reads of one clock never repeat: two reads within the same tick come back one tick apart, so
// timestamps taken in a row order the events that took them. Setting a clock back starts over
// from the new time.
#pragma once

#include <cstdint>

#include "engine/core/date_time.h"

namespace keg {

class WallClock {
 public:
  virtual ~WallClock() = default;

  int64_t UtcNowTicks();
  DateTime UtcNow() { return DateTime(UtcNowTicks(), DateKind::Utc); }
  DateTime Now() { return UtcNow().ToLocal(); }

 protected:
  virtual int64_t ReadUtcTicks() = 0;
  void ForgetLastRead() { _lastRead = -1; }

 private:
  int64_t _lastRead = -1;
};

class SystemWallClock final : public WallClock {
 protected:
  int64_t ReadUtcTicks() override;
};

// Stands still until it is set or moved.
class SettableWallClock final : public WallClock {
 public:
  explicit SettableWallClock(DateTime time);
  // A Local or Unspecified time is read as local time, as ToUtc does.
  void Set(DateTime time);
  void Advance(TimeSpan by);
  DateTime Current() const { return DateTime(_ticks, DateKind::Utc); }

 protected:
  int64_t ReadUtcTicks() override { return _ticks; }

 private:
  int64_t _ticks = 0;
};

// The clock the game reads; the system clock until another is installed.
WallClock& GameWallClock();
// The caller keeps the clock alive while it is installed; nullptr puts the system clock back.
void SetGameWallClock(WallClock* clock);

}  // namespace keg
