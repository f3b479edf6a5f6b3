// What both run starts share: the loading cover, and the analytics services that must be up
// before a run is recorded.
#pragma once

#include <string_view>

#include "engine/scene/task.h"

namespace keg {

class CanvasGroup;

// Shows or hides the cover: its object, its alpha, and whether it blocks and takes taps.
void ShowLoadingCover(CanvasGroup* cover, bool on);
// Brings the analytics services up when they are not; false (and an error in the log) when that
// failed, and the start is then abandoned.
Task<bool> InitializeRunServices();
// Lets the events out and records the start.
void RecordRunStart(std::string_view eventName);

}  // namespace keg
