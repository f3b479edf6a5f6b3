/*
 * Runs a callback for a tap on the tutorial overlay, and cuts a hole in the overlay's graphic by
 * keeping a hit filter on it from Awake until OnDestroy.
 */
#include "run/tutorial/tutorial_overlay_input.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"

namespace keg {

void TutorialOverlayInputCatcher::OnPointerClick(PointerEvent& /*event*/) {
  if (onClick) onClick();
}

bool TutorialRaycastHole::IsRaycastLocationValid(Vec2 layoutPoint) const {
  RectTransform* rect = target.get();
  if (!rect) return true;
  const Vec2 local = rect->LayoutToLocal(layoutPoint);
  const Rect r = rect->rect();
  // Padding grows both sides: a target from x 0 to 100 with padding 12 takes x from -12 up to, but
  // not including, 112.
  const float left = r.x - padding.x, right = r.x + r.width + padding.x;
  const float bottom = r.y - padding.y, top = r.y + r.height + padding.y;
  const bool inHole = local.x >= left && local.x < right && local.y >= bottom && local.y < top;
  return !inHole;
}

void TutorialRaycastHole::Awake() {
  _graphic = Ref<Graphic>(object().GetComponent<Graphic>());
  Graphic* graphic = _graphic.get();
  if (!graphic) return;
  // The filter asks in the graphic's own units; the hole is tested in layout units.
  graphic->raycastFilter = [this, graphic](Vec2 local) {
    return IsRaycastLocationValid(graphic->rectTransform().LocalToLayout(local));
  };
}

void TutorialRaycastHole::OnDestroy() {
  // The filter captures this component, so it must not outlive it; the graphic may already be
  // gone.
  if (Graphic* graphic = _graphic.get()) graphic->raycastFilter = nullptr;
}

}  // namespace keg
