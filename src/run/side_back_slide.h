// The two side decorations of the run's screen slide out sideways for combat and back for the
// shop, eased out (cubic) on real time. Both run controllers start it as the combat state changes;
// a new slide replaces the running one.
//
//   _slide = StartRoutine(SlideSideBacks(left, right, leftTo, rightTo, seconds));
#pragma once

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class RectTransform;

// From where both stand now to the targets; a duration under 0.01 s counts as 0.01 s.
Routine SlideSideBacks(Ref<RectTransform> left, Ref<RectTransform> right, Vec2 leftTo, Vec2 rightTo,
                       float seconds);

}  // namespace keg
