/*
 * Turns queued input into calls on the handler components of scene objects. Feed just queues; the
 * system registered for the Input stage runs Process, which handles the events in order, and then
 * HoldWorld, which reports world presses still held. What a pointer has pressed is kept in
 * _pointers between events: PointerDown records the targets, PointerMove may turn the press into a
 * drag, and PointerUp delivers the click or drop and clears them. Colliders and UI are served
 * separately, and uiEnabled switches off only the UI's pointer handling.
 */
#include "engine/widgets/event_system.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

EventSystem* s_current = nullptr;

// The object at or above `from` with a live component that implements H.
template <class H>
SceneObject* HandlerObject(SceneObject* from) {
  // The nearest match wins, starting with the object itself, so a press on a label inside a button
  // finds the button.
  for (SceneObject* o = from; o; o = o->parent())
    for (Component* c : o->components())
      if (c->isActiveAndEnabled() && ComponentAs<H>(c)) return o;
  return nullptr;
}

// Where an object of a canvas stands, in layout units.
std::optional<Vec2> LayoutPlace(const SceneObject& object) {
  const auto* rect = object.GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas) return std::nullopt;
  return canvas->WorldToLayout(Vec2(object.position()));
}

// Tells every live H on the object; a throwing handler is logged like a hook and the rest still hear.
template <class H, class F>
bool Send(World& world, SceneObject* target, const char* hook, F&& call) {
  if (!target) return false;
  auto components = target->components();  // a handler may add or remove components
  bool any = false;
  for (Component* c : components) {
    auto* handler = ComponentAs<H>(c);
    // Checked right before the call, since an earlier handler in this loop may have disabled the
    // component.
    if (!handler || !c->isActiveAndEnabled()) continue;
    world.Guard(c, hook, [&] { call(*handler); });
    any = true;
  }
  return any;
}

bool Contains(const std::vector<Ref<SceneObject>>& list, SceneObject* object) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == object; });
}

}  // namespace

EventSystem::EventSystem(World& world, Camera& camera) : _world(world), _camera(camera) {
  // The newest system is the current one; the destructor puts the previous one back if this is
  // still current.
  _previous = s_current;
  s_current = this;
  Canvas::SetScreen(camera);
  _systemId = world.AddSystem(World::Stage::Input, [this] {
    Process();
    HoldWorld();
  });
}

EventSystem::~EventSystem() {
  // The registered lambda holds this, so it must not outlive the object.
  _world.RemoveSystem(_systemId);
  if (s_current == this) s_current = _previous;
}

EventSystem* EventSystem::Current() {
  return s_current;
}

void EventSystem::Feed(const InputEvent& event) {
  _queue.push_back(event);
}

void EventSystem::Process() {
  Canvas::SetScreen(_camera);
  while (!_queue.empty()) {
    // Taken off the queue before handling, so an event that a handler feeds is appended and
    // handled in this same run.
    InputEvent event = std::move(_queue.front());
    _queue.pop_front();
    Handle(event);
  }
}

void EventSystem::Handle(const InputEvent& event) {
  Vec2 layout = _camera.ScreenToLayout(event.position);
  switch (event.type) {
    case InputEventType::PointerDown:
      PointerDown(event.pointerId, event.button, layout);
      break;
    case InputEventType::PointerMove:
      PointerMove(event.pointerId, layout);
      break;
    case InputEventType::PointerUp:
      PointerUp(event.pointerId, event.button, layout);
      break;
    case InputEventType::Wheel:
      // A wheel event carries its scroll amount in position, so the raw value is passed instead of
      // the layout point.
      Wheel(event.position);
      break;
    case InputEventType::Text:
    case InputEventType::Composition:
    case InputEventType::KeyDown:
      TextEvent(event);
      break;
    case InputEventType::Resize:
      // The camera is resized at once, not at the end of the queue, so that the events behind this
      // one are converted with the new size.
      _camera.SetScreenSize(event.size.x, event.size.y);
      Canvas::SetScreen(_camera);
      break;
    case InputEventType::Focus:
      _world.SetFocus(event.focused);
      break;
    case InputEventType::Quit:
      _world.Quit();
      break;
    case InputEventType::LowMemory:
      _world.lowMemory.Emit();
      break;
    case InputEventType::KeyUp:
      break;
  }
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 layout) const {
  return UiRaycastAll(_world, layout);
}

std::vector<RaycastHit> UiRaycastAll(World& world, Vec2 layout) {
  // Pending layouts are settled first, so the rectangles tested are the ones that will be drawn.
  LayoutRebuilder::RebuildPending();
  struct Entry {
    Graphic* graphic;
    int order;
    int index;
  };
  std::vector<Entry> entries;
  int index = 0;
  world.ForEachObject(
      [&](SceneObject& o) {
        for (Component* c : o.components()) {
          auto* g = ComponentAs<Graphic>(c);
          if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
          Canvas* canvas = g->canvas();
          if (!canvas) continue;
          // index counts graphics in hierarchy order, which is the order of drawing within a
          // canvas.
          entries.push_back({g, canvas->sortOrder, index++});
        }
      },
      false);
  // Front first: the canvas drawn last, and within it the graphic drawn last.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // With A and B at sort order 0 and then C at 5, the result is C, B, A.
    if (a.order != b.order) return a.order > b.order;
    return a.index > b.index;
  });
  std::vector<RaycastHit> hits;
  for (const Entry& e : entries) {
    // A group that does not block raycasts takes its graphics out of the list, so what lies behind
    // them moves up.
    if (!GroupStateOf(e.graphic->object()).blocksRaycasts) continue;
    if (!e.graphic->HitsLayoutPoint(layout)) continue;
    // The last field is the hit's place in the list, 0 for the front one.
    hits.push_back({e.graphic, &e.graphic->object(), e.order, int(hits.size())});
  }
  return hits;
}

SceneObject* EventSystem::RaycastTop(Vec2 layout) const {
  auto hits = RaycastAll(layout);
  return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::SetSelected(SceneObject* object) {
  if (_selected.get() == object) return;
  SceneObject* old = _selected.get();
  // Changed before either handler is told, so both OnDeselect and OnSelect already see the new
  // selection.
  _selected = object;
  Send<ISelectHandler>(_world, old, "OnDeselect", [](ISelectHandler& h) { h.OnDeselect(); });
  Send<ISelectHandler>(_world, object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::RequestTextInput(bool wanted, Rect where) {
  _textInput = wanted;
  if (textInputRequested) textInputRequested(wanted, where);
}

bool EventSystem::IsPointerDown(int pointerId) const {
  // The queries use find rather than [], so asking about an unknown pointer does not create one.
  // It reads as not down, at (0, 0), with press frame -1.
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.down;
}

Vec2 EventSystem::PointerPosition(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? Vec2(0) : it->second.position;
}

int64_t EventSystem::PressFrame(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? -1 : it->second.pressFrame;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.hovered;
}

Collider* EventSystem::worldCapture(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : it->second.worldPress.get();
}

PointerEvent EventSystem::MakeEvent(const Pointer& p, int id) const {
  PointerEvent e;
  e.pointerId = id;
  e.button = p.button;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.pressCamera = &_camera;
  e.hovered = p.hovered;
  e.pressed = p.pressed;
  // Handlers see the drag target once the drag has really begun, not while it is just a candidate.
  e.dragged = p.dragging ? p.dragTarget : Ref<SceneObject>();
  e.dragging = p.dragging;
  e.clickCount = p.clickCount;
  return e;
}

WorldPointer EventSystem::MakeWorldPointer(const Pointer& p, int id) const {
  WorldPointer w;
  w.pointerId = id;
  w.button = p.button;
  w.layoutPosition = p.position;
  // Worked out again from the layout point through the camera as it is now, so a still finger over
  // a moving camera reports a moving world position. pressPosition stays where the press landed.
  w.position = _camera.LayoutToWorld(p.position);
  w.pressPosition = p.worldPressPosition;
  w.collider = p.worldPress.get();
  return w;
}

// Compares the chain from the hit object up to its root with the chain of the last call. Moving
// from one button to its neighbour in a panel sends an exit to the first and an enter to the
// second, and nothing to the panel, which is in both chains. A null hit leaves everything.
void EventSystem::UpdateHover(Pointer& p, int id, SceneObject* hit) {
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = hit; o; o = o->parent()) chain.emplace_back(o);
  p.hovered = hit;
  PointerEvent e = MakeEvent(p, id);
  auto old = p.entered;
  // Stored before any handler runs; the copy in old is what the exits are worked out from.
  p.entered = chain;
  for (const auto& r : old)
    if (r && !Contains(chain, r.get()))
      Send<IPointerExitHandler>(_world, r.get(), "OnPointerExit",
                                [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  // Enters run from the root inwards, while the exits above run from the innermost object
  // outwards.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (*it && !Contains(old, it->get()))
      Send<IPointerEnterHandler>(_world, it->get(), "OnPointerEnter",
                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::PointerDown(int id, int button, Vec2 layout) {
  Pointer& p = _pointers[id];
  p.down = true;
  p.button = button;
  p.position = p.pressPosition = layout;
  p.dragging = false;
  p.pressFrame = _world.clock().frameCount;

  // World presses are handled before the uiEnabled check, so colliders still respond while the UI
  // is switched off.
  if (PhysicsWorld::Current()) {
    Vec2 world = _camera.LayoutToWorld(layout);
    for (Collider* collider : PhysicsWorld::OverlapPoint(world, worldPointerMask)) {
      if (!collider->isActiveAndEnabled()) continue;
      p.worldPress = collider;
      p.worldPressPosition = world;
      WorldPointer w = MakeWorldPointer(p, id);
      Send<IWorldPointerHandler>(_world, &collider->object(), "OnWorldPointerDown",
                                 [&](IWorldPointerHandler& h) { h.OnWorldPointerDown(w); });
      // The first enabled collider in OverlapPoint's order takes the press, even if nothing on it
      // handles it; the others are not told.
      break;
    }
  }
  if (!uiEnabled) return;

  SceneObject* hit = RaycastTop(layout);
  UpdateHover(p, id, hit);
  SceneObject* downTarget = HandlerObject<IPointerDownHandler>(hit);
  SceneObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
  // An object that handles the press itself goes before one that handles clicks. The two may
  // differ, so the click target is kept apart.
  SceneObject* pressTarget = downTarget ? downTarget : clickTarget;
  // Pressing anything but the selected object takes the selection away (an input field loses focus).
  if (_selected && pressTarget != _selected.get()) ClearSelection();
  p.pressed = pressTarget;
  p.clickTarget = clickTarget;
  // Noted so that CarriedClickTarget can tell at release how far the target has moved.
  p.clickTargetPlace = clickTarget ? LayoutPlace(*clickTarget) : std::nullopt;
  p.eligibleForClick = true;
  // Often an ancestor of the pressed object, such as the list around a button.
  p.dragTarget = HandlerObject<IDragHandler>(hit);
  PointerEvent e = MakeEvent(p, id);
  Send<IPointerDownHandler>(_world, downTarget, "OnPointerDown",
                            [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  if (p.dragTarget)
    Send<IInitializePotentialDragHandler>(
        _world, p.dragTarget.get(), "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::PointerMove(int id, Vec2 layout) {
  Pointer& p = _pointers[id];
  // Must be taken before position is overwritten.
  Vec2 delta = layout - p.position;
  p.position = layout;
  if (!uiEnabled) return;
  // A finger that is not down is nowhere; the mouse hovers.
  if (!p.down && id != 0) return;
  UpdateHover(p, id, RaycastTop(layout));
  if (!p.down) return;

  // Measured from the press point, not from the last move, so a slow drift adds up to a drag.
  if (p.dragTarget && !p.dragging && glm::distance(layout, p.pressPosition) >= kDragThreshold) {
    // Set before MakeEvent, which fills in dragged and dragging from it.
    p.dragging = true;
    PointerEvent e = MakeEvent(p, id);
    Send<IBeginDragHandler>(_world, p.dragTarget.get(), "OnBeginDrag",
                            [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // Dragging something other than what was pressed ends the press: no click will follow.
    if (p.pressed != p.dragTarget) {
      // A button in a list is released here, as the list takes over. If the pressed object is
      // itself the drag target, it stays pressed and can still get a click, marked with endedDrag.
      Send<IPointerUpHandler>(_world, p.pressed.get(), "OnPointerUp",
                              [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      p.pressed.Reset();
      p.eligibleForClick = false;
    }
  }
  // Also runs for the move that started the drag, so OnBeginDrag is followed at once by an OnDrag
  // with that move's delta.
  if (p.dragging && p.dragTarget) {
    PointerEvent e = MakeEvent(p, id);
    e.delta = delta;
    Send<IDragHandler>(_world, p.dragTarget.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void EventSystem::PointerUp(int id, int button, Vec2 layout) {
  Pointer& p = _pointers[id];
  p.position = layout;
  p.button = button;
  p.down = false;
  // Goes to the collider that took the press, wherever the pointer is now.
  if (Collider* pressed = p.worldPress.get()) {
    WorldPointer w = MakeWorldPointer(p, id);
    Send<IWorldPointerHandler>(_world, &pressed->object(), "OnWorldPointerUp",
                               [&](IWorldPointerHandler& h) { h.OnWorldPointerUp(w); });
  }
  p.worldPress.Reset();

  if (uiEnabled) {
    SceneObject* hit = RaycastTop(layout);
    p.hovered = hit;
    PointerEvent e = MakeEvent(p, id);
    Send<IPointerUpHandler>(_world, p.pressed.get(), "OnPointerUp",
                            [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    SceneObject* clickHere = HandlerObject<IPointerClickHandler>(hit);
    // The release is not over the pressed target, so it counts as a click only if the target
    // itself moved away.
    if (clickHere != p.clickTarget.get()) clickHere = CarriedClickTarget(p, layout);
    if (p.eligibleForClick && p.pressed && p.clickTarget && clickHere == p.clickTarget.get()) {
      double now = _world.clock().unscaledTime;
      // A negative lastClickTime means no click yet. The distance allowed is twice the drag
      // threshold, because two taps seldom land on the same point.
      bool again = p.lastClickTime >= 0 && now - p.lastClickTime <= kDoubleTapSeconds &&
                   glm::distance(layout, p.lastClickPosition) < kDragThreshold * 2;
      // Keeps counting, so a third quick tap reports 3.
      p.clickCount = again ? p.clickCount + 1 : 1;
      p.lastClickTime = now;
      p.lastClickPosition = layout;
      // The event was built before the count changed, so it is brought up to date here.
      e.clickCount = p.clickCount;
      e.endedDrag = p.dragging;
      Send<IPointerClickHandler>(_world, clickHere, "OnPointerClick",
                                 [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (p.dragging) {
      // The drop comes before OnEndDrag, so the object under the pointer hears of it before the
      // dragged one is told that the drag is over.
      if (SceneObject* drop = HandlerObject<IDropHandler>(hit))
        Send<IDropHandler>(_world, drop, "OnDrop", [&](IDropHandler& h) { h.OnDrop(e); });
      Send<IEndDragHandler>(_world, p.dragTarget.get(), "OnEndDrag",
                            [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
  }
  // Cleared even when the UI is off, so a press made before it was switched off cannot become a
  // click later.
  p.pressed.Reset();
  p.clickTarget.Reset();
  p.clickTargetPlace.reset();
  p.dragTarget.Reset();
  p.dragging = false;
  p.eligibleForClick = false;
  // A lifted finger is over nothing, so its whole chain gets exits. Pointer 0, the mouse, goes on
  // hovering.
  if (id != 0 && uiEnabled) UpdateHover(p, id, nullptr);
}

// A tap in place on something that moved under the finger (a page sliding in) lands on what the
// finger pressed: the pressed point is carried along with it and tested where it is drawn now. A
// target that stood still gets nothing, so whatever has come over it since still wins.
SceneObject* EventSystem::CarriedClickTarget(const Pointer& p, Vec2 layout) const {
  SceneObject* target = p.clickTarget.get();
  if (!target || !p.clickTargetPlace || p.dragging ||
      glm::distance(layout, p.pressPosition) >= kDragThreshold)
    return nullptr;
  std::optional<Vec2> now = LayoutPlace(*target);
  if (!now || glm::distance(*now, *p.clickTargetPlace) < kDragThreshold) return nullptr;
  // Shifts the press point by the target's own movement: pressed at (600, 900) on a page that has
  // moved by (-200, 0), it tests (400, 900). The caller still checks that the result is the
  // original click target.
  return HandlerObject<IPointerClickHandler>(RaycastTop(p.pressPosition + (*now - *p.clickTargetPlace)));
}

void EventSystem::Wheel(Vec2 lines) {
  if (!uiEnabled) return;
  Pointer& p = _pointers[0];
  // Scrolls what lies under the mouse's last known position, or the nearest ancestor that can
  // scroll.
  SceneObject* target = HandlerObject<IScrollHandler>(RaycastTop(p.position));
  PointerEvent e = MakeEvent(p, 0);
  e.scrollDelta = lines;
  Send<IScrollHandler>(_world, target, "OnScroll", [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::TextEvent(const InputEvent& event) {
  // Goes to the selected object alone; its ancestors are not searched for a handler.
  bool handled = Send<ITextInputHandler>(_world, _selected.get(), "OnTextInput", [&](ITextInputHandler& h) {
    if (event.type == InputEventType::Text) h.OnTextInput(event.text);
    if (event.type == InputEventType::Composition) h.OnComposition(event.text);
    if (event.type == InputEventType::KeyDown) h.OnKey(event.key, event.modifiers);
  });
  // Keys that nobody took are passed on, so shortcuts can work without a selection. Unclaimed text
  // and compositions are dropped.
  if (!handled && event.type == InputEventType::KeyDown) unhandledKey.Emit(event.key, event.modifiers);
}

// Runs after the queue is drained, so a press gets its first hold in the frame it arrives, while
// one pressed and released within the same frame gets none.
void EventSystem::HoldWorld() {
  for (auto& [id, p] : _pointers) {
    Collider* pressed = p.worldPress.get();
    if (!p.down || !pressed) continue;
    WorldPointer w = MakeWorldPointer(p, id);
    Send<IWorldPointerHandler>(_world, &pressed->object(), "OnWorldPointerHold",
                               [&](IWorldPointerHandler& h) { h.OnWorldPointerHold(w); });
  }
}

}  // namespace keg
