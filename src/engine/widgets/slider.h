// Slider: a value between minValue and maxValue, shown by a fill and a handle and set by pressing
// or dragging along it (left to right). A readOnly slider shows its value but ignores the pointer
// (a progress bar that looks like a slider).
//
// The fill and the handle are laid out by their anchors inside their parent, the track: the
// fill's right anchor and the handle's x anchors go to the normalised value.
#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool readOnly = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return _value; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(LerpF(minValue, maxValue, Clamp01(t))); }

  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnInitializePotentialDrag(PointerEvent& event) override;
  void CopyStateFrom(const Component& source) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  void FollowPointer(const PointerEvent& event);
  void UpdateVisuals();
  RectTransform* track() const;

  float _value = 0;
};

}  // namespace keg
