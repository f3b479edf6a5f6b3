/*
 * Hands out strictly rising UTC ticks from the installed clock, or from the system clock when none
 * is installed.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace keg {
namespace {

WallClock* g_installed = nullptr;

}  // namespace

int64_t WallClock::UtcNowTicks() {
  int64_t ticks = ReadUtcTicks();
  // After an answer of 500, a source still at 500 or below yields 501.
  if (ticks <= _lastRead) ticks = _lastRead + 1;
  _lastRead = ticks;
  return ticks;
}

int64_t SystemWallClock::ReadUtcTicks() {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  return ticks + DateTime::kUnixEpochTicks;
}

SettableWallClock::SettableWallClock(DateTime time) {
  Set(time);
}

void SettableWallClock::Set(DateTime time) {
  _ticks = time.ToUtc().Ticks();
  ForgetLastRead();
}

void SettableWallClock::Advance(TimeSpan by) {
  _ticks = Current().Add(by).Ticks();
  // A forward step keeps the last read, so answers go on rising; a backward one must drop it.
  if (by.ticks < 0) ForgetLastRead();
}

WallClock& GameWallClock() {
  static SystemWallClock system;
  return g_installed ? *g_installed : system;
}

void SetGameWallClock(WallClock* clock) {
  g_installed = clock;
}

}  // namespace keg
