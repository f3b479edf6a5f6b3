// A card that the pointer picks up and carries; let go over its slot it settles there, anywhere
// else it slides back home.
#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class RectTransform;

class DragCard : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> slot;
  UiEvent<> onPickedUp;
  UiEvent<bool> onDropped;  // true when it landed in the slot

  bool inSlot() const { return _inSlot; }

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 protected:
  void Awake() override;

 private:
  Routine CoSettle(Vec2 to);
  RectTransform& rect() const;

  Vec2 _home{0, 0};
  Vec2 _grab{0, 0};  // from the card's centre to the pointer, in layout units
  bool _inSlot = false;
  RoutineHandle _settle;
};

}  // namespace keg
