/*
 * Moves two rects to their targets in one shared tween, so that they start and finish together.
 */
#include "run/side_back_slide.h"

#include <algorithm>

#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr float kMinSlideSeconds = 0.01f;

// Eased out (cubic), and exactly on the target at the end.
Vec2 EaseTo(Vec2 from, Vec2 to, float t) {
  // Halfway from 100 to 300 gives 275, since the eased share is 0.875.
  return t >= 1 ? to : from + (to - from) * EaseOutCubic(t);
}

}  // namespace

Routine SlideSideBacks(Ref<RectTransform> left, Ref<RectTransform> right, Vec2 leftTo, Vec2 rightTo,
                       float seconds) {
  if (!left || !right) co_return;
  const Vec2 leftFrom = left->anchoredPosition(), rightFrom = right->anchoredPosition();
  co_await Tween(std::max(seconds, kMinSlideSeconds), Clock::Real, [=](float t) {
    // Tested at each step: if one is destroyed during the slide, the other still arrives.
    if (left) left->SetAnchoredPosition(EaseTo(leftFrom, leftTo, t));
    if (right) right->SetAnchoredPosition(EaseTo(rightFrom, rightTo, t));
  });
}

}  // namespace keg
