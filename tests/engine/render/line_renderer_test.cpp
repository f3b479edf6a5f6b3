#include "engine/render/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace keg {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST(LineShape, StraightLineTapersAndKeepsItsWidth) {
  World world;
  auto& line = SceneObject::Create("line")->AddComponent<LineRenderer>();
  line.points = {{0, 0}, {2, 0}, {2, 0}, {4, 0}};  // the repeated point is dropped
  line.startWidth = 0.4f;
  line.endWidth = 0;
  auto quads = line.BuildQuads();
  ASSERT_EQ(quads.size(), 2u);
  // Corners: bottom left, bottom right, top right, top left; the left edge is +y here.
  ExpectNear(quads[0].corners[0].position, {0, -0.2f});
  ExpectNear(quads[0].corners[3].position, {0, 0.2f});
  ExpectNear(quads[0].corners[2].position, {2, 0.1f});
  ExpectNear(quads[1].corners[1].position, {4, 0});
}

TEST(LineShape, JointsAreSharedAndMitred) {
  World world;
  auto& line = SceneObject::Create("line")->AddComponent<LineRenderer>();
  line.points = {{0, 0}, {1, 0}, {1, 1}};
  line.startWidth = line.endWidth = 0.2f;
  auto quads = line.BuildQuads();
  ASSERT_EQ(quads.size(), 2u);
  // Consecutive quads meet at the same two points, so there is no crack at the bend.
  ExpectNear(quads[0].corners[1].position, quads[1].corners[0].position);
  ExpectNear(quads[0].corners[2].position, quads[1].corners[3].position);
  // A right angle's miter reaches the outer corner: (1.1, -0.1) outside, (0.9, 0.1) inside.
  ExpectNear(quads[0].corners[1].position, {1.1f, -0.1f});
  ExpectNear(quads[0].corners[2].position, {0.9f, 0.1f});
}

TEST(LineShape, LoopClosesAndTilesTheTexture) {
  World world;
  auto& line = SceneObject::Create("line")->AddComponent<LineRenderer>();
  line.points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  line.loop = true;
  line.textureMode = LineTextureMode::Tile;
  line.textureTileLength = 0.5f;
  auto quads = line.BuildQuads();
  ASSERT_EQ(quads.size(), 4u);
  ExpectNear(quads[3].corners[1].position, quads[0].corners[0].position);
  // 8 units around at 0.5 a tile: u reaches 16 at the end of the closing segment.
  EXPECT_NEAR(quads[3].corners[1].uv.x, 16, 1e-4f);
  EXPECT_NEAR(quads[1].corners[0].uv.x, 4, 1e-4f);
}

TEST(LineShape, GradientKeepsAtMostThreeKeysInTimeOrder) {
  World world;
  auto& line = SceneObject::Create("line")->AddComponent<LineRenderer>();
  line.SetGradient(
      {{Color::White(), 1}, {Color::Black(), 0}, {Color::Hex(0xff0000), 0.5f}, {Color::Clear(), 0.9f}});
  EXPECT_EQ(line.Evaluate(0), Color::Black());
  EXPECT_EQ(line.Evaluate(0.5f), Color::Hex(0xff0000));
  EXPECT_EQ(line.Evaluate(1), Color::White());  // the fourth key was dropped
  Color quarter = line.Evaluate(0.25f);
  EXPECT_NEAR(quarter.r, 0.5f, 1e-5f);
  EXPECT_NEAR(quarter.g, 0, 1e-5f);
}

}  // namespace
}  // namespace keg
