#include "run/side_back_slide.h"

#include <algorithm>

#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr float kMinSlideSeconds = 0.01f;

}  // namespace

Routine SlideSideBacks(Ref<RectTransform> left, Ref<RectTransform> right, Vec2 leftTo, Vec2 rightTo,
                       float seconds) {
  if (!left || !right) co_return;
  const Vec2 leftFrom = left->anchoredPosition(), rightFrom = right->anchoredPosition();
  co_await Tween(std::max(seconds, kMinSlideSeconds), Clock::Real, [=](float t) {
    const float e = EaseOutCubic(t);
    if (left) left->SetAnchoredPosition(leftFrom + (leftTo - leftFrom) * e);
    if (right) right->SetAnchoredPosition(rightFrom + (rightTo - rightFrom) * e);
  });
}

}  // namespace keg
