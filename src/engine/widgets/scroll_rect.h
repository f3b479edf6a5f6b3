// ScrollRect: a view onto content larger than itself, moved by dragging and by the wheel.
//
// The viewport (its own rectangle unless set) should hold a Mask so that the content is clipped
// to it; the content is a child of the viewport, usually sized by a layout and a fitter. Content
// never leaves the viewport's edges (it is clamped); let go while moving and it glides on, slowing
// by decelerationRate each second. A drag that starts on a button inside scrolls instead of
// tapping it.
#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // The share of its speed that a glide keeps after one second.
  float decelerationRate = 0.135f;
  // Layout units per wheel line.
  float scrollSensitivity = 60;
  // The content's position, after each change.
  UiEvent<Vec2> onValueChanged;

  Vec2 velocity() const { return _velocity; }
  void StopMovement() { _velocity = {0, 0}; }
  // 0 to 1 along each axis: x 0 shows the left end, y 1 shows the top.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  // Moves the content the least that brings the item (below the content) fully into view.
  void ScrollTo(RectTransform& item);

  void OnInitializePotentialDrag(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;

 protected:
  void LateUpdate() override;

 private:
  RectTransform& view();
  Rect ContentBounds();
  // How far the content must move to sit inside the viewport, were it moved by `delta`.
  Vec2 ClampOffset(Vec2 delta);
  void SetContentPosition(Vec2 position);

  bool _dragging = false;
  Vec2 _pointerStart{0, 0};
  Vec2 _contentStart{0, 0};
  Vec2 _velocity{0, 0};
  Vec2 _lastPosition{0, 0};
};

}  // namespace keg
