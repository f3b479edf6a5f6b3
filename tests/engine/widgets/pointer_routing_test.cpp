/*
 * Checks which object receives a press, click or drag, and what the inspection helpers say about
 * tap targets. Boxes overlap on canvases of known size, and probes write each event they receive
 * into the trace, so both the receiver and the order are compared. Pointer y grows downwards,
 * while anchored positions and world coordinates grow upwards, hence the flipped signs in several
 * tests. The last tests add physics colliders, which take presses next to the widgets, and window
 * events that go to the world.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/widgets/inspect.h"
#include "widget_fixture.h"

namespace keg::test {
namespace {

class PointerRoutingTest : public WidgetTest {};

TEST_F(PointerRoutingTest, PressAndClickBubbleToTheNearestParentWithAHandler) {
  SceneObject* card = Box("Card", {540, 960}, {400, 400});
  card->AddComponent<ClickProbe>(trace, "card");
  // A child box is placed from its parent's top left corner: the card starts at (340, 760), so the
  // icon is centred at (540, 960), under the tap.
  Box("Icon", {200, 200}, {100, 100}, card);  // no handler of its own

  Tap({540, 960});  // on the icon
  EXPECT_EQ(trace.str(), "card.Down card.Up card.Click");

  trace.Clear();
  Down({540, 960});
  Up({1000, 100});  // released elsewhere: no click
  // The card still gets its Up although the pointer left it, so a pressed look can be undone.
  EXPECT_EQ(trace.str(), "card.Down card.Up");
}

// A page sliding in under a finger: the tap lands on what the finger pressed, tested where it is
// drawn at the release, but not once something else has come over it, nor after the finger moved.
TEST_F(PointerRoutingTest, ATapInPlaceFollowsWhatMovedUnderTheFinger) {
  SceneObject* page = Box("Page", {540, 960}, {1080, 1920});
  SceneObject* button = Box("Button", {540, 900}, {300, 120}, page);
  button->AddComponent<ClickProbe>(trace, "button");
  SceneObject* below = Box("Below", {540, 1120}, {300, 120}, page);
  below->AddComponent<ClickProbe>(trace, "below");
  auto& slide = *page->GetComponent<RectTransform>();
  const Vec2 shown = slide.anchoredPosition();
  // Offsets are taken from the starting position, not added up, so slideBy(0) is always the
  // resting place. A negative value draws the page lower on the screen.
  const auto slideBy = [&](float up) { slide.SetAnchoredPosition(shown + Vec2(0, up)); };

  slideBy(-200);  // the button is drawn around y 1100
  Down({540, 1100});
  slideBy(0);  // now the one below stands under the finger
  // At rest the lower button covers y 1060 to 1180, so a fresh hit test would find it. The click
  // still goes to the button that was pressed.
  Up({540, 1100});
  EXPECT_EQ(trace.str(), "button.Down button.Up button.Click");

  trace.Clear();
  slideBy(-200);
  Down({540, 1100});
  slideBy(0);
  Up({540, 1160});  // the finger went off: a cancelled tap, as on a still page
  EXPECT_EQ(trace.str(), "button.Down button.Up");

  trace.Clear();
  slideBy(-200);
  Down({540, 1100});
  slideBy(0);
  // Drawn over y 840 to 960, where the button now stands, and not under the finger at 1100. Made
  // after the page, it lies in front of it.
  Box("Cover", {540, 900}, {300, 120});
  Up({540, 1100});
  EXPECT_EQ(trace.str(), "button.Down button.Up") << "covered where it is drawn now";
}

TEST_F(PointerRoutingTest, WhatIsDrawnInFrontTakesTheTap) {
  SceneObject* back = Box("Back", {400, 960}, {400, 400});
  back->AddComponent<ClickProbe>(trace, "back");
  SceneObject* cover = Box("Cover", {700, 960}, {400, 400});  // overlaps Back from x 500 to 600
  cover->GetComponent<Image>()->color = Color::Clear();       // invisible, yet it blocks

  Tap({550, 960});
  EXPECT_EQ(trace.str(), "");
  // The helper has to agree with the real tap, so it is asked about the same point before and
  // after the order changes.
  EXPECT_FALSE(TapReaches(world, *back, {550, 960}));
  Tap({300, 960});
  EXPECT_EQ(trace.str(), "back.Down back.Up back.Click");

  // Brought to the front by sibling order, Back takes the overlap.
  trace.Clear();
  back->SetAsLastSibling();
  Tap({550, 960});
  EXPECT_EQ(trace.str(), "back.Down back.Up back.Click");
  EXPECT_TRUE(TapReaches(world, *back, {550, 960}));
}

TEST_F(PointerRoutingTest, TapsPassThroughWhatDoesNotTakeRays) {
  SceneObject* back = Box("Back", {540, 960}, {400, 400});
  back->AddComponent<ClickProbe>(trace, "back");
  SceneObject* cover = Box("Cover", {540, 960}, {400, 400});
  auto* image = cover->GetComponent<Image>();

  // Each case pairs a change that lets rays through with its undoing. The first tap of the next
  // round also proves that the undoing worked.
  struct Case {
    const char* what;
    std::function<void()> set, reset;
  } cases[] = {
      {"raycastTarget off", [&] { image->raycastTarget = false; }, [&] { image->raycastTarget = true; }},
      {"group not blocking", [&] { cover->AddComponent<CanvasGroup>().blocksRaycasts = false; },
       [&] { world.DestroyImmediate(*cover->GetComponent<CanvasGroup>()); }},
      {"filter refuses", [&] { image->raycastFilter = [](Vec2) { return false; }; },
       [&] { image->raycastFilter = nullptr; }},
      {"image disabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }},
      {"object inactive", [&] { cover->SetActive(false); }, [&] { cover->SetActive(true); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    trace.Clear();
    Tap({540, 960});
    EXPECT_EQ(trace.str(), "") << "the cover blocks by default";
    c.set();
    Tap({540, 960});
    EXPECT_EQ(trace.str(), "back.Down back.Up back.Click");
    c.reset();
  }
}

TEST_F(PointerRoutingTest, ANonInteractableGroupStillBlocksButAParentGroupCanLetTapsThrough) {
  SceneObject* back = Box("Back", {540, 960}, {400, 400});
  back->AddComponent<ClickProbe>(trace, "back");
  SceneObject* panel = Box("Panel", {540, 960}, {600, 600});
  auto& group = panel->AddComponent<CanvasGroup>();
  Box("Child", {300, 300}, {200, 200}, panel);

  // The panel takes the tap and has nobody to hand it to: the object behind it is not a parent, so
  // the event does not bubble there.
  group.interactable = false;
  Tap({540, 960});
  EXPECT_EQ(trace.str(), "");

  // Nested: the child's own group cannot undo its parent's.
  group.blocksRaycasts = false;
  // The child lies centred under the tap, so it would block if its own setting could win.
  panel->FindChild("Child")->AddComponent<CanvasGroup>().blocksRaycasts = true;
  Tap({540, 960});
  EXPECT_EQ(trace.str(), "back.Down back.Up back.Click");
}

TEST_F(PointerRoutingTest, RaycastAllListsEveryHitFrontFirstAcrossCanvasesBySortOrder) {
  Canvas& top = AddCanvas("Popup", Canvas::Mode::Overlay, 5);
  Canvas& under = AddCanvas("Hud", Canvas::Mode::Overlay, -1);  // made later, drawn first
  Box("A", {540, 960}, {200, 200});
  Box("Frame", {540, 960}, {300, 300}, &top.object());
  Box("Hud", {540, 960}, {300, 300}, &under.object());
  Box("B", {540, 960}, {100, 100});

  std::vector<std::string> names;
  for (const RaycastHit& hit : events.RaycastAll({540, 960})) names.push_back(hit.object->name());
  // Sort order decides between canvases, and within one canvas the later sibling is in front, so B
  // precedes A. Creation order would have put Hud ahead.
  EXPECT_EQ(names, (std::vector<std::string>{"Frame", "B", "A", "Hud"}));
  EXPECT_EQ(events.RaycastAll({10, 10}).size(), 0u);
}

TEST_F(PointerRoutingTest, ADragGoesToTheNearestDragHandlerAndTakesThePressFromTheButtonInside) {
  SceneObject* list = Box("List", {540, 960}, {800, 800});
  list->AddComponent<DragProbe>(trace, "list");
  SceneObject* item = Box("Item", {400, 400}, {300, 100}, list);
  item->AddComponent<ClickProbe>(trace, "item");

  Drag({540, 960}, {540, 700});
  EXPECT_EQ(trace.str(),
            "item.Down list.BeginDrag item.Up list.Drag list.Drag list.Drag list.Drag list.EndDrag");

  // A small wobble stays a tap.
  trace.Clear();
  // The offset of 6 and 4 is about 7 units long, too short to start a drag.
  Drag({540, 960}, {546, 964}, 2);
  EXPECT_EQ(trace.str(), "item.Down item.Up item.Click");
}

TEST_F(PointerRoutingTest, AClickThatEndsADragOnTheSameObjectSaysSo) {
  SceneObject* card = Box("Card", {540, 960}, {300, 300});
  card->AddComponent<ClickProbe>(trace, "card");
  card->AddComponent<DragProbe>(trace, "card");

  Drag({540, 960}, {560, 1000}, 2);
  // With both handlers on one object, the drag does not take the press away. The click arrives
  // marked as ending a drag, so a handler can tell it from a plain tap.
  EXPECT_EQ(trace.only("Click"), "card.DragClick");
}

TEST_F(PointerRoutingTest, ADragSurvivesItsObjectBeingReparentedMidDrag) {
  SceneObject* slot = Box("Slot", {300, 960}, {300, 300});
  SceneObject* layer = Box("DragLayer", {540, 960}, {1080, 1920});
  // The layer covers the whole canvas; as a ray target it could take presses meant for what lies
  // under it.
  layer->GetComponent<Image>()->raycastTarget = false;
  layer->SetAsFirstSibling();
  SceneObject* card = Box("Card", {150, 150}, {200, 200}, slot);
  auto& drag = card->AddComponent<DragProbe>(trace, "card");
  drag.onDrag = [&](PointerEvent& e) {
    auto* rt = card->GetComponent<RectTransform>();
    // Reparenting happens once, on the first drag event. The position is read after it, because
    // the anchored position is relative to the new parent from then on.
    if (card->parent() != layer) card->SetParent(layer);
    rt->SetAnchoredPosition(rt->anchoredPosition() + Vec2(e.delta.x, -e.delta.y));
  };

  Drag({300, 960}, {800, 960});
  EXPECT_EQ(card->parent(), layer);
  EXPECT_EQ(trace.str(), "card.BeginDrag card.Drag card.Drag card.Drag card.Drag card.EndDrag");
  // It followed the pointer from the first move on, in its new parent, and kept its place there.
  Rect r = card->GetComponent<RectTransform>()->layoutRect();
  // The card started at x 300 and the pointer moved by 500. A lost first delta or a jump on
  // reparenting would show here.
  EXPECT_NEAR(r.center().x, 800, 1.0f);
  EXPECT_NEAR(r.center().y, 960, 1.0f);
}

// Records world pointer events, keeping the position of the latest hold so the conversion from
// screen to world can be checked. The trace is a reference and must outlive the component.
class WorldPress : public Component, public IWorldPointerHandler {
 public:
  WorldPress(Trace& trace) : trace(trace) {}
  void OnWorldPointerDown(const WorldPointer&) override { trace.Add("unit.Down"); }
  void OnWorldPointerHold(const WorldPointer& p) override {
    trace.Add("unit.Hold");
    last = p.position;
  }
  void OnWorldPointerUp(const WorldPointer&) override { trace.Add("unit.Up"); }
  Trace& trace;
  Vec2 last{0, 0};
};

TEST_F(PointerRoutingTest, AWorldColliderTakesThePressAndHoldsItUntilReleaseWhateverUiLiesAbove) {
  PhysicsWorld physics(world);
  SceneObject* unit = SceneObject::Create("Unit");
  unit->AddComponent<BoxCollider>(Vec2(1, 1));
  auto& press = unit->AddComponent<WorldPress>(trace);
  // A button over where the pointer goes, but not over the unit.
  SceneObject* button = Box("Button", {540, 400}, {400, 200});
  button->AddComponent<ClickProbe>(trace, "button");

  Down({540, 960});  // world (0, 0)
  // The unit captured the press, so the pointer is not hit tested against the button on the way or
  // at the release.
  Move({540, 400});  // over the button, still held by the unit
  Up({540, 400});
  EXPECT_EQ(trace.only("unit"), "unit.Down unit.Hold unit.Hold unit.Up");
  EXPECT_EQ(trace.only("button"), "") << "the button never took the press";
  // One world unit is 192 pixels and y is flipped: 560 pixels above the centre make about 2.92.
  EXPECT_NEAR(press.last.y, (960 - 400) / 192.0f, 1e-3f);

  // A disabled handler hears nothing, and no capture is left behind.
  trace.Clear();
  // The collider stays in place, so this covers a press that hits something whose handler may not
  // hear it.
  press.SetEnabled(false);
  Tap({540, 960});
  EXPECT_EQ(trace.str(), "");
  EXPECT_EQ(events.worldCapture(), nullptr);
}

TEST_F(PointerRoutingTest, InspectionListsTheTappableAndWhatATapWouldHit) {
  PhysicsWorld physics(world);
  SceneObject* unit = SceneObject::Create("Unit");
  unit->AddComponent<BoxCollider>(Vec2(1, 1));
  unit->AddComponent<WorldPress>(trace);
  SceneObject* play = Box("Play", {540, 1700}, {400, 160});
  play->AddComponent<ClickProbe>(trace, "play");
  SceneObject* hidden = Box("Hidden", {540, 300}, {100, 100});
  hidden->AddComponent<ClickProbe>(trace, "hidden");
  // Fully transparent, so it is left out of the targets even though it has a handler and is on
  // screen.
  hidden->AddComponent<CanvasGroup>().alpha = 0;
  // Its centre at y 2500 lies beyond the canvas height of 1920.
  SceneObject* off = Box("Offscreen", {540, 2500}, {100, 100});
  off->AddComponent<ClickProbe>(trace, "off");

  auto targets = TapTargets(world);
  // Play and Unit remain. Asserting the count first keeps the indexing below in range.
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].path, "Canvas/Play");
  EXPECT_EQ(targets[0].kind, "Pointer");
  EXPECT_EQ(targets[0].rect, (Rect{340, 1620, 400, 160}));
  EXPECT_EQ(targets[1].path, "Unit");
  EXPECT_EQ(targets[1].kind, "World");
  // The unit's collider is one world unit wide, reported in screen pixels like the rectangles of
  // widgets.
  EXPECT_NEAR(targets[1].rect.width, 192, 0.01f);
  EXPECT_EQ(TopObjectAt(world, {540, 1700}), play);
  EXPECT_EQ(TopObjectAt(world, {10, 10}), nullptr);
}

TEST_F(PointerRoutingTest, WindowEventsThatAreNotPointersReachTheWorld) {
  int warnings = 0;
  world.lowMemory.Connect([&] { ++warnings; });
  InputEvent blur;
  // The event carries nothing but its type, and as built here it means that focus was lost.
  blur.type = InputEventType::Focus;
  events.Feed(blur);
  InputEvent lowMemory;
  lowMemory.type = InputEventType::LowMemory;
  events.Feed(lowMemory);
  Step();
  EXPECT_FALSE(world.focused());
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace keg::test
