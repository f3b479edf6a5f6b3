/*
 * Checks the visuals that hang on a unit: its HP bar, the look chosen for its level and the type
 * icon shown in the shop. The bar and the visual controller are built by hand and driven through
 * their setters, which clamp what they are given. The icon sits on a full unit and follows the
 * game phase, so the world must step after a phase change before its state is read.
 */
#include "battle/feedback/hp_bar.h"
#include "battle/feedback/unit_shop_type_icon.h"
#include "battle/feedback/unit_visual_controller.h"
#include "battle/units/unit_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"

namespace keg::test {
namespace {

using UnitFeedbackTest = UnitFieldTest;

// The fill's scale of 2 is the full width that later ratios are measured against.
HPbar& MakeBar() {
  SceneObject* root = SceneObject::Create("HPbar");
  SceneObject* fill = SceneObject::Create("fill", root);
  fill->SetLocalScale(Vec3(2, 0.2f, 1));
  auto& bar = root->AddComponent<HPbar>();
  bar.fill = fill;
  bar.fillSR = &fill->AddComponent<SpriteRenderer>();
  bar.frameSR = &SceneObject::Create("frame", root)->AddComponent<SpriteRenderer>();
  return bar;
}

TEST_F(UnitFeedbackTest, TheHpBarShrinksFromTheRightAndHidesAtNothing) {
  HPbar& bar = MakeBar();
  // Half of width 2 is 1, and the centre moves to -0.5, so the left edge stays at -1 as on a full
  // bar.
  bar.SetRatio(0.5f);
  EXPECT_EQ(bar.fill->localScale(), Vec3(1, 0.2f, 1));
  EXPECT_EQ(bar.fill->localPosition().x, -0.5f);  // a quarter of the base width to the left
  bar.SetRatio(0.0005f);
  EXPECT_FALSE(bar.fillVisible());
  EXPECT_FALSE(bar.frameSR->enabled());
  // A ratio above 1 counts as 1, and the bar must come back after having been hidden.
  bar.SetRatio(3);
  EXPECT_TRUE(bar.fillVisible());
  EXPECT_EQ(bar.fill->localScale(), Vec3(2, 0.2f, 1));
}

TEST_F(UnitFeedbackTest, VisualStagesMatchByLevel) {
  UnitVisualData data;
  auto stage = [](int lo, int hi, const char* sprite) {
    UnitVisualData::Stage s;
    s.minLevel = lo;
    s.maxLevel = hi;
    s.sprite = sprite;
    return s;
  };
  data.stages = {stage(1, 1, "a"), stage(2, 2, "b"), stage(3, 5, "c")};
  EXPECT_EQ(data.GetStage(4)->sprite, "c");
  EXPECT_EQ(data.GetStage(9)->sprite, "c");  // no match: the last
  // Level 2 falls in both ranges, and the stage that spans fewer levels is expected to win.
  data.stages = {stage(1, 3, "wide"), stage(2, 3, "narrow")};
  EXPECT_EQ(data.GetStage(2)->sprite, "narrow");
  EXPECT_EQ(UnitVisualData{}.GetStage(1), nullptr);
}

TEST_F(UnitFeedbackTest, TheVisualControllerAppliesScaleTintAndTheCloneLook) {
  auto data = std::make_shared<UnitVisualData>();
  UnitVisualData::Stage one, two;
  two.minLevel = two.maxLevel = 2;
  two.localScale = Vec3(1.2f, 1.2f, 1);
  two.tint = Color{1, 0.5f, 0.5f, 1};
  data->stages = {one, two};
  SceneObject* root = SceneObject::Create("Body");
  SceneObject* effect = SceneObject::Create("glow", root);
  root->AddComponent<SpriteRenderer>();
  auto& visual = root->AddComponent<UnitVisualController>();
  visual.visualData = data;
  visual.effect2_0 = effect;
  visual.SetLevel(2, false);
  EXPECT_EQ(root->localScale(), Vec3(1.2f, 1.2f, 1));
  EXPECT_TRUE(effect->activeSelf());
  visual.SetExtraAlpha(1.5f);
  // A zero scale is raised to 0.01 rather than collapsing the sprite: 1.2 x 0.01 = 0.012.
  visual.SetExtraVisualScale(0);
  EXPECT_EQ(visual.extraAlpha(), 1);
  EXPECT_NEAR(root->localScale().x, 0.012f, 1e-6f);
  // The extra alpha multiplies the tint's own alpha and leaves its colour channels as they are.
  visual.SetExtraAlpha(0.5f);
  EXPECT_EQ(visual.targetRenderer->color, (Color{1, 0.5f, 0.5f, 0.5f}));
  // No stage covers level 3, so the last stage applies, but the level 2 effect still goes off.
  visual.SetLevel(3, false);
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(UnitFeedbackTest, TheTypeIconShowsOnlyInTheShopAtOneSizeOnScreen) {
  static const Sprite tag;
  UnitShopTypeIcon::SetTypeTagSpriteSource([](UnitDef::UnitType) { return &tag; });
  auto& flow = MakeController(GamePhase::Shop, true);
  UnitDef row = Row("viking");
  Unit& unit = MakeUnit("viking", Unit::AttackMode::Melee, {0, 0}, [&](Unit& u) {
    u.unitDef = &row;
    u.object().SetLocalScale(Vec3(2, 2, 1));
  });
  auto* icon = unit.GetComponent<UnitShopTypeIcon>();
  Step();
  ASSERT_TRUE(icon->iconRenderer);
  EXPECT_TRUE(icon->iconRenderer->enabled());
  // The unit is scaled by 2, so the icon's local scale has to make up for its parent to reach this
  // world scale.
  EXPECT_NEAR(icon->iconTransform->lossyScale().x, 0.24f, 1e-5f);
  flow.phase = GamePhase::Combat;
  Step();
  EXPECT_FALSE(icon->iconRenderer->enabled());
  // The sprite source is static and outlives the test, so it is reset here for the tests that
  // follow.
  UnitShopTypeIcon::SetTypeTagSpriteSource(nullptr);
}

}  // namespace
}  // namespace keg::test
