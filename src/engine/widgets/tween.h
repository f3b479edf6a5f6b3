// Tween: one helper for every pop, slide, fade and float. A routine that calls fn(t) each frame
// with t going from 0 to 1 over the given seconds, ending on exactly 1.
//
//   Routine Toast::CoRise() {
//     co_await Tween(riseSeconds, Clock::Real, [this](float t) {
//       _rect->SetAnchoredY(_restY + riseHeight * EaseOutCubic(t));
//       _group->alpha = 1 - t;
//     });
//     _root->SetActive(false);
//   }
//
// Game time stands still while the game is paused (time scale 0); real time does not, for menus.
// The first call, with t = 0, comes at once; a duration of 0 or less calls fn(1) at once and ends.
#pragma once

#include <functional>

#include "engine/scene/routine.h"

namespace keg {

enum class Clock { Game, Real };

Routine Tween(float seconds, Clock clock, std::function<void(float)> fn);

// Easing curves on [0, 1] with f(0) = 0 and f(1) = 1.
float EaseOutCubic(float t);
float EaseOutQuart(float t);  // 1 - (1 - t)^4: a harder slam than the cubic
float EaseInCubic(float t);
float EaseInOut(float t);  // smooth start and end (cubic)
// Overshoots and settles back; never further than the given overshoot allows, and exact at 1.
float EaseOutBack(float t, float overshoot = 1.70158f);
// A curve through (0, 0), (t1, v1) and (1, 1), eased between its keys: two-key curves for pops.
float TwoKeyCurve(float t, float t1, float v1);

}  // namespace keg
