/*
 * Walks the world's objects and lists readable labels and tappable things, each with its path, a
 * cut rectangle in layout units and a reference to the object. Both listings first run the queued
 * layout rebuilds, then filter each candidate and keep only what is left of it inside the screen;
 * for UI, SeenPart also applies the masks. UI targets and collider targets come from two separate
 * walks, so the UI ones stand first in the result. TopObjectAt and TapReaches do not use these
 * lists but raycast a single point, so a listed target can still be covered there by something in
 * front.
 */
#include "engine/widgets/inspect.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

namespace keg {
namespace {

// Rectangles that do not meet give a size of 0, not a negative one: x from 0 to 100 against 80 to
// 130 leaves x 80, width 20, while 0 to 50 against 80 to 130 leaves width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect ScreenRect() {
  return {0, 0, Camera::kLayoutWidth, Canvas::screen().layoutHeight()};
}

// The part of a layout rectangle that can be seen: inside the screen and the masks above.
std::optional<Rect> SeenPart(const Graphic* graphic, const SceneObject& object, Rect rect) {
  std::optional<Rect> clip = graphic ? graphic->clipRect() : std::nullopt;
  if (!graphic) {
    // Not a graphic itself: the masks above it still cut it.
    for (SceneObject* o = object.parent(); o; o = o->parent()) {
      auto* mask = o->GetComponent<Mask>();
      auto* rt = o->GetComponent<RectTransform>();
      // Nested masks narrow each other, so the result is the overlap of them all. A mask that is
      // disabled, or has no RectTransform, cuts nothing.
      if (mask && rt && mask->isActiveAndEnabled())
        clip = clip ? Intersect(*clip, rt->layoutRect()) : rt->layoutRect();
    }
  }
  Rect seen = Intersect(rect, ScreenRect());
  if (clip) seen = Intersect(seen, *clip);
  // A zero-height line of text still counts when its box is on screen.
  if (seen.width <= 0 && seen.height <= 0) return std::nullopt;
  // One side is 0 here. A box laid out as 300 by 0 passes, but a 300 by 40 box cut down to 300 by
  // 0 lies outside and is dropped.
  if (seen.width <= 0 || seen.height <= 0) {
    if (rect.width > 0 && rect.height > 0) return std::nullopt;
  }
  return seen;
}

// The first match wins, so the order decides for an object with several of these. On nullptr
// TapTargets falls back to "Pointer".
const char* KindOf(const SceneObject& o) {
  if (o.GetComponent<Button>()) return "Button";
  if (o.GetComponent<Toggle>()) return "Toggle";
  if (o.GetComponent<Slider>()) return "Slider";
  if (o.GetComponent<InputField>()) return "InputField";
  if (o.GetComponent<ScrollRect>()) return "ScrollRect";
  return nullptr;
}

bool HasPointerHandler(const SceneObject& o) {
  for (Component* c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    // Drag handlers count as well, so an object that can only be dragged is listed too.
    if (ComponentAs<IPointerDownHandler>(c) || ComponentAs<IPointerClickHandler>(c) ||
        ComponentAs<IDragHandler>(c) || ComponentAs<IBeginDragHandler>(c))
      return true;
  }
  return false;
}

bool HasWorldHandler(const SceneObject& o) {
  for (Component* c : o.components())
    if (c->isActiveAndEnabled() && ComponentAs<IWorldPointerHandler>(c)) return true;
  return false;
}

}  // namespace

std::vector<ShownText> VisibleTexts(World& world) {
  // SetText and the like only queue a rebuild; without this the rectangles could date from before
  // the change.
  LayoutRebuilder::RebuildPending();
  std::vector<ShownText> shown;
  world.ForEachObject(
      [&](SceneObject& o) {
        auto* label = o.GetComponent<Label>();
        if (!label || !label->isActiveAndEnabled() || !label->canvas()) return;
        std::string text = label->plainText();
        if (text.empty() || label->finalColor().a <= 0 || label->style.alpha <= 0) return;
        if (GroupStateOf(o).alpha <= 0) return;
        // Measured on the laid-out lines, not the label's own rectangle: a large box whose text is
        // cut away does not count as shown.
        auto seen = SeenPart(label, o, label->textLayoutRect());
        if (!seen) return;
        shown.push_back({std::move(text), o.path(), *seen, Ref<SceneObject>(o)});
      },
      false);
  return shown;
}

std::vector<TapTarget> TapTargets(World& world) {
  LayoutRebuilder::RebuildPending();
  std::vector<TapTarget> targets;
  world.ForEachObject(
      [&](SceneObject& o) {
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt || !rt->canvas() || !HasPointerHandler(o)) return;
        GroupState group = GroupStateOf(o);
        if (group.alpha <= 0 || !group.blocksRaycasts) return;
        auto seen = SeenPart(o.GetComponent<Graphic>(), o, rt->layoutRect());
        if (!seen) return;
        const char* kind = KindOf(o);
        // A control that cannot be used is still listed, with the flag false. A Selectable's own
        // answer replaces the group's.
        bool interactable = group.interactable;
        if (auto* s = o.GetComponent<Selectable>()) interactable = s->IsInteractable();
        targets.push_back({o.path(), *seen, Ref<SceneObject>(o), kind ? kind : "Pointer", interactable});
      },
      false);
  const Camera& camera = Canvas::screen();
  world.ForEachObject(
      [&](SceneObject& o) {
        auto* collider = o.GetComponent<Collider>();
        if (!collider || !collider->isActiveAndEnabled() || !HasWorldHandler(o)) return;
        Rect b = collider->bounds();
        Vec2 a = camera.WorldToLayout(b.min()), c = camera.WorldToLayout(b.max());
        // The corners can swap order on the way from world to layout, as y may run the other way,
        // so they are sorted again before a size is taken.
        Vec2 lo = glm::min(a, c), hi = glm::max(a, c);
        Rect seen = Intersect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, ScreenRect());
        if (seen.width <= 0 || seen.height <= 0) return;
        targets.push_back({o.path(), seen, Ref<SceneObject>(o), "World", true});
      },
      false);
  return targets;
}

SceneObject* TopObjectAt(World& world, Vec2 layout) {
  auto hits = UiRaycastAll(world, layout);
  return hits.empty() ? nullptr : hits.front().object;
}

bool TapReaches(World& world, const SceneObject& target, Vec2 layout) {
  SceneObject* top = TopObjectAt(world, layout);
  // A tap on a button usually meets its label first; the label lies below the button, so the
  // button counts as reached. With nothing at the point the answer is false.
  return top && top->IsChildOf(target);
}

}  // namespace keg
