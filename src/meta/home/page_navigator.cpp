/*
 * Slides full-screen pages in and out and tracks the current one. The navigator hides the leaving
 * page, records the next and shows it; each page runs its own coroutine, so both move at the same
 * time. Each arrival at home also starts a delayed request for the limited offer.
 */
#include "meta/home/page_navigator.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/run_hooks.h"

namespace keg {

void SlidePage::Awake() {
  if (!rect) rect = object().GetComponent<RectTransform>();
  if (!canvasGroup) canvasGroup = object().GetComponent<CanvasGroup>();
}

float SlidePage::Eased(float t) const {
  // The clamp keeps a curve that overshoots from carrying the page past either end.
  return std::clamp(curve ? curve(t) : EaseInOut(t), 0.0f, 1.0f);
}

void SlidePage::Show() {
  // Two slides running together would both write the position, so the earlier one is stopped where
  // it stands.
  if (_co.running()) StopRoutine(_co);
  _co = StartRoutine(CoSlide(true));
}

void SlidePage::Hide() {
  if (_co.running()) StopRoutine(_co);
  _co = StartRoutine(CoSlide(false));
}

// Sets the same end state a finished slide-in leaves: opaque, taking input and at toY.
void SlidePage::Place() {
  if (_co.running()) StopRoutine(_co);
  if (CanvasGroup* group = canvasGroup.get()) {
    group->blocksRaycasts = true;
    group->interactable = true;
    group->alpha = 1;
  }
  if (RectTransform* rt = rect.get()) rt->SetAnchoredPosition({0, toY});
}

Routine SlidePage::CoSlide(bool in) {
  CanvasGroup* group = canvasGroup.get();
  if (group) {
    // Input changes before the motion starts, so a leaving page stops taking taps while it is
    // still visible.
    group->blocksRaycasts = in;
    group->interactable = in;
    if (in) group->alpha = 1;
  }
  RectTransform* rt = rect.get();
  if (!rt) co_return;
  // Showing starts from fromY, but hiding starts from the present position: a page caught at -300
  // leaves from there without a jump.
  const Vec2 start = in ? Vec2{0, fromY} : rt->anchoredPosition();
  const Vec2 end{0, in ? toY : fromY};
  rt->SetAnchoredPosition(start);
  co_await Tween(duration, Clock::Real, [this, start, end](float t) {
    // The rectangle is checked on each step because it may be destroyed during the slide.
    if (rect) rect->SetAnchoredPosition(start + (end - start) * Eased(t));
  });
  if (!in && canvasGroup) canvasGroup->alpha = 0;
}

void PageNavigator::Start() {
  // Sliding the opening page in would carry every button away from a finger already on its way.
  SlidePage* first = home.get();
  if (!first || first == _current.get()) return;
  if (SlidePage* leaving = _current.get()) leaving->Hide();
  _current = first;
  first->Place();
  ScheduleLimitedPackageOfferOnHome();
}

void PageNavigator::Show(SlidePage* next) {
  // Choosing the page already current does nothing, so it neither replays the slide nor asks for
  // the offer again.
  if (!next || next == _current.get()) return;
  if (SlidePage* leaving = _current.get()) leaving->Hide();
  _current = next;
  next->Show();
  if (next == home.get()) ScheduleLimitedPackageOfferOnHome();
}

void PageNavigator::ScheduleLimitedPackageOfferOnHome() {
  // Going home, away and home again quickly leaves one pending request, timed from the last
  // arrival.
  if (_pendingLimitedOfferCo.running()) StopRoutine(_pendingLimitedOfferCo);
  // The wait equals home's slide duration; with no home page it is 0 and the request goes out on
  // the next frame.
  _pendingLimitedOfferCo = StartRoutine(CoOpenLimitedOffer(home ? home->duration : 0));
}

Routine PageNavigator::CoOpenLimitedOffer(float wait) {
  if (wait > 0)
    co_await RealSeconds(wait);
  else
    co_await NextFrame();
  if (const auto& open = RunServices().openQueuedLimitedPackageOffer) open();
}

}  // namespace keg
