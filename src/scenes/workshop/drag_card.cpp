/*
 * Carries a card under the pointer, then eases it to a resting place. The begin event stores where
 * the card was gripped, each drag event places the card from that grip, and the end event picks
 * the slot or the home position and hands it to a settling routine. _settle keeps hold of that
 * routine so that a new pickup can stop it.
 */
#include "scenes/workshop/drag_card.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr float kLiftScale = 1.08f;
constexpr float kSettleSeconds = 0.18f;

}  // namespace

RectTransform& DragCard::rect() const {
  return *GetComponent<RectTransform>();
}

void DragCard::Awake() {
  _home = rect().anchoredPosition();
}

void DragCard::OnBeginDrag(PointerEvent& event) {
  // A card caught while still sliding would otherwise be moved by both the tween and the pointer.
  StopRoutine(_settle);
  _grab = event.pressPosition - rect().layoutRect().center();
  object().SetAsLastSibling();  // over everything it passes
  object().SetLocalScale(kLiftScale);
  onPickedUp.Invoke();
}

void DragCard::OnDrag(PointerEvent& event) {
  RectTransform& r = rect();
  Vec2 centre = r.layoutRect().center();
  Vec2 want = event.position - _grab;
  // Layout runs y down, anchored positions y up.
  r.SetAnchoredPosition(r.anchoredPosition() + Vec2(want.x - centre.x, centre.y - want.y));
}

void DragCard::OnEndDrag(PointerEvent& event) {
  RectTransform& r = rect();
  bool landed = slot && slot->layoutRect().Contains(event.position);
  Vec2 to = _home;
  if (landed) {
    // The slot's centre in the card's parent's terms: move by the gap between the two centres.
    Vec2 gap = slot->layoutRect().center() - r.layoutRect().center();
    to = r.anchoredPosition() + Vec2(gap.x, -gap.y);
  }
  // Set before onDropped fires, so listeners that ask inSlot() get the new answer although the
  // card is still moving.
  _inSlot = landed;
  _settle = StartRoutine(CoSettle(to));
  onDropped.Invoke(landed);
}

Routine DragCard::CoSettle(Vec2 to) {
  Vec2 from = rect().anchoredPosition();
  co_await Tween(kSettleSeconds, Clock::Real, [this, from, to](float t) {
    float k = EaseOutCubic(t);
    rect().SetAnchoredPosition(from + (to - from) * k);
    object().SetLocalScale(LerpF(kLiftScale, 1, k));
  });
}

}  // namespace keg
