// ConfirmPopup: the yes/no dialog. Open asks a question and keeps one action; Confirm hides the
// dialog and runs it, Cancel hides it and forgets it. Asking again before an answer replaces the
// action, so at most one question is ever pending.
//
//   if (ConfirmPopup::I)
//     ConfirmPopup::I->Open("초기화", "정말 초기화할까요?", [self] { if (self) self->Reset(); });
//
// The action may outlive whoever asked: capture a Ref, not `this`.
// One per scene: a second instance destroys its own object when it wakes.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class Button;
class Label;
class RectTransform;
class SceneObject;
class UIJuice;

class ConfirmPopup : public Component {
 public:
  static inline Ref<ConfirmPopup> I;

  // The dialog, shown on open and hidden on an answer. Keep the popup's own object active and the
  // dialog below it: the pop runs on this component.
  Ref<SceneObject> root;
  Ref<Label> titleText;
  Ref<Label> messageText;
  Ref<Button> confirmButton;
  Ref<Button> cancelButton;
  Ref<UIJuice> juice;
  Ref<RectTransform> popTarget;
  bool popOnOpen = true;

  void Open(std::string title, std::string message, std::function<void()> onConfirm);
  // Hides the dialog, then runs the pending action, if any; it may open a new question.
  void Confirm();
  void Cancel();

  bool isOpen() const;
  bool hasPendingAction() const { return static_cast<bool>(_onConfirm); }

 protected:
  void Awake() override;

 private:
  Routine CoPop();
  void HideRoot();

  RoutineHandle _popCo;
  std::function<void()> _onConfirm;
};

}  // namespace keg
