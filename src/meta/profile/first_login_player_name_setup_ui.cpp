/*
 * Decides when the nickname screen opens and closes. It has two reasons to be open: the save asks
 * for a name, or the tutorial is unseen and the player has not yet dealt with this screen.
 * CoRefresh works these out after the save has loaded, LateUpdate reopens the screen while either
 * holds, and the button handlers settle the name through the save before hiding it.
 */
#include "meta/profile/first_login_player_name_setup_ui.h"

#include "account/save_manager.h"
#include "account/tutorial_gate.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

bool SaveReady() {
  return SaveManager::I && SaveManager::I->IsLoaded();
}

bool SetupRequired() {
  return SaveReady() && SaveManager::I->IsPlayerNameSetupRequired();
}

}  // namespace

void FirstLoginPlayerNameSetupUI::Awake() {
  if (!root) root = Ref<SceneObject>(object());
  BindButtons(true);
  root->SetActive(false);
}

void FirstLoginPlayerNameSetupUI::OnDestroy() {
  BindButtons(false);
}

void FirstLoginPlayerNameSetupUI::BindButtons(bool bind) {
  const std::pair<Ref<Button>*, void (FirstLoginPlayerNameSetupUI::*)()> buttons[] = {
      {&confirmButton, &FirstLoginPlayerNameSetupUI::OnClickConfirm},
      {&randomButton, &FirstLoginPlayerNameSetupUI::OnClickRandom},
      {&skipButton, &FirstLoginPlayerNameSetupUI::OnClickSkip},
  };
  // Removing before adding means that binding twice still leaves one listener per button; unset
  // buttons are skipped.
  for (auto [button, handler] : buttons) {
    if (!*button) continue;
    (*button)->onClick.RemoveListener(*this, handler);
    if (bind) (*button)->onClick.AddListener(*this, handler);
  }
}

void FirstLoginPlayerNameSetupUI::OnEnable() {
  // Without a save manager at this point no signal is connected, but the routine below still waits
  // for one and opens the screen if needed.
  if (SaveManager::I && !_subscribed) {
    SaveManager::I->OnPlayerNameSetupRequired.Connect(*this, &FirstLoginPlayerNameSetupUI::Show);
    _subscribed = true;
  }
  _refresh = StartRoutine(CoRefresh());
}

void FirstLoginPlayerNameSetupUI::OnDisable() {
  StopRoutine(_refresh);
  if (_subscribed && SaveManager::I)
    SaveManager::I->OnPlayerNameSetupRequired.Disconnect(*this, &FirstLoginPlayerNameSetupUI::Show);
  _subscribed = false;
}

Routine FirstLoginPlayerNameSetupUI::CoRefresh() {
  while (!SaveReady()) co_await NextFrame();
  // Both flags are reset so that an answer from an earlier enable does not count while the new
  // check is running.
  _tutorialStateLoaded = false;
  _tutorialIncomplete = false;
  if (showWhenTutorialIncomplete) {
    // The task is polled once a frame instead of blocking, which also lets OnDisable stop the
    // routine between frames.
    Task<bool> unseen = TutorialGateManager::ShouldShowCurrentTutorialAsync();
    while (!unseen.done()) co_await NextFrame();
    // A check that failed counts as a seen tutorial: the screen then waits only for the name.
    _tutorialIncomplete = !unseen.faulted() && unseen.result();
  }
  _tutorialStateLoaded = true;
  if (SetupRequired() || ShouldShowForIncompleteTutorial()) {
    Show();
  } else {
    Hide();
  }
}

bool FirstLoginPlayerNameSetupUI::ShouldShowForIncompleteTutorial() const {
  // The dismissed flag is not cleared anywhere in this class, so one answer silences the tutorial
  // reason for this component's lifetime.
  return showWhenTutorialIncomplete && _tutorialStateLoaded && _tutorialIncomplete &&
         !_dismissedTutorialPromptThisSession;
}

bool FirstLoginPlayerNameSetupUI::MustStayOpen() const {
  return SaveReady() && (SetupRequired() || ShouldShowForIncompleteTutorial());
}

void FirstLoginPlayerNameSetupUI::LateUpdate() {
  if (keepOpenUntilSetupComplete && root && !root->activeSelf() && MustStayOpen()) Show();
}

void FirstLoginPlayerNameSetupUI::Show() {
  if (!root) return;
  root->SetActive(true);
  std::string name = SaveManager::I ? SaveManager::I->GetPlayerName() : "";
  if (showCurrentRandomNameOnOpen && nameInput) nameInput->SetTextWithoutNotify(name);
  ShowCurrentName(name);
}

void FirstLoginPlayerNameSetupUI::Hide() {
  // Only a name still being asked for blocks hiding. An unseen tutorial does not, but LateUpdate
  // would then show the screen again unless it was dismissed, which is why the handlers set that
  // flag.
  if (keepOpenUntilSetupComplete && SetupRequired()) return;
  if (root) root->SetActive(false);
}

void FirstLoginPlayerNameSetupUI::ShowCurrentName(const std::string& name) {
  if (currentNameText) currentNameText->SetText(name);
}

void FirstLoginPlayerNameSetupUI::OnClickConfirm() {
  if (!SaveManager::I) return;
  std::string error;
  // Without an input field an empty name is submitted, and the save decides. On refusal the screen
  // stays open with the typed text untouched.
  if (SaveManager::I->TrySetPlayerName(nameInput ? nameInput->text() : "", error)) {
    _dismissedTutorialPromptThisSession = true;
    Hide();
    return;
  }
  if (floatingTextUI && floatingTextUI->isActiveAndEnabled()) floatingTextUI->Show(error);
}

void FirstLoginPlayerNameSetupUI::OnClickRandom() {
  if (!SaveManager::I) return;
  // The name is applied before the task's first wait; only the write lands later.
  _pendingName = SaveManager::I->SetPlayerName("");
  // An empty name was passed in, so the result is read back to show the name the save settled on.
  std::string name = SaveManager::I->GetPlayerName();
  if (nameInput) nameInput->SetTextWithoutNotify(name);
  ShowCurrentName(name);
  _dismissedTutorialPromptThisSession = true;
  Hide();
}

void FirstLoginPlayerNameSetupUI::OnClickSkip() {
  if (!SaveManager::I) return;
  // Kept in a member so that the task object outlives this handler.
  _pendingName = SaveManager::I->CompletePlayerNameSetupWithCurrentName();
  _dismissedTutorialPromptThisSession = true;
  Hide();
}

}  // namespace keg
