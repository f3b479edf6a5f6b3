// A world with an event system and one overlay canvas on a 1080 x 1920 screen, so that screen
// pixels and layout units are the same; boxes placed by their centre in layout units; taps and
// drags fed as the window would feed them.
#pragma once

#include <ostream>
#include <string>

#include "engine/scene/scene_fixture.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace keg

namespace keg::test {

// Writes "label.Down", "label.Click", "label.BeginDrag", ... for the events it implements.
class ClickProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
 public:
  ClickProbe(Trace& trace, std::string label) : trace(trace), label(std::move(label)) {}
  void OnPointerDown(PointerEvent&) override { trace.Add(label + ".Down"); }
  void OnPointerUp(PointerEvent&) override { trace.Add(label + ".Up"); }
  void OnPointerClick(PointerEvent& e) override {
    trace.Add(label + (e.endedDrag ? ".DragClick" : ".Click"));
  }
  Trace& trace;
  std::string label;
};

class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  DragProbe(Trace& trace, std::string label) : trace(trace), label(std::move(label)) {}
  void OnBeginDrag(PointerEvent&) override { trace.Add(label + ".BeginDrag"); }
  void OnDrag(PointerEvent& e) override {
    trace.Add(label + ".Drag");
    last = e.position;
    if (onDrag) onDrag(e);
  }
  void OnEndDrag(PointerEvent&) override { trace.Add(label + ".EndDrag"); }
  Trace& trace;
  std::string label;
  Vec2 last{0, 0};
  std::function<void(PointerEvent&)> onDrag;
};

class WidgetTest : public SceneTest {
 protected:
  WidgetTest() : camera(1080, 1920), events(world, camera) { canvas = &AddCanvas("Canvas"); }

  // A box with an Image, its centre at `center` from the parent's top left (layout units, y down).
  SceneObject* Box(std::string name, Vec2 center, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(std::move(name), parent ? parent : &canvas->object());
    auto& rt = o->AddComponent<RectTransform>();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition({center.x, -center.y});
    o->AddComponent<Image>();
    return o;
  }

  void Feed(InputEventType type, Vec2 at, int pointer = 0) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.pointerId = pointer;
    events.Feed(e);
  }
  void Down(Vec2 at, int pointer = 0) {
    Feed(InputEventType::PointerDown, at, pointer);
    Step();
  }
  void Move(Vec2 at, int pointer = 0) {
    Feed(InputEventType::PointerMove, at, pointer);
    Step();
  }
  void Up(Vec2 at, int pointer = 0) {
    Feed(InputEventType::PointerUp, at, pointer);
    Step();
  }
  void Tap(Vec2 at) {
    Down(at);
    Up(at);
  }
  // Press at `from`, move there in `steps` moves, release.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    Down(from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / float(steps)));
    Up(to);
  }

  Camera camera;
  EventSystem events;
  Canvas* canvas = nullptr;
};

}  // namespace keg::test
