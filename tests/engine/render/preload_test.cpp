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

// The pages of a sheet are the layers of one texture, yet each goes on its own: a preload sends
// one page, and a frame that draws from one page sends that page alone.
TEST_F(Preload, EachLayerOfASetIsSentOnItsOwn) {
  if (!renderer) GTEST_SKIP();
  ImageLayers set;
  DynamicImage pages[3];
  const uint8_t shades[3] = {255, 0, 0};
  for (int i = 0; i < 3; ++i) {
    pages[i].width = pages[i].height = 4;
    pages[i].channels = 4;
    pages[i].pixels.assign(64, 255);
    for (size_t p = 0; p < 64; p += 4) pages[i].pixels[p + 1] = pages[i].pixels[p + 2] = shades[i];
    pages[i].version = 1;
    pages[i].layers = &set;
    pages[i].layer = i;
    set.images.push_back(&pages[i]);
  }
  EXPECT_TRUE(renderer->Preload(pages[1]));
  EXPECT_FALSE(renderer->Preload(pages[1]));

  Quad q = PivotQuad({2, 2}, {0.5f, 0.5f}, {0, 0, 1, 1}, Color::White());
  DrawList list;
  list.AddQuads(&pages[1], {&q, 1}, SortKey::Single(0, 0, 1));
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 0);
  EXPECT_TRUE(Near(AtWorld({0, 0}), 0xff0000));

  list.Clear();
  list.AddQuads(&pages[0], {&q, 1}, SortKey::Single(0, 0, 1));
  Draw(list);
  EXPECT_EQ(renderer->stats().uploads, 1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), 0xffffff));
  EXPECT_TRUE(renderer->Preload(pages[2]));
}

}  // namespace
}  // namespace keg
