/*
 * Tests the two ways the UI talks to the player: a toast that rises, fades and hides, and a popup
 * that asks before running an action. Each fixture builds its widget dormant, so that the fields
 * are set before it wakes, and the tests drive it by calls, button presses and steps. A step is
 * 0.0625 s, which the expected positions and alphas depend on. Both widgets must work while game
 * time is stopped.
 */
#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "support/captured_log.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"
#include "ui_fixture.h"

namespace keg::test {
namespace {

class ToastTest : public UiTest {
 protected:
  // The canvas group is left empty on purpose, for the toast to make at its wake. The name lets
  // one test hold two toasts.
  FloatingTextUI& MakeToast(const std::string& name = "Toast") {
    FloatingTextUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* holder = Box(name);
      made = &holder->AddComponent<FloatingTextUI>();
      Label& text = TextBox("Text", holder);
      made->textUI = &text;
      made->textRect = text.GetComponent<RectTransform>();
      made->startPos = {0, -500};
    });
    return *made;
  }
  static Vec2 At(const FloatingTextUI& toast) { return toast.textRect->anchoredPosition(); }
  static float Alpha(const FloatingTextUI& toast) { return toast.canvasGroup->alpha; }
};

TEST_F(ToastTest, AMessageRisesAndFadesInRealTimeThenHides) {
  FloatingTextUI& toast = MakeToast();
  ASSERT_TRUE(toast.canvasGroup) << "made on the text's object";
  EXPECT_FALSE(toast.textUI->object().activeSelf());
  EXPECT_EQ(FloatingTextUI::I.get(), &toast);

  world.SetTimeScale(0);
  toast.Show("골드가 부족합니다");
  EXPECT_TRUE(toast.textUI->object().activeSelf());
  EXPECT_EQ(toast.textUI->text(), "골드가 부족합니다");
  EXPECT_EQ(At(toast), Vec2(0, -500));
  EXPECT_FLOAT_EQ(Alpha(toast), 1);

  Step(4);  // 0.25 of 0.6 s
  const float u = 0.25f / 0.6f;
  // The rise eases out with a cube while the fade is linear: at u of about 0.417 the text has
  // climbed about 64 of its 80 units and alpha is about 0.58.
  EXPECT_FLOAT_EQ(At(toast).y, -500 + 80 * (1 - (1 - u) * (1 - u) * (1 - u)));
  EXPECT_FLOAT_EQ(Alpha(toast), 1 - u);

  // Ten steps overshoot the 0.6 s, so progress has to stop at 1, or the text would pass -420 and
  // alpha would drop below 0.
  Step(6);  // 0.625 s: at the end point, faded out, still up for this frame
  EXPECT_EQ(At(toast), Vec2(0, -420));
  EXPECT_FLOAT_EQ(Alpha(toast), 0);
  EXPECT_TRUE(toast.textUI->object().activeSelf());
  Step();
  EXPECT_FALSE(toast.textUI->object().activeSelf());
  EXPECT_EQ(At(toast), Vec2(0, -500));
  EXPECT_FALSE(toast.showing());
}

TEST_F(ToastTest, AMessageCutOffByItsScreenGoingAwayIsGoneWhenItComesBack) {
  FloatingTextUI& toast = MakeToast();
  toast.Show("전설 상점 개방!");
  Step(4);
  toast.object().SetActive(false);
  // Coming back must not resume the cut-off message or leave its text up: the toast is hidden and
  // at its start point again.
  toast.object().SetActive(true);
  EXPECT_FALSE(toast.textUI->object().activeSelf());
  EXPECT_FALSE(toast.showing());
  EXPECT_EQ(At(toast), Vec2(0, -500));
}

TEST_F(ToastTest, ANewMessageReplacesTheOneShownWithAFreshLife) {
  FloatingTextUI& toast = MakeToast();
  toast.Show("first");
  Step(6);
  toast.Show("second");
  toast.Show("third");
  EXPECT_EQ(toast.textUI->text(), "third");
  EXPECT_EQ(At(toast), Vec2(0, -500));
  // Counted from the first message this would be 15 steps, about 0.94 s, and the text would be
  // gone. Each Show has to start the time again.
  Step(9);
  EXPECT_TRUE(toast.textUI->object().activeSelf()) << "0.56 s into the new message's 0.6 s";

  // A message with no duration is never put up, not even for one frame.
  toast.duration = 0;
  toast.Show("never seen");
  EXPECT_FALSE(toast.textUI->object().activeSelf());
}

TEST_F(ToastTest, AMessageToAnInactiveToastGoesToAnActiveOneOrIsDropped) {
  FloatingTextUI& active = MakeToast("Active");
  FloatingTextUI& hidden = MakeToast("Hidden");
  hidden.object().SetActive(false);
  CapturedLog log;
  hidden.Show("안녕");
  EXPECT_EQ(active.textUI->text(), "안녕");
  EXPECT_EQ(log.Count(LogLevel::Info, "FloatingTextUI Show 호출됨"), 2) << "the forwarded call logs again";

  active.object().SetActive(false);
  // With no active toast left the message is lost: neither toast's text changes, and nothing is
  // kept for later.
  hidden.Show("lost");
  EXPECT_EQ(hidden.textUI->text(), "");
  EXPECT_EQ(active.textUI->text(), "안녕");
}

class PopupTest : public UiTest {
 protected:
  PopupTest() { popup = &MakePopup(); }
  // The popup component sits on the holder and hides only the dialog below it, so it stays active
  // and can open again. Buttons, texts and juice are assigned before the wake.
  ConfirmPopup& MakePopup() {
    ConfirmPopup* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* holder = Box("ConfirmPopup");
      auto& juice = holder->AddComponent<UIJuice>();
      SceneObject* dialog = Box("Dialog", holder);
      made = &holder->AddComponent<ConfirmPopup>();
      made->root = dialog;
      made->titleText = &TextBox("Title", dialog);
      made->messageText = &TextBox("Message", dialog);
      made->confirmButton = &Box("Confirm", dialog)->AddComponent<Button>();
      made->cancelButton = &Box("Cancel", dialog)->AddComponent<Button>();
      made->juice = &juice;
      made->popTarget = dialog->GetComponent<RectTransform>();
    });
    return *made;
  }
  ConfirmPopup* popup = nullptr;
  int runs = 0;
};

TEST_F(PopupTest, ConfirmRunsTheActionOnceAndCancelDropsIt) {
  EXPECT_FALSE(popup->isOpen());
  popup->Open("경고", "정말 초기화할까요?", [this] { ++runs; });
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(popup->titleText->text(), "경고");
  EXPECT_EQ(popup->messageText->text(), "정말 초기화할까요?");
  popup->confirmButton->Press();
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(runs, 1);
  popup->Confirm();  // nothing pending: only hides
  EXPECT_EQ(runs, 1);

  popup->Open("a", "b", [this] { ++runs; });
  // Cancel must clear the pending action as well as hide the dialog, so the Confirm after it finds
  // nothing to run.
  popup->cancelButton->Press();
  EXPECT_FALSE(popup->isOpen());
  popup->Confirm();
  EXPECT_EQ(runs, 1);
}

TEST_F(PopupTest, OnlyTheLastQuestionRunsAndAnActionMayAskAgain) {
  int first = 0, second = 0;
  popup->Open("1", "", [&] { ++first; });
  popup->Open("2", "", [&] { ++second; });
  popup->Confirm();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // The action reopens the popup from inside Confirm. The popup has to hide and forget the old
  // action before running it, or it would close the inner question or lose its action.
  popup->Open("outer", "", [&] { popup->Open("inner", "", [&] { ++second; }); });
  popup->Confirm();
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(popup->titleText->text(), "inner");
  popup->Confirm();
  EXPECT_EQ(second, 2);
}

TEST_F(PopupTest, ItOpensVisibleAndPopsAFrameLaterEvenWhilePaused) {
  popup->root->SetLocalScale(0);  // left collapsed by an earlier close animation
  world.SetTimeScale(0);
  // A question without an action is allowed.
  popup->Open("t", "m", nullptr);
  // The scale is restored in Open itself, so the dialog can be seen in the frame before the pop
  // starts.
  EXPECT_FLOAT_EQ(ScaleOf(*popup->root), 1);
  EXPECT_FALSE(popup->juice->popping());
  Step();
  EXPECT_TRUE(popup->juice->popping());
  Step(4);
  EXPECT_FLOAT_EQ(ScaleOf(*popup->root), 1);
}

TEST_F(PopupTest, ThereIsOnePerScene) {
  ConfirmPopup& second = MakePopup();
  EXPECT_EQ(ConfirmPopup::I.get(), popup);
  // The newcomer gives way and the first popup stays registered. No step has run, so the second is
  // only marked for destruction and its reference can still be read.
  EXPECT_TRUE(second.object().IsDestroyRequested());
}

}  // namespace
}  // namespace keg::test
