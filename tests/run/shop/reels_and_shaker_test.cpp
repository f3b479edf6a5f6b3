/*
 * Checks the slot reel from its arithmetic up to a timed stop, and the shaker that jolts the
 * machine's frame. The reel is a strip of 100-high items, one per option and rarity, that wraps
 * around: scroll position y shows item y / 100 at the top. The plain tests cover the wrapping and
 * the choice of item, and the fixture tests then drive a real SlotReel through snap, spin and
 * stop. The shaker tests are about returning to the exact resting place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/template.h"
#include "engine/widgets/widget_fixture.h"
#include "run/shop/slot_machine_shaker.h"
#include "run/shop/slot_reel.h"

namespace keg::test {
namespace {

TEST(ReelMaths, WrapsIntoTheStripAndFindsTheNearestCopy) {
  EXPECT_FLOAT_EQ(reel::WrapY(410, 400), 10);
  EXPECT_FLOAT_EQ(reel::WrapY(-10, 400), 390);
  EXPECT_FLOAT_EQ(reel::WrapY(-10, 1), -10);  // too short a strip is left alone
  // The copies of 100 on a 400 strip lie at 100, 500 and 900; from 790 the last is 110 away and
  // 500 is 290 away. The next case goes below zero for the same reason: -50 is 60 from 10, while
  // 350 is 340 away.
  EXPECT_FLOAT_EQ(reel::NearestEquivalentY(790, 100, 400), 900);
  EXPECT_FLOAT_EQ(reel::NearestEquivalentY(10, 350, 400), -50);
}

TEST(ReelMaths, NearestItemPrefersTheRarityThenAnyRarityAndTiesGoLow) {
  // Two options, Common then Legendary (rarity 3): items C0 C1 L0 L1.
  const std::vector<reel::ItemKey> items{{0, 0}, {1, 0}, {0, 3}, {1, 3}};
  // Arguments after the items are the current top index, the option and the rarity. The exact pair
  // wins here over C1, which has the right option but the wrong rarity.
  EXPECT_EQ(reel::FindNearestItemIndex(items, 0, 1, 3), 3);
  EXPECT_EQ(reel::FindNearestItemIndex(items, 3, 0, 0), 0);
  EXPECT_EQ(reel::FindNearestItemIndex(items, 1, 0, 1), 0);  // no Rare item: option 0, ties low
  EXPECT_EQ(reel::FindNearestItemIndex(items, 2, 5, 0), 2);  // no such option: the top item
  // An empty strip gives 0, not the index passed in.
  EXPECT_EQ(reel::FindNearestItemIndex({}, 4, 0, 0), 0);
}

class ReelTest : public WidgetTest {
 protected:
  ReelTest()
      : _item(std::make_unique<Template>("reel_item", [](SceneObject& root) {
          root.AddComponent<RectTransform>();
          root.AddComponent<ReelItem>();
        })) {
    SceneObject* window = Box("Window", {540, 960}, {100, 100});
    content = &SceneObject::Create("Content", window)->AddComponent<RectTransform>();
    reel = &window->AddComponent<SlotReel>();
    reel->viewport = Ref<RectTransform>(window->GetComponent<RectTransform>());
    reel->content = Ref<RectTransform>(content);
  }

  // The same template serves each rarity, so items differ by key and place only. The rarities are
  // set first, and the strip is expected to be complete after SetOptions.
  void Build(int options, std::vector<SlotReel::CardRarity> rarities) {
    std::vector<SlotReel::RarityPrefab> prefabs;
    for (SlotReel::CardRarity r : rarities) prefabs.push_back({r, _item.get()});
    reel->SetRarityPrefabs(prefabs, false);
    reel->SetOptions(std::vector<SlotReel::Option>(static_cast<size_t>(options)), true);
  }
  float Y() { return content->anchoredPosition().y; }

  RectTransform* content = nullptr;
  SlotReel* reel = nullptr;

 private:
  std::unique_ptr<Template> _item;
};

TEST_F(ReelTest, BuildsOneItemPerOptionAndRarityInRarityOrder) {
  Build(2, {SlotReel::CardRarity::Legendary, SlotReel::CardRarity::Common});
  ASSERT_EQ(reel->itemCount(), 4);
  EXPECT_FLOAT_EQ(content->size().y, 400);
  EXPECT_FLOAT_EQ(reel->items()[2]->GetComponent<RectTransform>()->anchoredPosition().y, -200);
  // Legendary was given first but sorts last, so its option 1 is item 3, at 300; in the given
  // order it would be item 1, at 100.
  reel->SnapTo(1, SlotReel::CardRarity::Legendary);
  EXPECT_FLOAT_EQ(Y(), 300);
  // A rarity with no item falls back to that option in any rarity; a negative option wraps.
  reel->SnapTo(-1, SlotReel::CardRarity::Rare);
  EXPECT_FLOAT_EQ(Y(), 300);
}

TEST_F(ReelTest, SpinsOnRealTimeAndWrapsOnce) {
  Build(2, {SlotReel::CardRarity::Common, SlotReel::CardRarity::Legendary});
  content->SetAnchoredY(390);
  reel->StartSpin();
  world.SetTimeScale(0);
  Step(1, 0.01f);
  // From 390 the reel moves 14 in 0.01 s to 404, which wraps on the 400 strip to 4.
  EXPECT_NEAR(Y(), 4, 1e-3);
}

TEST_F(ReelTest, AStopWaitsOutTheShortestSpinThenSettlesOnTheItem) {
  Build(3, {SlotReel::CardRarity::Common, SlotReel::CardRarity::Epic});
  reel->StartSpin();
  RoutineHandle stop = reel->StartRoutine(reel->StopAt(2, SlotReel::CardRarity::Epic));
  // 25 frames are 0.4 s, still inside the shortest spin, so the stop already asked for must not
  // have ended it.
  for (int i = 0; i < 25; ++i) Step(1, 0.016f);
  EXPECT_TRUE(reel->spinning());
  for (int i = 0; i < 60; ++i) Step(1, 0.016f);
  EXPECT_FALSE(stop.running());
  // Three options in two rarities make six items; option 2 in Epic is the last, index 5, hence
  // 500.
  EXPECT_FLOAT_EQ(Y(), 500);
}

TEST_F(ReelTest, AStopOnAReelAtRestEndsAtOnce) {
  Build(2, {SlotReel::CardRarity::Common});
  RoutineHandle stop = reel->StartRoutine(reel->StopAt(1, SlotReel::CardRarity::Common));
  for (int i = 0; i < 30; ++i) Step(1, 0.016f);
  EXPECT_FALSE(stop.running());
  // Without a spin there is nothing to wait out, yet the reel must still go to the item asked for.
  EXPECT_FLOAT_EQ(Y(), 100);
}

class ShakerTest : public WidgetTest {
 protected:
  ShakerTest() {
    frame = Box("Frame", {540, 1500}, {500, 128});
    rect = frame->GetComponent<RectTransform>();
    rest = rect->anchoredPosition();
    shaker = &frame->AddComponent<SlotMachineShaker>();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.016f) Step(1, 0.016f);
  }

  SceneObject* frame = nullptr;
  RectTransform* rect = nullptr;
  SlotMachineShaker* shaker = nullptr;
  Vec2 rest{0, 0};
};

// Each Play comes while the frame is displaced. Taking that displaced place as the new rest would
// make the frame drift a little with every restart.
TEST_F(ShakerTest, ARestartMidShakeStillSettlesWhereTheFrameRested) {
  for (int i = 0; i < 3; ++i) {
    shaker->Play();
    Run(0.2f);
    EXPECT_NE(rect->anchoredPosition(), rest);
  }
  Run(1.5f);
  EXPECT_FALSE(shaker->playing());
  EXPECT_EQ(rect->anchoredPosition(), rest);
  EXPECT_FLOAT_EQ(frame->localScale().x, 1);
}

TEST_F(ShakerTest, StopAndResetPutsTheFrameBackAtOnce) {
  shaker->Play();
  Run(0.3f);
  // No frame passes before the checks, so the call itself has to restore place and scale.
  shaker->StopAndReset();
  EXPECT_EQ(rect->anchoredPosition(), rest);
  EXPECT_FLOAT_EQ(frame->localScale().x, 1);
}

}  // namespace
}  // namespace keg::test
