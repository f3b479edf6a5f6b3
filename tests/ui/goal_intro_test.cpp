/*
 * Tests the goal banner through its phases: the card slams in, settles with a shake, holds and
 * fades out. The fixture builds the banner with or without a separate root, and the tests show it,
 * step the world and compare position, alpha and scale with values worked out from the step
 * length. A step is 0.0625 s here, so changing it changes which phase each check lands in.
 */
#include "ui/goal_intro_canvas_ui.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/tween.h"
#include "ui_fixture.h"

namespace keg::test {
namespace {

class GoalIntroTest : public UiTest {
 protected:
  // The card's place, y 200, is set before the wake, and the banner must return to it after each
  // show. The canvas group is left unassigned for the banner to find on the card. With `withRoot`
  // false the card sits directly under the holder and `root` stays empty.
  GoalIntroCanvasUI& MakeBanner(bool withRoot = true) {
    GoalIntroCanvasUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* holder = Box("GoalIntro");
      SceneObject* root = withRoot ? Box("Root", holder) : holder;
      SceneObject* card = Box("Card", root);
      card->GetComponent<RectTransform>()->SetAnchoredPosition({0, 200});
      card->AddComponent<CanvasGroup>();
      made = &holder->AddComponent<GoalIntroCanvasUI>();
      if (withRoot) made->root = root;
      made->titleText = &TextBox("Title", card);
      made->bodyText = &TextBox("Body", card);
      made->popupTarget = card->GetComponent<RectTransform>();
    });
    return *made;
  }
  static Vec2 CardAt(const GoalIntroCanvasUI& b) { return b.popupTarget->anchoredPosition(); }
  static float Alpha(const GoalIntroCanvasUI& b) { return b.popupCanvasGroup->alpha; }
};

TEST_F(GoalIntroTest, TheCardSlamsInFromAboveSettlesHoldsAndFadesInRealTime) {
  GoalIntroCanvasUI& banner = MakeBanner();
  ASSERT_TRUE(banner.popupCanvasGroup) << "found on the card";
  EXPECT_FALSE(banner.root->activeSelf());

  // With game time stopped, only a banner that runs on real time can leave its starting pose.
  world.SetTimeScale(0);
  banner.Show("맥주통을 지켜라!", 1, "WAVE 1");
  EXPECT_TRUE(banner.root->activeSelf());
  EXPECT_EQ(banner.titleText->text(), "WAVE 1");
  EXPECT_EQ(CardAt(banner), Vec2(0, 234)) << "the kick starts it above its place";
  EXPECT_FLOAT_EQ(Alpha(banner), 0);
  EXPECT_FLOAT_EQ(ScaleOf(banner.popupTarget->object()), 0.62f);

  Step();  // 0.0625 of the 0.12 s slam
  // The slam is about 0.52 through, which the ease turns into about 0.95, so the card is already
  // down to about y 201.8 from 234.
  float a = EaseOutQuart(0.0625f / 0.12f);
  EXPECT_FLOAT_EQ(Alpha(banner), a);
  EXPECT_FLOAT_EQ(CardAt(banner).y, 200 + 34 * (1 - a));
  Step(2);  // into the settle: shaking sideways
  EXPECT_NE(CardAt(banner).x, 0);
  EXPECT_FLOAT_EQ(CardAt(banner).y, 200);

  // Slam, settle, hold and fade: about 0.12 + 0.18 + 1 + 0.22 s in all.
  StepSeconds(1.1f);
  EXPECT_TRUE(banner.root->activeSelf());
  EXPECT_FLOAT_EQ(ScaleOf(banner.popupTarget->object()), 1);
  // About 1.64 s since the show, past the whole 1.52 s.
  StepSeconds(0.35f);
  EXPECT_FALSE(banner.root->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(banner), 0);
  EXPECT_EQ(CardAt(banner), Vec2(0, 200));
}

TEST_F(GoalIntroTest, AShowWithoutATitleKeepsItAndRestartsFromThePop) {
  GoalIntroCanvasUI& banner = MakeBanner();
  banner.Show("first", 2, "WAVE 3");
  StepSeconds(1);
  banner.Show("second", 2);
  EXPECT_EQ(banner.titleText->text(), "WAVE 3");
  EXPECT_EQ(banner.bodyText->text(), "second");
  EXPECT_FLOAT_EQ(Alpha(banner), 0);
  // The first show would have ended at 2.52 s. The second began at 1 s and ends at about 3.52 s,
  // so at 3.4 s it is still up.
  StepSeconds(2.4f);
  EXPECT_TRUE(banner.root->activeSelf()) << "the first show's end has passed; the second's has not";
}

TEST_F(GoalIntroTest, WithoutARootItShowsItsOwnObject) {
  GoalIntroCanvasUI& banner = MakeBanner(false);
  EXPECT_FALSE(banner.object().activeSelf());
  // The banner's own object is inactive here, so the show has to switch it on before any phase can
  // run.
  banner.ShowForSeconds(0.5f);
  EXPECT_TRUE(banner.object().activeSelf());
  EXPECT_TRUE(banner.showing());
  StepSeconds(1.2f);
  EXPECT_FALSE(banner.object().activeSelf());
}

TEST_F(GoalIntroTest, PhasesHaveTheirShortestLengths) {
  GoalIntroCanvasUI& banner = MakeBanner();
  // Zero lengths must still give a finished slam and a clean end. The 0.12 s settle needs two
  // steps, so the card is still up after the second step in all and gone by the fifth.
  banner.fadeInTime = 0;
  banner.settleTime = 0;  // the settle lasts the shake's 0.12 s
  banner.fadeOutTime = 0;
  banner.ShowForSeconds(0);
  Step();  // the slam is one step
  EXPECT_FLOAT_EQ(Alpha(banner), 1);
  Step();
  EXPECT_TRUE(banner.root->activeSelf()) << "still settling";
  Step(3);
  EXPECT_FALSE(banner.root->activeSelf());
}

}  // namespace
}  // namespace keg::test
