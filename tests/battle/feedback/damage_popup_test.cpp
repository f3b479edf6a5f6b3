/*
 * Checks how a damage popup sizes, colours and ages its text. Damage is first turned into a ratio,
 * and both the text scale and the sorting order are read from that ratio. InitScaled writes the
 * number and its gradient to the text on a child object, and world steps then age the popup until
 * it removes itself.
 */
#include "battle/feedback/damage_popup.h"

#include <gtest/gtest.h>

#include "engine/render/sorting.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/world.h"

namespace keg::test {
namespace {

TEST(DamagePopupTest, SizeAndDrawingOrderGrowWithTheDamage) {
  World world;
  DamagePopup& popup = SceneObject::Create("Popup")->AddComponent<DamagePopup>();
  struct Case {
    int damage;
    bool critical;
    float scale;
    int order;
  };
  // 850 lies halfway between 200 and 1500, so it gets scale 1.5 and order 300, while 9000 stays at
  // the top values. A critical enlarges 1.5 to 2.7 but leaves the order alone.
  for (Case c : {Case{100, false, 1, 100}, Case{200, false, 1, 100}, Case{850, false, 1.5f, 300},
                 Case{1500, false, 2, 500}, Case{9000, false, 2, 500}, Case{850, true, 2.7f, 300}}) {
    float ratio = popup.ScaleRatio(c.damage, 1);
    EXPECT_FLOAT_EQ(popup.TextScaleFor(ratio, c.critical), c.scale) << c.damage;
    EXPECT_EQ(popup.SortingOrderFor(ratio), c.order) << c.damage;
  }
  // With this reference the second argument becomes the divisor: 200 / 400.
  popup.scaleReference = DamagePopup::ScaleReference::MaxPlacedBaseDamage;
  EXPECT_FLOAT_EQ(popup.ScaleRatio(200, 400), 0.5f);
}

TEST(DamagePopupTest, ColoursFollowTheGradeAndCriticalsTheirOwn) {
  World world;
  SceneObject* root = SceneObject::Create("Popup");
  root->AddComponent<SortingGroup>();
  TextRenderer& text = SceneObject::Create("Text", root)->AddComponent<TextRenderer>();
  DamagePopup& popup = root->AddComponent<DamagePopup>();
  struct Case {
    HitGrade grade;
    bool critical;
    Color top;
  };
  // The last two cases differ only in the critical flag, which overrides the grade's colours.
  for (Case c :
       {Case{HitGrade::Normal, false, {1, 0.8f, 0.35f, 1}}, Case{HitGrade::Rare, false, {0.7f, 0.95f, 1, 1}},
        Case{HitGrade::Hero, false, {0.95f, 0.8f, 1, 1}}, Case{HitGrade::Legend, false, {1, 0.95f, 0.6f, 1}},
        Case{HitGrade::Legend, true, {1, 0.9f, 0.9f, 1}}}) {
    popup.InitScaled(850, c.critical, c.grade, 1);
    EXPECT_TRUE(text.style.gradient);
    EXPECT_EQ(text.style.gradientCorners[3], c.top) << int(c.grade);  // top left
    EXPECT_EQ(text.text(), "850");
  }
}

TEST(DamagePopupTest, ItPunchesInThenFadesOverItsLife) {
  World world;
  DamagePopup& popup = SceneObject::Create("Popup")->AddComponent<DamagePopup>();
  EXPECT_FLOAT_EQ(popup.PunchAt(0), 1);
  EXPECT_FLOAT_EQ(popup.PunchAt(0.18f), 1.8f);
  EXPECT_NEAR(popup.PunchAt(1.2f), 1, 1e-5);
  EXPECT_FLOAT_EQ(popup.AlphaAt(0.5f), 1);
  EXPECT_NEAR(popup.AlphaAt(0.87f), 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(popup.AlphaAt(1.2f), 0);
  Ref<SceneObject> alive(&popup.object());
  popup.InitScaled(10, false, HitGrade::Normal, 1);
  // 73 steps of 1/60 s come to about 1.217 s, just past the 1.2 s at which the alpha reaches 0.
  for (int i = 0; i < 73; ++i) world.Step(1.0f / 60);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace keg::test
