/*
 * Reads the wall clock as an already completed task and turns a millisecond stamp into its day
 * key.
 */
#include "meta/quests/server_time.h"

#include "engine/core/clock.h"
#include "engine/core/date_time.h"

namespace keg {

Task<std::optional<int64_t>> QRVGetServerTime::GetServerTimeAsync() {
  return CompletedTask(std::optional<int64_t>(GameWallClock().UtcNow().ToUnixMilliseconds()));
}

std::string MakeCycleKeyFromServerMs(int64_t serverMs) {
  // From 15:00 UTC on, the key is the next date's.
  return ToUtcPlus9(DateTime::FromUnixMilliseconds(serverMs)).DayKey();
}

}  // namespace keg
