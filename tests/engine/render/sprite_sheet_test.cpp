/*
 * Follows pictures from packing to placement, on the CPU alone. PackRects finds each rectangle a
 * page and a position, SpriteSheet copies the pictures onto such pages and describes each as a
 * Sprite, and PlaceSprite turns a Sprite into a quad in the world. Many checks go back the other
 * way: they scale a sprite's uv by its page's size to find a texel, then compare its bytes with
 * the source picture. The rest cover lookup of missing names, the opaque flag and pictures that
 * get no place on a shared page.
 */
#include "engine/render/sprite_sheet.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"

namespace keg {
namespace {

// Boxes are x, y, width, height. The comparisons are strict, so boxes that merely share an edge do
// not overlap: one from 0 to 10 and another starting at 10 give false.
bool Overlap(glm::ivec4 a, glm::ivec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST(PackRects, PlacesEverythingWithoutOverlapAcrossPages) {
  const int page = 256, pad = 3;
  std::vector<glm::ivec2> sizes;
  // Enough area for about three pages, in awkward shapes.
  for (int i = 0; i < 60; ++i) sizes.push_back({20 + (i * 37) % 70, 15 + (i * 53) % 60});
  // 250 x 250, which its padding brings to exactly 256 x 256.
  sizes.push_back({page - 2 * pad, page - 2 * pad});  // fills a page by itself
  // 256 + 2 * 3 = 262 is wider than the page, so it gets page -1. It has to stay last: the check
  // below reads placed.back() and the loop stops one short of the end.
  sizes.push_back({page, 10});                        // cannot fit with its padding

  std::vector<PackedRect> placed = PackRects(sizes, page, pad);
  // Results come back in the order of the input, so the loop can pair placed[i] with sizes[i].
  ASSERT_EQ(placed.size(), sizes.size());
  EXPECT_EQ(placed.back().page, -1);
  int pages = 0;
  for (size_t i = 0; i + 1 < sizes.size(); ++i) {
    const PackedRect& r = placed[i];
    ASSERT_GE(r.page, 0) << i;
    pages = std::max(pages, r.page + 1);
    EXPECT_GE(r.x, pad);
    EXPECT_GE(r.y, pad);
    // A position is that of the rectangle itself, with the padding outside it. The 250 square
    // therefore has one possible x: at least 3, and at most 256 - 3 - 250 = 3.
    EXPECT_LE(r.x + sizes[i].x + pad, page);
    EXPECT_LE(r.y + sizes[i].y + pad, page);
    for (size_t j = 0; j < i; ++j) {
      if (placed[j].page != r.page) continue;
      // Padding belongs to each rectangle, so the padded boxes may touch but never overlap.
      glm::ivec4 a{r.x - pad, r.y - pad, sizes[i].x + 2 * pad, sizes[i].y + 2 * pad};
      glm::ivec4 b{placed[j].x - pad, placed[j].y - pad, sizes[j].x + 2 * pad, sizes[j].y + 2 * pad};
      EXPECT_FALSE(Overlap(a, b)) << i << " and " << j;
    }
  }
  // The 250 square takes one page whole, so this leaves two to four pages for the other 60
  // rectangles.
  EXPECT_GE(pages, 3);
  EXPECT_LE(pages, 5);

  // The same input has to give the same layout, or two sheets built from the same pictures could
  // disagree on where a sprite lies.
  std::vector<PackedRect> again = PackRects(sizes, page, pad);
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(again[i].page, placed[i].page);
    EXPECT_EQ(again[i].x, placed[i].x);
    EXPECT_EQ(again[i].y, placed[i].y);
  }
}

TEST(SpriteSheet, LoadsBakedArtByPathWithPivotsAndPixels) {
  auto sheet = SpriteSheet::LoadFolder(KEG_TEST_DATA);
  ASSERT_TRUE(sheet);
  const Sprite* coin = sheet->Find("render/coin");
  const Sprite* mug = sheet->Find("render/mug");
  ASSERT_TRUE(coin && mug);
  EXPECT_EQ(coin->pixelSize, Vec2(96, 96));
  EXPECT_EQ(coin->pivot, Vec2(0.5f, 0.5f));
  EXPECT_EQ(mug->pivot, Vec2(0.5f, 0.0f));  // from pivots.json
  // 128 pixels tall at the default 192 pixels per unit.
  EXPECT_NEAR(mug->worldSize().y, 128.0f / 192, 1e-6f);

  // The centre of the coin on its page is the coin's face colour, #f2b632.
  const DynamicImage& page = *coin->page;
  // uv is a fraction of the page, so multiplying by the page's size gives a texel. Pixels lie row
  // by row, four bytes each.
  int x = int(coin->uv.center().x * page.width), y = int(coin->uv.center().y * page.height);
  const uint8_t* px = &page.pixels[(size_t(y) * page.width + x) * 4];
  EXPECT_EQ(px[0], 0xf2);
  EXPECT_EQ(px[1], 0xb6);
  EXPECT_EQ(px[2], 0x32);
  EXPECT_EQ(px[3], 0xff);
}

TEST(SpriteSheet, ASheetWithoutPixelsPlacesEverySpriteAsTheFullOneDoes) {
  auto full = SpriteSheet::LoadFolder(KEG_TEST_DATA);
  auto bare = SpriteSheet::LoadFolder(KEG_TEST_DATA, SpriteSheet::kPixelsPerUnit, SpritePixels::None);
  ASSERT_TRUE(full && bare);
  // The loop indexes both lists by i, so unequal lengths must stop the test here.
  ASSERT_EQ(bare->sprites().size(), full->sprites().size());
  for (size_t i = 0; i < full->sprites().size(); ++i) {
    const Sprite& a = *full->sprites()[i];
    const Sprite& b = *bare->sprites()[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.pixelSize, a.pixelSize) << a.name;
    EXPECT_EQ(b.uv.center(), a.uv.center()) << a.name;
    EXPECT_EQ(b.pivot, a.pivot) << a.name;
  }
  for (const auto& page : bare->pages()) EXPECT_TRUE(page->pixels.empty());
}

// An 8 x 6 picture, clear but for a 3 x 2 block whose top left is at (2, 1).
SpriteImage Framed(std::string name, bool trim) {
  // The pivot is off centre, so flipping the picture about it also moves the picture.
  SpriteImage image{std::move(name), 8, 6, std::vector<uint8_t>(8 * 6 * 4, 0), {0.25f, 0.0f}};
  for (int y = 1; y < 3; ++y)
    for (int x = 2; x < 5; ++x) {
      // Red and green record where the pixel came from, so a texel found on a page tells its place
      // in the picture: (2, 1) is stored as 20, 10.
      uint8_t* px = &image.rgba[size_t(y * 8 + x) * 4];
      px[0] = uint8_t(10 * x);
      px[1] = uint8_t(10 * y);
      px[3] = 255;
    }
  image.trim = trim;
  return image;
}

TEST(SpriteSheet, ATrimmedPictureKeepsOnlyItsContentAndDrawsItWhereItSat) {
  std::vector<SpriteImage> images;
  images.push_back(Framed("trimmed", true));
  images.push_back(Framed("whole", false));
  images.push_back({"clear", 5, 5, std::vector<uint8_t>(5 * 5 * 4, 0), {}, {}, true});
  // Four pixels per unit: the 8 x 6 pictures measure 2 x 1.5 units, and the world checks below
  // divide pixels by 4.
  auto sheet = SpriteSheet::Build(std::move(images), 4);
  const Sprite& trimmed = *sheet->Find("trimmed");
  const Sprite& whole = *sheet->Find("whole");
  // Trimming leaves pixelSize at the full 8 x 6; what was kept is told by content, in pixels from
  // the picture's top left.
  EXPECT_EQ(trimmed.pixelSize, whole.pixelSize);
  EXPECT_EQ(trimmed.content, (Rect{2, 1, 3, 2}));
  EXPECT_FALSE(whole.trimmed());
  const DynamicImage& page = *trimmed.page;
  // uv spans the 3 x 2 block alone. Scaling both axes by the width relies on the page being
  // square.
  EXPECT_EQ(trimmed.uv.size() * float(page.width), Vec2(3, 2));
  const int u = int(trimmed.uv.x * page.width), v = int(trimmed.uv.y * page.height);
  const uint8_t* corner = &page.pixels[(size_t(v) * page.width + u) * 4];
  EXPECT_EQ(corner[0], 20);
  EXPECT_EQ(corner[1], 10);
  EXPECT_EQ(corner[3], 255);

  // In the world: the trimmed quad is the part of the whole one that the block fills, flips and
  // glow included; its bounds for picking stay the whole picture's.
  Mat3 world(1);
  world[2] = {3, -1, 1};
  for (bool flip : {false, true}) {
    Rect all = QuadBounds(PlaceSprite(whole, world, {}, flip, false));
    Rect part = QuadBounds(PlaceSprite(trimmed, world, {}, flip, false));
    // The block covers columns 2 to 4, so its left edge is 2 pixels from the picture's left.
    // Mirrored, its far edge at 5 becomes the left one, 5 pixels from the picture's right.
    const float x0 = flip ? all.x + all.width - 5 / 4.0f : all.x + 2 / 4.0f;
    EXPECT_NEAR(part.x, x0, 1e-5f) << flip;
    // World y points up while rows count down: below the block lie 6 - 1 - 2 = 3 rows.
    EXPECT_NEAR(part.y, all.y + 3 / 4.0f, 1e-5f) << flip;
    EXPECT_NEAR(part.width, 3 / 4.0f, 1e-5f) << flip;
    EXPECT_NEAR(part.height, 2 / 4.0f, 1e-5f) << flip;
  }
  // A glow of 2 pixels widens the quad on both sides: 3 + 2 * 2 = 7.
  Rect glowing = QuadBounds(PlaceSprite(trimmed, world, {}, false, false, 2));
  EXPECT_NEAR(glowing.width, 7 / 4.0f, 1e-5f);
  EXPECT_EQ(CanvasBounds(trimmed, world), QuadBounds(PlaceSprite(whole, world, {}, false, false)));
  // On the screen, y down.
  EXPECT_EQ(trimmed.ContentIn({100, 10, 80, 60}), (Rect{120, 20, 30, 20}));

  // A picture with nothing in it keeps one texel.
  EXPECT_EQ(sheet->Find("clear")->content, (Rect{0, 0, 1, 1}));
}

TEST(SpriteSheet, MissingSpriteIsReportedByNameOnce) {
  std::vector<SpriteImage> images(1);
  images[0] = {"units/archer/body", 4, 4, std::vector<uint8_t>(64, 255)};
  auto sheet = SpriteSheet::Build(std::move(images));
  std::vector<std::string> errors;
  // Set up after Build, so the errors counted are those of the Get calls alone.
  ScopedLogSink sink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  EXPECT_TRUE(sheet->Get("units/archer/body"));
  EXPECT_FALSE(sheet->Get("units/archer/bow"));
  // The second miss still returns null, but adds neither a log line nor another entry in
  // missing().
  EXPECT_FALSE(sheet->Get("units/archer/bow"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("units/archer/bow"), std::string::npos);
  EXPECT_EQ(sheet->missing(), std::vector<std::string>{"units/archer/bow"});
}

TEST(SpriteSheet, ALargePictureWithoutAClearPixelIsOpaque) {
  std::vector<SpriteImage> images;
  images.push_back({"backdrop", 600, 600, std::vector<uint8_t>(600 * 600 * 4, 255)});
  images.push_back({"window", 600, 600, std::vector<uint8_t>(600 * 600 * 4, 255)});
  // The alpha byte of pixel (300, 300). One pixel a single step below 255 is enough to make the
  // picture not opaque.
  images.back().rgba[(300 * 600 + 300) * 4 + 3] = 254;
  images.push_back({"icon", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)});  // too small to cover anything
  auto sheet = SpriteSheet::Build(std::move(images));
  EXPECT_TRUE(sheet->Find("backdrop")->opaque);
  EXPECT_FALSE(sheet->Find("window")->opaque);
  EXPECT_FALSE(sheet->Find("icon")->opaque);
  // Every page is a layer of one set.
  ASSERT_GE(sheet->pages().size(), 1u);
  for (size_t i = 0; i < sheet->pages().size(); ++i) {
    ASSERT_TRUE(sheet->pages()[i]->layers);
    // A page's index is also its place in the set. at() throws if the set is shorter than the list
    // of pages, instead of reading past its end.
    EXPECT_EQ(sheet->pages()[i]->layers->images.at(i), sheet->pages()[i].get());
  }
}

// Pictures that no page holds, or that would leave most of theirs empty, get images of their own;
// the rest share the pages as before.
TEST(SpriteSheet, LargePicturesGetImagesOfTheirOwnOrAreLeftOut) {
  // Each picture has its own red value, which later shows whose pixels an image holds. Alpha stays
  // 255 throughout.
  auto solid = [](std::string name, int width, int height, uint8_t red) {
    SpriteImage image{std::move(name), width, height, std::vector<uint8_t>(size_t(width) * height * 4, 255)};
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = red;
    return image;
  };
  std::vector<SpriteImage> images;
  images.push_back(solid("huge", 5000, 4, 1));
  images.push_back(solid("wide", 3000, 4, 2));
  images.push_back(solid("backdrop", 1080, 1920, 3));
  images.push_back(solid("fence", 1080, 170, 4));
  images.push_back(solid("icon", 8, 8, 5));
  ScopedLogSink quiet([](LogLevel, std::string_view) {});
  auto sheet = SpriteSheet::Build(std::move(images));
  // At 5000 pixels wide the picture is left out altogether, while 3000 still earns an image of its
  // own.
  EXPECT_FALSE(sheet->Find("huge"));
  ASSERT_EQ(sheet->pages().size(), 3u) << "one shared page, two images of their own";
  const DynamicImage& shared = *sheet->pages()[0];
  EXPECT_EQ(shared.width, SpriteSheet::kPageSize);
  for (const char* name : {"fence", "icon"}) EXPECT_EQ(sheet->Find(name)->page, &shared) << name;
  // The list takes its element type from the first tuple, the only one spelled out; the second
  // converts to it.
  for (auto [name, width, height, red] : {std::tuple{"backdrop", 1080, 1920, 3}, {"wide", 3000, 4, 2}}) {
    const Sprite& sprite = *sheet->Find(name);
    const DynamicImage& own = *sprite.page;
    EXPECT_NE(&own, &shared) << name;
    // An image of its own belongs to no layer set, unlike a shared page.
    EXPECT_FALSE(own.layers) << name;
    EXPECT_EQ(glm::ivec2(own.width, own.height), glm::ivec2(width, height)) << name;
    EXPECT_EQ(sprite.uv, (Rect{0, 0, 1, 1})) << name;
    // Must hold before pixels[0] is read below, since an empty vector has no first element.
    ASSERT_EQ(own.pixels.size(), size_t(width) * height * 4) << name;
    EXPECT_EQ(own.pixels[0], red) << name;
  }
  EXPECT_TRUE(sheet->Find("backdrop")->opaque);
}

}  // namespace
}  // namespace keg
