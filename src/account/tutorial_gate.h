// TutorialGateManager: whether the tutorial must still be shown on this device, kept in device
// storage under "tutorial_seen_v2" (1 = seen; anything else, or nothing, = not seen). The login
// routes by it, the tutorial marks itself seen when it ends, and the first-nickname screen asks it.
//
// The calls are tasks in form only: each has finished when it returns. A device store that
// refuses the write makes the task a failed one.
#pragma once

#include <string_view>

#include "engine/scene/task.h"

namespace keg {

class TutorialGateManager {
 public:
  static constexpr std::string_view CurrentTutorialSeenKey = "tutorial_seen_v2";

  static Task<bool> ShouldShowCurrentTutorialAsync();
  static Task<> MarkCurrentTutorialSeenAsync();
  // For tests and tools: shows the tutorial again on the next route.
  static Task<> ResetCurrentTutorialForTestAsync();
};

}  // namespace keg
