#include "engine/render/offscreen.h"

namespace keg {
namespace {

using Preload = Offscreen;

TEST_F(Preload, APreloadedImageIsNotSentAgainByTheFrameThatDrawsIt) {
  if (!renderer) GTEST_SKIP();
  DynamicImage image;
  image.width = image.height = 4;
  image.channels = 4;
  image.pixels.assign(64, 255);
  image.version = 1;
  image.handPixelsToGpu = true;
  EXPECT_TRUE(renderer->Preload(image));
  EXPECT_TRUE(image.pixels.empty());  // handed over at the preload
  EXPECT_FALSE(renderer->Preload(image));

  Quad q = PivotQuad({2, 2}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::White());
  DrawList list;
  list.AddQuads(&image, {&q, 1}, SortKey::Single(0, 0, 1));
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 0);
  EXPECT_TRUE(Near(AtWorld({0, 0}), 0xffffff));
}

}  // namespace
}  // namespace keg
