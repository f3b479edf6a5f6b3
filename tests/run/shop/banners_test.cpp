/*
 * Plays the wave, clear and legend banners through short stretches of time and checks position,
 * scale, alpha and visibility at chosen moments. Each fixture builds its scene dormant, so the
 * banner component has its references before it wakes. The tests then call a show method, advance
 * the frames with Run and read the scene objects directly. A check made right after a call, with
 * no Run between, pins what the call must do at once. Two plain tests cover the table that maps a
 * legend's id to its picture.
 */
#include <gtest/gtest.h>

#include "engine/widgets/label.h"
#include "engine/widgets/widget_fixture.h"
#include "run/banners/legend_banner_ui.h"
#include "run/banners/wave_start_banner_ui.h"

namespace keg::test {
namespace {

class WaveBannerTest : public WidgetTest {
 protected:
  WaveBannerTest() {
    world.BuildDormant([&] {
      SceneObject* holder = Box("Banners", {540, 900}, {1080, 600});
      banner = &holder->AddComponent<WaveStartBannerUI>();
      waveRoot = Box("Wave", {540, 300}, {700, 200}, holder);
      clearRoot = Box("Clear", {540, 300}, {700, 200}, holder);
      SceneObject* waveRibbon = Box("Ribbon", {350, 100}, {700, 200}, waveRoot);
      SceneObject* clearRibbon = Box("Ribbon", {350, 100}, {700, 200}, clearRoot);
      SceneObject* text = Box("Text", {350, 100}, {600, 100}, waveRibbon);
      // Box leaves an Image on its object; it goes before the Label is added, so the text object
      // does not carry both.
      world.DestroyImmediate(*text->GetComponent<Image>());
      banner->waveText = Ref<Label>(&text->AddComponent<Label>());
      banner->root = Ref<SceneObject>(waveRoot);
      banner->bannerRoot = Ref<RectTransform>(waveRibbon->GetComponent<RectTransform>());
      banner->canvasGroup = Ref<CanvasGroup>(&waveRibbon->AddComponent<CanvasGroup>());
      banner->clearRoot = Ref<SceneObject>(clearRoot);
      banner->clearBannerRoot = Ref<RectTransform>(clearRibbon->GetComponent<RectTransform>());
      banner->clearCanvasGroup = Ref<CanvasGroup>(&clearRibbon->AddComponent<CanvasGroup>());
    });
  }
  // Adds up frames of 0.016 s until the asked time is reached, so it can overshoot by part of a
  // frame: Run(0.25f) makes 16 frames, 0.256 s.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.016f) Step(1, 0.016f);
  }
  float WaveY() { return banner->bannerRoot->anchoredPosition().y; }

  WaveStartBannerUI* banner = nullptr;
  SceneObject* waveRoot = nullptr;
  SceneObject* clearRoot = nullptr;
};

// At time scale 0 the banner must still rise, hold and leave, or a paused game would keep it on
// screen.
TEST_F(WaveBannerTest, RisesPunchesAndLeavesOnRealTime) {
  EXPECT_FALSE(waveRoot->activeSelf());
  world.SetTimeScale(0);
  banner->Play(3);
  EXPECT_TRUE(waveRoot->activeSelf());
  EXPECT_EQ(banner->waveText->text(), "웨이브 3");
  Run(0.25f);
  EXPECT_FLOAT_EQ(WaveY(), 0);
  EXPECT_FLOAT_EQ(banner->canvasGroup->alpha, 1);
  Run(0.6f);
  EXPECT_FALSE(waveRoot->activeSelf());
  EXPECT_FLOAT_EQ(banner->canvasGroup->alpha, 0);
}

TEST_F(WaveBannerTest, AWaveStartedRightAfterAClearTakesTheClearBannerAway) {
  banner->PlayClear();
  Run(0.3f);
  ASSERT_TRUE(clearRoot->activeSelf());
  banner->Play(2);
  EXPECT_FALSE(clearRoot->activeSelf());
  EXPECT_FLOAT_EQ(banner->clearCanvasGroup->alpha, 0);
  // Running on well past both animations shows that nothing left over from the clear banner
  // switches its root on again.
  Run(2);
  EXPECT_FALSE(clearRoot->activeSelf());
  EXPECT_FALSE(waveRoot->activeSelf());
}

TEST_F(WaveBannerTest, ASecondPlayRestartsFromBelowWithTheNewNumber) {
  banner->Play(1);
  // By now the ribbon has reached its rest at 0, so the -180 read below can only come from the
  // second Play, without a frame between.
  Run(0.3f);
  banner->Play(2);
  EXPECT_FLOAT_EQ(WaveY(), -180);
  EXPECT_EQ(banner->waveText->text(), "웨이브 2");
}

// The entry is what lifts and reveals the ribbon; with a duration of 0 it keeps its starting place
// and alpha 0.
TEST_F(WaveBannerTest, AnEntryOfNoLengthStaysHiddenThroughThePunches) {
  banner->enterDuration = 0;
  banner->Play(1);
  Run(0.3f);
  EXPECT_FLOAT_EQ(WaveY(), -180);
  EXPECT_FLOAT_EQ(banner->canvasGroup->alpha, 0);
}

// The lookup is case-sensitive, an empty id finds nothing, and of two rows with one id the earlier
// wins.
TEST(LegendBannerTable, FindsTheFirstRowForTheExactId) {
  LegendBannerSpriteDB table;
  table.entries = {{"dragon", "a", true}, {"dragon", "b", false}, {"Valkyrie", "v", true}};
  EXPECT_EQ(table.TryGet(""), nullptr);
  EXPECT_EQ(table.TryGet("Dragon"), nullptr);
  ASSERT_NE(table.TryGet("dragon"), nullptr);
  EXPECT_EQ(table.TryGet("dragon")->bannerSprite, "a");
}

TEST(LegendBannerTable, TheShippedTableNamesEveryLegendsPicture) {
  auto table = LegendBannerSpriteDB::Load();
  ASSERT_TRUE(table) << table.error;
  for (const char* id : {"DarkBeerKnight", "MasterChef", "Valkyrie", "DrunkenLord", "dragon"}) {
    const LegendBannerSpriteDB::Entry* entry = table->TryGet(id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_TRUE(entry->showBanner);
    EXPECT_FALSE(entry->bannerSprite.empty());
  }
}

class LegendBannerTest : public WidgetTest {
 protected:
  LegendBannerTest() {
    world.BuildDormant([&] {
      // The component sits on the holder, apart from the root it hides, so hiding the banner does
      // not deactivate the component.
      SceneObject* holder = Box("Holder", {540, 900}, {10, 10});
      root = Box("Banner", {540, 900}, {700, 500});
      root->AddComponent<CanvasGroup>();
      ui = &holder->AddComponent<LegendBannerUI>();
      ui->root = Ref<SceneObject>(root);
      ui->bannerImage = Ref<Image>(root->GetComponent<Image>());
    });
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.016f) Step(1, 0.016f);
  }
  SceneObject* root = nullptr;
  LegendBannerUI* ui = nullptr;
};

TEST_F(LegendBannerTest, SlamsHoldsAndFadesAndAShowDuringTheHoldStartsAgain) {
  EXPECT_FALSE(root->activeSelf());
  ui->Show("");
  EXPECT_FALSE(root->activeSelf());
  // Read before the first real Show, since the slam has to end exactly here.
  const Vec2 base = root->GetComponent<RectTransform>()->anchoredPosition();
  ui->Show("units/dragon/icon");
  EXPECT_FLOAT_EQ(root->localScale().x, 0.55f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(root->localScale().x, 1);
  EXPECT_EQ(root->GetComponent<RectTransform>()->anchoredPosition(), base);
  ui->Show("units/dragon/icon");
  EXPECT_FLOAT_EQ(root->localScale().x, 0.55f);
  EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha, 0);
  Run(2.5f);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(ui->showing());
}

}  // namespace
}  // namespace keg::test
