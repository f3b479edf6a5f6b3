#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

struct ViewCase {
  int width, height;
  Rect viewport;
  float layoutHeight;
};

TEST(Camera, ViewportAndLayoutHeightFollowTheAspect) {
  const ViewCase cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, 1920},          // 9:16 exactly
      {540, 960, {0, 0, 540, 960}, 1920},              // same shape, half the pixels
      {1920, 1080, {656.25f, 0, 607.5f, 1080}, 1920},  // landscape: side bars
      {900, 1800, {0, 0, 900, 1800}, 2160},            // 9:18 shows more world
      {1080, 2520, {0, 0, 1080, 2520}, 2520},          // 9:21, the tallest laid out
      {1080, 3000, {0, 240, 1080, 2520}, 2520},        // taller still: bars above and below
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Camera camera(c.width, c.height);
    Rect v = camera.viewport();
    EXPECT_NEAR(v.x, c.viewport.x, 1e-3f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-3f);
    EXPECT_NEAR(v.width, c.viewport.width, 1e-3f);
    EXPECT_NEAR(v.height, c.viewport.height, 1e-3f);
    EXPECT_NEAR(camera.layoutHeight(), c.layoutHeight, 1e-2f);
    // Whatever the shape, the view is 1080 / 192 units wide and one world unit is 192 layout units.
    EXPECT_NEAR(camera.worldView().width, 1080.0f / 192, 1e-4f);
    EXPECT_NEAR(camera.worldView().height, c.layoutHeight / 192, 1e-3f);
  }
}

TEST(Camera, WorldLayoutAndScreenAgree) {
  Camera camera(540, 960);
  // y from -5 to 5 at 9:16: the top of the view is the top of the layout.
  ExpectNear(camera.WorldToLayout({0, 5}), {540, 0});
  ExpectNear(camera.WorldToLayout({0, -5}), {540, 1920});
  ExpectNear(camera.WorldToLayout({1, 0}), {540 + 192, 960});
  ExpectNear(camera.WorldToScreen({0, 0}), {270, 480});

  Camera wide(1920, 1080);
  wide.position = {2, -1};
  for (Vec2 world : {Vec2(0, 0), Vec2(2.5f, -3), Vec2(-2.8f, 4.9f)}) {
    ExpectNear(wide.ScreenToWorld(wide.WorldToScreen(world)), world);
    ExpectNear(wide.LayoutToWorld(wide.WorldToLayout(world)), world);
  }
  // The camera's position is the centre of the game's area, not of the window.
  ExpectNear(wide.WorldToScreen({2, -1}), {960, 540});
  // A point on a side bar lies outside the layout's width.
  EXPECT_LT(wide.ScreenToLayout({100, 500}).x, 0);
}

TEST(Camera, ATallerScreenShowsMoreAboveFromTheSameBottomEdge) {
  for (Vec2 size : {Vec2(540, 960), Vec2(900, 1800), Vec2(1080, 2520)}) {
    Camera camera(int(size.x), int(size.y));
    SCOPED_TRACE(camera.layoutHeight());
    Rect view = camera.worldView();
    EXPECT_NEAR(view.y, -5, 1e-4f);
    EXPECT_NEAR(view.y + view.height, -5 + camera.layoutHeight() / 192, 1e-3f);
    // The bottom of the layout is the bottom of the world's view, on every shape.
    ExpectNear(camera.WorldToLayout({0, -5}), {540, camera.layoutHeight()});
    ExpectNear(camera.LayoutToWorld({540, camera.layoutHeight() - 960}), {0, 0});
    ExpectNear(camera.ViewportToWorld({0.5f, 0.5f}), camera.viewCentre());
  }
}

TEST(Camera, ClipTransformsMapTheViewToTheUnitSquare) {
  auto apply = [](Vec4 t, Vec2 p) { return Vec2(p.x * t.x + t.z, p.y * t.y + t.w); };
  Camera tall(1080, 2520);
  Rect view = tall.worldView();
  ExpectNear(apply(tall.WorldToClip(), view.min()), {-1, -1});
  ExpectNear(apply(tall.WorldToClip(), view.max()), {1, 1});
  ExpectNear(apply(tall.LayoutToClip(), {0, 0}), {-1, 1});
  ExpectNear(apply(tall.LayoutToClip(), {1080, tall.layoutHeight()}), {1, -1});
}

}  // namespace
}  // namespace keg
