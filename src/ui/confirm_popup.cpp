#include "ui/confirm_popup.h"

#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

// A scale this close to zero is what an earlier close animation left behind.
constexpr float kCollapsedScaleSquared = 0.0001f;

}  // namespace

void ConfirmPopup::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = this;
  HideRoot();
  if (confirmButton) confirmButton->onClick.AddListener(*this, &ConfirmPopup::Confirm);
  if (cancelButton) cancelButton->onClick.AddListener(*this, &ConfirmPopup::Cancel);
}

bool ConfirmPopup::isOpen() const {
  return root && root->activeSelf();
}

void ConfirmPopup::Open(std::string title, std::string message, std::function<void()> onConfirm) {
  _onConfirm = std::move(onConfirm);
  if (titleText) titleText->SetText(std::move(title));
  if (messageText) messageText->SetText(std::move(message));
  if (root) {
    Vec3 scale = root->localScale();
    if (glm::dot(scale, scale) <= kCollapsedScaleSquared) root->SetLocalScale(1);
    root->SetActive(true);
  }
  if (popOnOpen && juice && popTarget) {
    StopRoutine(_popCo);
    _popCo = StartRoutine(CoPop());
  }
}

Routine ConfirmPopup::CoPop() {
  // A frame for the texts just set to reach the layout, which the pop then scales as a whole.
  co_await NextFrame();
  if (popTarget) {
    LayoutRebuilder::ForceRebuildImmediate(*popTarget);
    if (juice) juice->Pop(popTarget.get());
  }
  _popCo.Reset();
}

void ConfirmPopup::Confirm() {
  HideRoot();
  std::function<void()> action = std::exchange(_onConfirm, nullptr);
  if (action) action();
}

void ConfirmPopup::Cancel() {
  _onConfirm = nullptr;
  HideRoot();
}

void ConfirmPopup::HideRoot() {
  if (root) root->SetActive(false);
}

}  // namespace keg
