// The tutorial's full-screen tap overlay and the hole that lets one control through it.
//
// TutorialOverlayInputCatcher turns a click on the overlay into onClick and swallows presses and
// drags, so no control under the overlay hears them. Board units take the pointer outside the UI
// and are held back by TutorialController::IsBlockingWorldInput instead.
//
// TutorialRaycastHole sits on an overlay's graphic and makes it transparent to touches over its
// target's rectangle grown by `padding`, so the highlighted control under it stays usable.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"

namespace keg {

class Graphic;
class RectTransform;

class TutorialOverlayInputCatcher : public Component,
                                    public IPointerClickHandler,
                                    public IPointerDownHandler,
                                    public IBeginDragHandler,
                                    public IDragHandler,
                                    public IEndDragHandler {
 public:
  std::function<void()> onClick;

  void OnPointerClick(PointerEvent& event) override;
  void OnPointerDown(PointerEvent& /*event*/) override {}
  void OnBeginDrag(PointerEvent& /*event*/) override {}
  void OnDrag(PointerEvent& /*event*/) override {}
  void OnEndDrag(PointerEvent& /*event*/) override {}
};

class TutorialRaycastHole : public Component {
 public:
  Ref<RectTransform> target;
  Vec2 padding{12, 12};

  // True when the overlay takes a touch at this layout point: outside the hole, or no target.
  bool IsRaycastLocationValid(Vec2 layoutPoint) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Graphic> _graphic;
};

}  // namespace keg
