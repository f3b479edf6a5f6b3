/*
 * Checks the easing curves, the pop's scale over its progress, and the two components that play it
 * on scene objects. The curve tests call plain functions with no world. The others step a world by
 * 0.0625 s frames and read the panel's scale after each stretch, so the expected values hang on
 * exact frame counts. In the show and hide tests the button carries both components and the panel
 * is only their target, so hiding the panel leaves them running.
 */
#include "ui/ui_juice.h"

#include "engine/widgets/tween.h"
#include "ui_fixture.h"

namespace keg::test {
namespace {

TEST(PopCurvesTest, EaseOnClampedProgress) {
  const struct {
    float x, cubic, quart, back;
  } cases[] = {
      {-0.5f, 0, 0, 0}, {0, 0, 0, 0},    {0.5f, 0.875f, 0.9375f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {1, 1, 1, 1},     {1.5f, 1, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(UIJuice::EaseOutCubic(c.x), c.cubic) << c.x;
    EXPECT_FLOAT_EQ(EaseOutQuart(c.x), c.quart) << c.x;
    EXPECT_FLOAT_EQ(UIJuice::EaseOutBack(c.x), c.back) << c.x;
  }
  // The back curve overshoots inside the range; the pop cuts it at 1.
  EXPECT_GT(UIJuice::EaseOutBack(0.6f), 1);
}

TEST(PopCurvesTest, ThePopRisesHoldsDipsAndSettlesAtOne) {
  UIJuice juice;
  EXPECT_FLOAT_EQ(juice.ScaleAt(0), 0.9f);
  EXPECT_FLOAT_EQ(juice.ScaleAt(0.3f), 1.05f) << "the back curve is cut at 1 and holds overScale";
  EXPECT_FLOAT_EQ(juice.ScaleAt(0.649f), 1.05f);
  EXPECT_FLOAT_EQ(juice.ScaleAt(0.65f), 1.05f);
  EXPECT_NEAR(juice.ScaleAt(0.85f), 0.98f, 1e-6f);
  // Progress 0.75 is midway through the dip from 0.65 to 0.85, so a scale strictly between the two
  // ends shows a gradual fall and not a jump.
  EXPECT_LT(juice.ScaleAt(0.75f), 1.05f);
  EXPECT_GT(juice.ScaleAt(0.75f), 0.98f);
  EXPECT_FLOAT_EQ(juice.ScaleAt(1), 1);
}

class JuiceTest : public UiTest {
 protected:
  JuiceTest() { juice = &canvas->AddComponent<UIJuice>(); }
  UIJuice* juice = nullptr;
};

TEST_F(JuiceTest, APopPlaysInRealTimeOnAPausedGameAndEndsAtScaleOne) {
  SceneObject* panel = Box("Panel");
  world.SetTimeScale(0);
  juice->Pop(panel->GetComponent<RectTransform>());
  EXPECT_TRUE(juice->popping());
  Step();
  EXPECT_GT(ScaleOf(*panel), 1) << "a quarter of the way in it has overshot";
  // With the step above this makes four frames, 0.25 s, enough for a pop of default length
  // although the time scale is 0.
  Step(3);
  EXPECT_FLOAT_EQ(ScaleOf(*panel), 1);
  EXPECT_FALSE(juice->popping());

  juice->popTime = 0;  // a shortest pop of one step still ends at 1
  juice->Pop(panel->GetComponent<RectTransform>());
  Step();
  EXPECT_FLOAT_EQ(ScaleOf(*panel), 1);
  EXPECT_FALSE(juice->popping());
}

TEST_F(JuiceTest, ANewPopStopsTheLastWhereItWasAndNoRectangleChangesNothing) {
  SceneObject* first = Box("First");
  SceneObject* second = Box("Second");
  juice->popTime = 1;
  juice->Pop(first->GetComponent<RectTransform>());
  Step(2);
  // A null rectangle must leave the running pop alone, so First goes on moving during the next
  // frame.
  juice->Pop(nullptr);
  Step();
  const float reached = ScaleOf(*first);
  EXPECT_NE(reached, 1) << "still popping after a Pop without a rectangle";
  juice->Pop(second->GetComponent<RectTransform>());
  // Read before any step: Pop itself puts the new panel at its starting scale.
  EXPECT_FLOAT_EQ(ScaleOf(*second), 0.9f);
  // Runs 20 frames, 1.25 s, which outlasts the pop of 1 s. First keeps the scale it was stopped
  // at; nothing brings it back to 1.
  StepSeconds(1.2f);
  EXPECT_FLOAT_EQ(ScaleOf(*first), reached);
  EXPECT_FLOAT_EQ(ScaleOf(*second), 1);
}

class ShowHideTest : public UiTest {
 protected:
  ShowHideTest() {
    panel = Box("Panel");
    other = Box("Other");
    SceneObject* button = Box("Button");
    juice = &button->AddComponent<UIJuice>();
    showHide = &button->AddComponent<UIShowHideWithJuice>();
    showHide->target = panel;
    showHide->juice = juice;
    // The null entry is deliberate input: opening has to pass over it and still close the other
    // panel.
    showHide->closeOnOpenTargets = {other, nullptr};
    panel->SetActive(false);
  }
  SceneObject* panel = nullptr;
  SceneObject* other = nullptr;
  UIJuice* juice = nullptr;
  UIShowHideWithJuice* showHide = nullptr;
};

TEST_F(ShowHideTest, OpeningPopsThePanelAndClosesTheOthersAFrameLater) {
  showHide->Toggle();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(juice->popping());
  EXPECT_TRUE(other->activeSelf());
  Step();
  EXPECT_FALSE(other->activeSelf());

  showHide->Toggle();  // animateClose is off: gone at once, pop or not
  EXPECT_FALSE(panel->activeSelf());

  showHide->closeOnOpenTargets = {panel};  // a panel that closes itself a frame after opening
  showHide->Open();
  Step();
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ShowHideTest, AnAnimatedCloseShrinksThenHidesAndIgnoresCallsMeanwhile) {
  showHide->animateClose = true;
  showHide->Open();
  Step(4);
  showHide->Close();
  EXPECT_TRUE(showHide->busy());
  Step();
  EXPECT_LT(ScaleOf(*panel), 1);
  EXPECT_GT(ScaleOf(*panel), 0.9f);
  showHide->Open();
  showHide->Toggle();
  // Had this call restarted the close, the panel would still be up two frames later, as 0.125 s is
  // less than 0.15 s. Counted from the first Close, the third frame reaches 0.1875 s and hides it.
  showHide->Close();
  Step();
  EXPECT_TRUE(panel->activeSelf());
  Step();
  EXPECT_FALSE(panel->activeSelf()) << "0.15 s after the first Close";
  EXPECT_FLOAT_EQ(ScaleOf(*panel), 1);
  EXPECT_FALSE(showHide->busy());
}

TEST_F(ShowHideTest, DeactivatedMidCloseItFinishesTheCloseAndStaysUsable) {
  showHide->animateClose = true;
  showHide->Open();
  Step(4);
  showHide->Close();
  Step();
  // No step follows, so the close has to complete inside the deactivation: panel hidden, scale
  // back at 1, busy cleared. If busy stayed set, the Open below would be ignored.
  showHide->object().SetActive(false);
  EXPECT_FALSE(showHide->busy());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(ScaleOf(*panel), 1);
  showHide->object().SetActive(true);
  showHide->Open();
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(ShowHideTest, APanelWithoutARectangleOpensWithoutAPop) {
  // Created directly and not through Box, which would add a RectTransform.
  SceneObject* bare = SceneObject::Create("Bare");
  bare->SetActive(false);
  showHide->target = bare;
  showHide->Open();
  EXPECT_TRUE(bare->activeSelf());
  EXPECT_FALSE(juice->popping());
}

}  // namespace
}  // namespace keg::test
