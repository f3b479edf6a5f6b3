/*
 * Checks how a RectTransform turns anchors, pivot, offset and size into a rectangle, first inside
 * plain parents, then under rotation, reparenting, screen resizes and a camera canvas. Two y
 * directions meet here: anchors, anchored positions and world corners count y up, while layout
 * rectangles count it down from the top. An anchored y of -20 therefore lies 20 below its anchor.
 * The fixture's Box hides this by negating the y of the centre it is given.
 */
#include <gtest/gtest.h>

#include "widget_fixture.h"

namespace keg::test {
namespace {

class RectTransformTest : public WidgetTest {};

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

// The size is the parent's span between the anchors plus sizeDelta: stretched over 1000 x 500 with
// -40 gives 960 x 460, while anchors at one point leave sizeDelta as the whole size.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  // The parent spans layout x 40..1040, y 460..960.
  SceneObject* panel = Box("Panel", {540, 710}, {1000, 500});
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect layout;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 660, 200, 100}},
      {"top left, pivot at its corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {50, 480, 200, 100}},
      {"bottom right, pivot at its corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 100}, {840, 860, 200, 100}},
      {"stretched, inset by 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {60, 480, 960, 460}},
      {"a bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {40, 460, 1000, 80}},
  };
  for (const Case& c : cases) {
    // The helper's failures would otherwise point at the same lines for each case; the trace adds
    // the case's name.
    SCOPED_TRACE(c.what);
    SceneObject* o = SceneObject::Create(c.what, panel);
    auto& rt = o->AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchored);
    rt.SetSizeDelta(c.sizeDelta);
    ExpectRect(rt.layoutRect(), c.layout);
  }
}

TEST_F(RectTransformTest, AStretchedChildFollowsItsParentAndHearsOnlyRealSizeChanges) {
  SceneObject* panel = Box("Panel", {540, 960}, {600, 400});
  SceneObject* fill = SceneObject::Create("Fill", panel);
  auto& rt = fill->AddComponent<RectTransform>();
  // An inset of 10 on each side takes 20 off both lengths, so 600 x 400 leaves 580 x 380.
  rt.Fill(10);
  std::vector<Vec2> sizes;
  rt.sizeChanged.Connect([&](Vec2 s) { sizes.push_back(s); });
  EXPECT_EQ(rt.size(), Vec2(580, 380));
  // Drops whatever was reported while the child took its first size, so the final list holds later
  // changes only.
  sizes.clear();

  panel->GetComponent<RectTransform>()->SetSizeDelta({800, 400});
  EXPECT_EQ(rt.size(), Vec2(780, 380));
  panel->GetComponent<RectTransform>()->SetAnchoredPosition({100, -100});  // a move, not a resize
  rt.SetSize({780, 380});                                                  // the same size again
  EXPECT_EQ(rt.rect().size(), Vec2(780, 380));
  // One entry for three calls: only the parent's widening from 600 to 800 changed the child's
  // size.
  EXPECT_EQ(sizes, (std::vector<Vec2>{{780, 380}}));
}

TEST_F(RectTransformTest, WorldCornersAndConversionsFollowRotationAndScale) {
  SceneObject* o = Box("Dial", {540, 960}, {200, 100});
  o->SetLocalRotation(90);
  o->SetLocalScale(Vec3(2, 1, 1));
  auto& rt = *o->GetComponent<RectTransform>();

  // Canvas world space: x right, y up from the bottom left; (540, 960) is the centre.
  auto corners = rt.worldCorners();
  // Bottom left (-100, -50), scaled to (-200, -50), turned a quarter left: (50, -200).
  EXPECT_NEAR(corners[0].x, 540 + 50, 0.01f);
  EXPECT_NEAR(corners[0].y, 960 - 200, 0.01f);
  // The layout rectangle is the upright box around the turned shape: 200 x 100 scales to 400 x
  // 100, and the quarter turn makes it 100 wide and 400 high around (540, 960).
  ExpectRect(rt.layoutRect(), {490, 760, 100, 400});

  Vec2 local{30, -20};
  Vec2 layout = rt.LocalToLayout(local);
  EXPECT_NEAR(glm::distance(rt.LayoutToLocal(layout), local), 0, 1e-3f);
  EXPECT_TRUE(rt.ContainsLayoutPoint({540, 1100}));
  // 100 right of the centre is past the turned half width of 50, though the unturned box would
  // reach 200. The point before it, 140 below the centre, is within the half height of 200.
  EXPECT_FALSE(rt.ContainsLayoutPoint({640, 960}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheLocalOne) {
  SceneObject* left = Box("Left", {200, 400}, {300, 300});
  SceneObject* right = Box("Right", {800, 1400}, {300, 300});  // never read before the move
  SceneObject* card = Box("Card", {100, 100}, {80, 80}, left);
  Rect before = card->GetComponent<RectTransform>()->layoutRect();

  // By default the world place is kept, so the anchored position must change: the card's centre
  // (150, 350), seen from Right's corner (650, 1250), becomes (-500, 900).
  card->SetParent(right);
  ExpectRect(card->GetComponent<RectTransform>()->layoutRect(), before);

  // Without the world pose, the anchored position stays and counts from the new parent.
  card->GetComponent<RectTransform>()->SetAnchoredPosition({100, -100});
  card->SetParent(left, false);
  ExpectRect(card->GetComponent<RectTransform>()->layoutRect(), before);
  card->SetParent(right, false);
  // Right's top left is (800 - 150, 1400 - 150); the card's centre lies 100 further each way and
  // its corner 40 back, hence the 60.
  ExpectRect(card->GetComponent<RectTransform>()->layoutRect(), {650 + 60, 1250 + 60, 80, 80});
}

TEST_F(RectTransformTest, TheOverlayCanvasFitsTheScreenAndEdgeAnchoredItemsStayAtTheirEdges) {
  SceneObject* top = SceneObject::Create("TopBar", &canvas->object());
  auto& rt = top->AddComponent<RectTransform>();
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({0, 120});
  SceneObject* bottom = Box("Bottom", {0, 0}, {100, 100});
  auto& brt = *bottom->GetComponent<RectTransform>();
  // Box anchored the item to the top left; these calls tie it to the middle of the bottom edge
  // instead.
  brt.SetAnchors({0.5f, 0}, {0.5f, 0});
  brt.SetPivot({0.5f, 0});
  brt.SetAnchoredPosition({0, 0});

  InputEvent resize;
  resize.type = InputEventType::Resize;
  resize.size = {1080, 2520};  // 9:21
  events.Feed(resize);
  Step();
  EXPECT_EQ(canvas->rectTransform().size(), Vec2(1080, 2520));
  ExpectRect(rt.layoutRect(), {0, 0, 1080, 120});
  ExpectRect(brt.layoutRect(), {490, 2420, 100, 100});

  // A tap on the bottom item, in screen pixels of a smaller 9:21 phone.
  resize.size = {540, 1260};
  events.Feed(resize);
  Step();
  // The canvas stays 1080 wide on a 540 pixel screen, so a pixel is two layout units: (270, 1235)
  // is (540, 2470), 50 above the bottom edge where the pivot sits.
  EXPECT_NEAR(glm::distance(brt.ScreenToLocal({270, 1235}), Vec2(0, 50)), 0, 0.01f);
  bottom->AddComponent<ClickProbe>(trace, "bottom");
  Tap({270, 1235});
  EXPECT_EQ(trace.only("Click"), "bottom.Click");
}

TEST_F(RectTransformTest, ACameraCanvasSitsInTheWorldAndConvertsThroughTheCamera) {
  // A health bar 1 world unit wide over a unit at world (1, 2).
  Canvas& bar = AddCanvas("HpBar", Canvas::Mode::Camera);
  bar.object().SetLocalPosition(Vec2(1, 2));
  // At this scale the canvas's 100 x 20 units cover 1 x 0.2 world units, which puts the corners at
  // 1 - 0.5 and 2 + 0.1.
  bar.object().SetLocalScale(1.0f / 100);
  bar.rectTransform().SetSizeDelta({100, 20});
  SceneObject* fill = Box("Fill", {50, 10}, {100, 20}, &bar.object());
  auto& rt = *fill->GetComponent<RectTransform>();

  auto corners = rt.worldCorners();
  EXPECT_NEAR(corners[0].x, 0.5f, 1e-4f);
  EXPECT_NEAR(corners[2].y, 2.1f, 1e-4f);
  Vec2 centre = camera.WorldToLayout({1, 2});
  // One world unit shows as 192 layout units here, so 0.2 becomes 38.4.
  ExpectRect(rt.layoutRect(), {centre.x - 96, centre.y - 19.2f, 192, 38.4f});
  EXPECT_NEAR(glm::distance(rt.ScreenToLocal(camera.LayoutToScreen(centre)), Vec2(0, 0)), 0, 1e-3f);
  EXPECT_EQ(events.RaycastAll(centre).front().object, fill);
}

}  // namespace
}  // namespace keg::test
