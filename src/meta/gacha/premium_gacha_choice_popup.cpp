/*
 * Shows a choice between two ways to pay and runs the callback that belongs to the one pressed.
 * Open stores both callbacks and fills the texts; a click takes its callback out, closes the popup
 * and then calls it. Close drops both callbacks, so one opening leads to one action at the most.
 */
#include "meta/gacha/premium_gacha_choice_popup.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

void SetText(const Ref<Label>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

// References are resolved before Close, which needs root to hide the panel and popTarget to reset
// its scale.
void PremiumGachaChoicePopup::Awake() {
  ResolveReferences();
  BindButtons(true);
  Close();
}

void PremiumGachaChoicePopup::OnDestroy() {
  BindButtons(false);
}

// Removing before adding keeps a repeated bind from firing a handler twice. With bind false only
// the removal runs.
void PremiumGachaChoicePopup::BindButtons(bool bind) {
  const std::pair<Ref<Button>*, void (PremiumGachaChoicePopup::*)()> buttons[] = {
      {&gemButton, &PremiumGachaChoicePopup::ClickGem},
      {&adButton, &PremiumGachaChoicePopup::ClickAd},
      {&closeButton, &PremiumGachaChoicePopup::Close},
  };
  for (auto [button, handler] : buttons) {
    if (!*button) continue;
    (*button)->onClick.RemoveListener(*this, handler);
    if (bind) (*button)->onClick.AddListener(*this, handler);
  }
}

// Fills only the references still empty. Open calls it again, so a root or popTarget set after
// Awake is picked up.
void PremiumGachaChoicePopup::ResolveReferences() {
  if (!root) {
    LogWarning("[PremiumGachaChoicePopup] root is not set: link it to the child panel to show.");
  } else if (!popTarget) {
    popTarget = Ref<RectTransform>(root->GetComponent<RectTransform>());
  }
  if (!juice) juice = Ref<UIJuice>(object().GetComponentInParent<UIJuice>(true));
}

// Without a root it reports on the component's own object. Activity in the hierarchy counts, so an
// inactive parent makes it closed.
bool PremiumGachaChoicePopup::isOpen() const {
  const SceneObject& shown = root ? *root : object();
  return shown.activeInHierarchy();
}

void PremiumGachaChoicePopup::Open(std::string title, std::string message, std::string gemText,
                                   std::string adText, bool adInteractable, std::function<void()> onGem,
                                   std::function<void()> onAd) {
  ResolveReferences();
  _onGem = std::move(onGem);
  _onAd = std::move(onAd);
  SetText(titleText, std::move(title));
  SetText(messageText, std::move(message));
  SetText(gemButtonText, std::move(gemText));
  SetText(adButtonText, std::move(adText));
  if (adButton) adButton->SetInteractable(adInteractable);
  if (!object().activeInHierarchy()) {
    LogWarning(
        "[PremiumGachaChoicePopup] its object is inactive: keep it on and switch only the child panel.");
    return;
  }
  (root ? *root : object()).SetActive(true);
  PlayOpenPop();
}

void PremiumGachaChoicePopup::PlayOpenPop() {
  if (!popOnOpen || !popTarget) return;
  // The scale returns to 1 first, so a pop cut short earlier does not leave its size behind.
  popTarget->object().SetLocalScale(1);
  if (juice && juice->isActiveAndEnabled()) juice->Pop(popTarget.get());
}

void PremiumGachaChoicePopup::Close() {
  // Clearing the callbacks also releases whatever they captured. This happens even when no root is
  // set and nothing can be hidden.
  _onGem = nullptr;
  _onAd = nullptr;
  if (popTarget) popTarget->object().SetLocalScale(1);
  if (!root) {
    LogWarning("[PremiumGachaChoicePopup] root is not set; nothing to hide.");
    return;
  }
  root->SetActive(false);
}

void PremiumGachaChoicePopup::ClickGem() {
  // The callback must be moved out before Close, which clears it. Running it after Close also lets
  // the action open this popup again without its new callbacks being wiped.
  std::function<void()> action = std::move(_onGem);
  Close();
  if (action) action();
}

// Keeps the order of ClickGem: take the callback, close, then run it if there is one.
void PremiumGachaChoicePopup::ClickAd() {
  std::function<void()> action = std::move(_onAd);
  Close();
  if (action) action();
}

}  // namespace keg
