// The quest model's clock: UTC milliseconds since the Unix epoch. This build reads the device's
// wall clock, which always answers; a source that can fail would answer nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/task.h"

namespace keg {

struct QRVGetServerTime {
  static Task<std::optional<int64_t>> GetServerTimeAsync();
};

// The UTC+9 calendar date of a moment, "yyyyMMdd": the day a quest cycle belongs to.
std::string MakeCycleKeyFromServerMs(int64_t serverMs);

}  // namespace keg
