/*
 * Keeps one number in a range and mirrors it in the anchors of a fill and a handle. A press or
 * drag becomes a fraction of the track's width, then a value, and ends in Set(), which clamps,
 * rounds, redraws and tells the listeners. Copying writes _value directly, so no listener hears of
 * it and OnEnable() places the visuals.
 */
#include "engine/widgets/slider.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace keg {

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: 7.5 between 10 and 0 gives -2.5 /
  // -10 = 0.25.
  if (maxValue == minValue) return 0;
  return Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::Set(float value, bool notify) {
  // std::clamp needs its bounds in order, and minValue may be the larger.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers) value = std::round(value);
  // Compared after rounding, so a drag from 3.7 to 4.2 with wholeNumbers stays at 4 and calls no
  // listener.
  if (value == _value) return;
  _value = value;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value);
}

RectTransform* Slider::track() const {
  if (fillRect && fillRect->parentRect()) return fillRect->parentRect();
  if (handleRect && handleRect->parentRect()) return handleRect->parentRect();
  return GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.get())
    fill->SetAnchors({0, fill->anchorMin().y}, {t, fill->anchorMax().y});
  if (RectTransform* handle = handleRect.get())
    handle->SetAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
}

void Slider::FollowPointer(const PointerEvent& event) {
  RectTransform* t = track();
  if (!t) return;
  Rect r = t->rect();
  // A track without width has no fraction to give and would divide by zero.
  if (r.width <= 0) return;
  Vec2 local = t->LayoutToLocal(event.position);
  // With a left edge at -100 and a width of 200, a local x of 50 gives 150 / 200 = 0.75. Beyond
  // the ends the fraction is clamped.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEvent& event) {
  if (readOnly) return;
  Selectable::OnPointerDown(event);
  // The base class returns silently when it refuses a press, so its conditions are tested again
  // here.
  if (event.button == 0 && IsInteractable()) FollowPointer(event);
}

void Slider::OnDrag(PointerEvent& event) {
  if (readOnly || event.button != 0 || !IsInteractable()) return;
  FollowPointer(event);
}

void Slider::OnInitializePotentialDrag(PointerEvent&) {}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::CopyStateFrom(const Component& source) {
  Selectable::CopyStateFrom(source);
  auto& s = static_cast<const Slider&>(source);
  minValue = s.minValue;
  maxValue = s.maxValue;
  wholeNumbers = s.wholeNumbers;
  readOnly = s.readOnly;
  _value = s._value;
}

}  // namespace keg
