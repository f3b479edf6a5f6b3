#include "engine/render/draw_batches.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

Quad Box(const Rect& r) {
  Color c = Color::White();
  return {{{{r.x, r.y + r.height}, {0, 1}, c},
           {{r.x + r.width, r.y + r.height}, {1, 1}, c},
           {{r.x + r.width, r.y}, {1, 0}, c},
           {{r.x, r.y}, {0, 0}, c}}};
}

constexpr Rect kView{0, 0, 1080, 1920};

class Batching : public testing::Test {
 protected:
  Batching() {
    for (DynamicImage* image : {&page, &atlas}) {
      image->width = image->height = 4;
      image->version = 1;
    }
  }
  void Picture(const Rect& r, const DynamicImage& image, std::optional<Rect> clip = {}) {
    Quad q = Box(r);
    list.AddUiQuads(&image, {&q, 1}, {.clip = clip});
  }
  void Text(const Rect& r) {
    Quad q = Box(r);
    list.AddUiSdfQuads(atlas, {}, {&q, 1}, {});
  }
  // The items of each call, by the order they were added in.
  std::vector<std::vector<uint32_t>> Calls() {
    list.Sort();
    batches.Plan(list, {-5, -5, 10, 10}, kView);
    std::vector<std::vector<uint32_t>> calls;
    for (const DrawBatch& b : batches.batches()) {
      auto& call = calls.emplace_back();
      for (uint32_t i = b.firstItem; i < b.firstItem + b.itemCount; ++i)
        call.push_back(list.items()[batches.order()[i]].sequence);
    }
    return calls;
  }

  DynamicImage page, atlas, other;
  DrawList list;
  DrawBatches batches;
};

using CallList = std::vector<std::vector<uint32_t>>;

TEST_F(Batching, ButtonsAndTheirLabelsDrawInOneCallEachWhereNothingOverlaps) {
  // A column of buttons, each a picture with a label on it and a badge beside it.
  for (int i = 0; i < 4; ++i) {
    float y = 100.0f + 200.0f * float(i);
    Picture({100, y, 600, 150}, page);
    Text({150, y + 30, 400, 90});
    Picture({720, y, 100, 100}, WhiteImage());
  }
  // The badges are in plain colour: they draw in the pictures' call.
  EXPECT_EQ(Calls(), (CallList{{0, 2, 3, 5, 6, 8, 9, 11}, {1, 4, 7, 10}}));
}

TEST_F(Batching, ATransparentItemIsNotDrawnAndHidesNothing) {
  Picture({0, 0, 100, 100}, page);
  Quad blocker = Box({0, 0, 1080, 1920});  // a clear image that only catches taps
  for (QuadVertex& v : blocker.corners) v.color.a = 0;
  list.AddUiQuads(nullptr, {&blocker, 1}, {});
  Text({0, 0, 100, 100});
  Picture({200, 0, 100, 100}, page);
  EXPECT_EQ(Calls(), (CallList{{0, 3}, {2}}));
}

TEST_F(Batching, WhatAnOpaqueBackdropCoversIsNotDrawn) {
  // A sprite of the world, a picture of the UI, the backdrop over them, a text on it.
  const CallList hidden{{2}, {3}}, shown{{0}, {1, 2}, {3}};
  struct Case {
    const char* what;
    Rect rect;
    float alpha;
    bool opaque;
    const CallList& calls;
  };
  const Case cases[] = {
      {"over the whole view", {-10, -10, 1100, 1940}, 1, true, hidden},
      {"just the view", kView, 1, true, hidden},
      {"short of an edge", {0, 1, 1080, 1919}, 1, true, shown},
      {"faded", kView, 0.9f, true, shown},
      {"with clear pixels", kView, 1, false, shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.Clear();
    Quad world = Box({-4, -4, 1, 1});
    list.AddQuads(&page, {&world, 1}, SortKey::Single(0, 0, 1));
    Picture({0, 0, 100, 100}, page);
    Quad cover = Box(c.rect);
    for (QuadVertex& v : cover.corners) v.color.a = c.alpha;
    list.AddUiQuads(&page, {&cover, 1}, {}, c.opaque);
    Text({0, 0, 100, 100});
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(Batching, TheCoverDrawsAloneAndWithoutBlending) {
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "solid" : "faded");
    list.Clear();
    Quad cover = Box(kView);
    for (QuadVertex& v : cover.corners) v.color.a = solid ? 1 : 0.9f;
    list.AddUiQuads(&page, {&cover, 1}, {}, true);
    Picture({0, 0, 100, 100}, page);  // on the backdrop, of the same page
    std::vector<bool> blends;
    CallList calls = Calls();
    for (const DrawBatch& b : batches.batches()) blends.push_back(b.blend);
    EXPECT_EQ(calls, solid ? (CallList{{0}, {1}}) : (CallList{{0, 1}}));
    EXPECT_EQ(blends, solid ? (std::vector<bool>{false, true}) : (std::vector<bool>{true}));
  }
}

TEST_F(Batching, AnItemNeverMovesPastOneItOverlaps) {
  Picture({0, 0, 500, 500}, page);    // a panel
  Text({50, 50, 300, 100});           // its title
  Picture({40, 40, 100, 100}, page);  // an icon over the title: it must stay on top of it
  Picture({600, 0, 100, 100}, page);  // beside all of it: joins the panel
  EXPECT_EQ(Calls(), (CallList{{0}, {1}, {2, 3}}));
}

TEST_F(Batching, EdgesThatOnlyTouchShareNoPixel) {
  Picture({0, 0, 100, 100}, page);
  Text({100, 0, 100, 100});
  Picture({200, 0, 100, 100}, page);
  Picture({100, 99.5f, 100, 100}, page);  // overlaps the label by half a unit
  EXPECT_EQ(Calls(), (CallList{{0, 2}, {1}, {3}}));
}

TEST_F(Batching, AClipBoundsWhatAnItemCovers) {
  // A scrolled list: the second row's picture reaches under the title, but its clip keeps it out.
  Rect view{0, 200, 500, 500};
  Picture({0, 100, 500, 200}, page, view);
  Text({0, 0, 500, 190});
  Picture({0, 100, 500, 200}, page, view);
  Picture({0, 100, 500, 200}, page, Rect{0, 0, 500, 500});  // this clip lets it reach the title
  EXPECT_EQ(Calls(), (CallList{{0, 2}, {1}, {3}}));
}

TEST_F(Batching, TheWorldAndTheUiNeverShareOrSwap) {
  Quad q = Box({0, 0, 1, 1});
  list.AddQuads(&page, {&q, 1}, SortKey::Single(0, 0, 1));
  Picture({500, 500, 10, 10}, other);
  Picture({600, 600, 10, 10}, page);
  EXPECT_EQ(Calls(), (CallList{{0}, {1}, {2}}));
}

TEST_F(Batching, TheLookBackIsBounded) {
  // Far more calls of other images than an item looks back through: the last picture starts anew.
  std::vector<DynamicImage> images(DrawBatches::kLookBack + 1);
  Picture({0, 0, 10, 10}, page);
  for (size_t i = 0; i < images.size(); ++i) Picture({20.0f * float(i + 1), 0, 10, 10}, images[i]);
  Picture({0, 100, 10, 10}, page);
  auto calls = Calls();
  ASSERT_EQ(calls.size(), images.size() + 2);
  EXPECT_EQ(calls.back(), std::vector<uint32_t>{uint32_t(images.size() + 1)});
}

}  // namespace
}  // namespace keg
