/*
 * Checks smaller mip levels against sums worked by hand, partly remade levels against a full
 * rebuild, and the scaling of colour by alpha.
 */
#include "engine/render/mip_levels.h"

#include <gtest/gtest.h>

#include <tuple>

namespace keg {
namespace {

TEST(MipLevels, EachLevelHalvesToOneTexelAndAveragesTheFourAbove) {
  // 2048 halves eleven times to reach 1, and the full size counts as a level too.
  EXPECT_EQ(MipLevelCount(2048, 2048), 12);
  EXPECT_EQ(MipLevelCount(5, 2), 3);
  EXPECT_EQ(MipLevelCount(1, 1), 1);

  // 5 x 2, one channel: the odd last column counts twice.
  std::vector<uint8_t> pixels = {0, 10, 20, 30, 40,  //
                                 2, 12, 22, 33, 200};
  auto levels = SmallerMipLevels(pixels, 5, 2, 1);
  // The full-size image is not among the results, so a count of three levels gives two here.
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].width, 2);
  EXPECT_EQ(levels[0].height, 1);
  EXPECT_EQ(levels[0].pixels, (std::vector<uint8_t>{6, 26}));  // (0+10+2+12+2)/4, (20+30+22+33+2)/4
  EXPECT_EQ(levels[1].width, 1);
  // With a single row above, that row is used twice: (6+26+6+26)/4.
  EXPECT_EQ(levels[1].pixels, (std::vector<uint8_t>{16}));

  // A large RGBA image keeps its channels apart across the pieces each thread takes.
  std::vector<uint8_t> rgba(size_t(512) * 512 * 4);
  // Each channel holds one constant value, 0, 60, 120 or 180, which averaging preserves, so any
  // mixing of channels shows at once.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i % 4 * 60);
  auto big = SmallerMipLevels(rgba, 512, 512, 4);
  ASSERT_EQ(big.size(), 9u);
  for (const MipLevel& level : big)
    for (size_t i = 0; i < level.pixels.size(); ++i) ASSERT_EQ(level.pixels[i], i % 4 * 60);
}

TEST(MipLevels, RowsRemadeAfterAChangeMatchLevelsMadeAfresh) {
  // Odd sizes, so that the last row and column of each level are in play.
  constexpr int kWidth = 37, kHeight = 23;
  std::vector<uint8_t> image(size_t(kWidth) * kHeight);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 % 251);
  // Ranges are half-open: {22, 23} is the last row alone. The bindings are copies, free to be
  // overwritten below.
  for (auto [top, bottom] : {std::pair{5, 9}, {0, 1}, {22, 23}, {0, 23}}) {
    SCOPED_TRACE(testing::Message() << "rows " << top << " to " << bottom);
    auto levels = SmallerMipLevels(image, kWidth, kHeight, 1);
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x) image[size_t(y) * kWidth + x] = uint8_t(x * 13 + y * 3 + top);
    std::span<const uint8_t> above = image;
    int width = kWidth, height = kHeight;
    for (MipLevel& level : levels) {
      // Returns the rows it changed in this level, which become the changed rows for the next
      // smaller one. The level just remade then serves as the source, so the order must run from
      // large to small.
      std::tie(top, bottom) = RemakeMipRows(above, width, height, 1, level, top, bottom);
      above = level.pixels, width = level.width, height = level.height;
    }
    auto fresh = SmallerMipLevels(image, kWidth, kHeight, 1);
    ASSERT_EQ(levels.size(), fresh.size());
    for (size_t k = 0; k < levels.size(); ++k)
      EXPECT_EQ(levels[k].pixels, fresh[k].pixels) << "level " << k + 1;
  }
}

TEST(MipLevels, PremultiplyScalesColourByAlphaAndLeavesOpaqueAlone) {
  // At alpha 128, 100 becomes 100*128/255, about 50; at alpha 0 even white turns to zero.
  std::vector<uint8_t> rgba = {200, 100, 50, 255, 200, 100, 50, 128, 255, 255, 255, 0};
  Premultiply(rgba);
  EXPECT_EQ(rgba, (std::vector<uint8_t>{200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace keg
