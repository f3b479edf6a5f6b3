// FirstLoginPlayerNameSetupUI: the nickname screen. A new player types a nickname, takes a random
// one or keeps the one the game gave them. It shows once the save has loaded, while the nickname
// setup is asked for and, with showWhenTutorialIncomplete, while the tutorial has not been seen;
// with keepOpenUntilSetupComplete it will not be hidden (and comes back at the end of the frame)
// until then. A refused name floats the save's message on floatingTextUI.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace keg {

class Button;
class FloatingTextUI;
class InputField;
class Label;
class SceneObject;

class FirstLoginPlayerNameSetupUI : public Component {
 public:
  Ref<SceneObject> root;  // its own object when left empty
  Ref<InputField> nameInput;
  Ref<Button> confirmButton;
  Ref<Button> randomButton;
  Ref<Button> skipButton;
  Ref<Label> currentNameText;
  Ref<FloatingTextUI> floatingTextUI;
  bool showCurrentRandomNameOnOpen = true;
  bool keepOpenUntilSetupComplete = true;
  bool showWhenTutorialIncomplete = true;

  void Show();
  void Hide();
  void OnClickConfirm();
  void OnClickRandom();
  void OnClickSkip();
  bool ShouldShowForIncompleteTutorial() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  Routine CoRefresh();
  void BindButtons(bool bind);
  bool MustStayOpen() const;
  void ShowCurrentName(const std::string& name);

  bool _tutorialStateLoaded = false;
  bool _tutorialIncomplete = false;
  bool _dismissedTutorialPromptThisSession = false;
  bool _subscribed = false;
  RoutineHandle _refresh;
  Task<> _pendingName;
};

}  // namespace keg
