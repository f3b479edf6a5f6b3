// The nickname screen: when it shows, what keeps it up, and the three choices.
#include <gtest/gtest.h>

#include "account/account_fixture.h"
#include "account/tutorial_gate.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "meta/profile/first_login_player_name_setup_ui.h"

namespace keg::test {
namespace {

// Runs the nickname screen against a real SaveManager and the tutorial gate, and reads the outcome
// from the dialog's active state and the stored name. Whether the dialog shows depends on two
// things: a player who has not chosen a name, or a tutorial not yet seen. Each test therefore sets
// the tutorial state and the store first and calls MakeScreen last. Shown and Confirm use the
// screen that MakeScreen creates, so they cannot be called before it.
class FirstLoginNameTest : public AccountTest {
 protected:
  void MakeScreen() {
    toastText = &MakeToast();
    world.BuildDormant([&] {
      SceneObject* holder = SceneObject::Create("NicknameScreen");
      SceneObject* dialog = SceneObject::Create("Dialog", holder);
      SceneObject* input = SceneObject::Create("NameInput", dialog);
      input->AddComponent<RectTransform>();
      screen = &holder->AddComponent<FirstLoginPlayerNameSetupUI>();
      screen->root = dialog;
      screen->nameInput = &input->AddComponent<InputField>();
      screen->currentNameText = &SceneObject::Create("CurrentName", dialog)->AddComponent<Label>();
      screen->confirmButton = &SceneObject::Create("Confirm", dialog)->AddComponent<Button>();
      screen->randomButton = &SceneObject::Create("Random", dialog)->AddComponent<Button>();
      screen->skipButton = &SceneObject::Create("Skip", dialog)->AddComponent<Button>();
      screen->floatingTextUI = FloatingTextUI::I;
    });
    // One frame for the screen to decide whether it shows; the tests look at it right after this.
    Step();
  }
  // Expects the asynchronous mark to finish within the call, with no frames stepped. A failed
  // ASSERT in a helper leaves the helper and not the test.
  void TutorialSeen() { ASSERT_TRUE(TutorialGateManager::MarkCurrentTutorialSeenAsync().done()); }
  bool Shown() const { return screen->root->activeSelf(); }
  // Takes the player's path, typing and then pressing the button, so the name goes through the
  // screen's own checks.
  void Confirm(const std::string& typed) {
    screen->nameInput->SetText(typed);
    screen->confirmButton->Press();
    Step();
  }

  FirstLoginPlayerNameSetupUI* screen = nullptr;
  Label* toastText = nullptr;
};

TEST_F(FirstLoginNameTest, ANewPlayerMustChooseAndARefusedNameFloatsTheReason) {
  TutorialSeen();
  SaveManager& store = MakeStore();
  MakeScreen();
  ASSERT_TRUE(store.IsPlayerNameSetupRequired());
  ASSERT_TRUE(Shown());
  // The name the new player was given. It is kept to show that a refused entry changes nothing.
  const std::string generated = store.GetPlayerName();
  EXPECT_EQ(screen->nameInput->text(), generated);
  EXPECT_EQ(screen->currentNameText->text(), generated);

  screen->Hide();
  EXPECT_TRUE(Shown()) << "the screen stays up while no name has been chosen";

  // The exclamation mark is what breaks the rule, since the same name without it is accepted
  // below.
  Confirm("바이킹!");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toastText->text(), "닉네임에는 한글, 영문, 숫자만 사용할 수 있습니다.");
  EXPECT_EQ(store.GetPlayerName(), generated);

  // The spaces around the name are trimmed and not refused, so the stored name has none.
  Confirm("  바이킹  ");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(store.GetPlayerName(), "바이킹");
  EXPECT_FALSE(store.IsPlayerNameSetupRequired());
  // A few more frames, because the screen is able to bring itself back; hidden once is not proof
  // that it stays hidden.
  Step(3);
  EXPECT_FALSE(Shown());
}

TEST_F(FirstLoginNameTest, WhileTheTutorialIsUnseenItComesBackUntilAChoiceIsMade) {
  // TutorialSeen is not called here, and that alone makes the screen ask a player who already has
  // a name.
  SaveManager& store = MakeLoadedStore(ReturningPlayer());
  MakeScreen();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(screen->nameInput->text(), "Ragnar");

  // Something else hides it: it is up again at the end of the same frame.
  screen->root->SetActive(false);
  Step();
  EXPECT_TRUE(Shown());

  // Skipping counts as a choice: it ends the return of the screen and leaves the name as it was.
  screen->skipButton->Press();
  Step(3);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(store.GetPlayerName(), "Ragnar");
}

TEST_F(FirstLoginNameTest, AReturningPlayerWhoSawTheTutorialIsNotAsked) {
  // The one difference from the setup of the test above, and it turns the question off.
  TutorialSeen();
  MakeLoadedStore(ReturningPlayer());
  MakeScreen();
  Step(3);
  EXPECT_FALSE(Shown());
}

TEST_F(FirstLoginNameTest, RandomStoresANewNameShowsItAndEndsTheSetup) {
  TutorialSeen();
  SaveManager& store = MakeStore();
  MakeScreen();
  screen->randomButton->Press();
  Step();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(store.IsPlayerNameSetupRequired());
  // Both texts are updated even though the same press closes the dialog, so they agree with the
  // store if it is opened again.
  EXPECT_EQ(screen->nameInput->text(), store.GetPlayerName());
  EXPECT_EQ(screen->currentNameText->text(), store.GetPlayerName());
  // The choice is kept in the save record itself, so it lasts as long as the record does.
  EXPECT_TRUE(store.data()->playerNameSetupCompleted);
}

}  // namespace
}  // namespace keg::test
