/*
 * Turns one static queued flag into a visible popup. The home trigger and the navigation button
 * each wait in a routine, then call TryOpenQueuedOnHome, which finds the canvas, wakes it and
 * opens it. The flag is dropped once the popup is really on screen, or when the offer is closed or
 * cleared, so after one opener succeeds a later one does nothing.
 */
#include "store/limited_package_offer.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/rect_transform.h"
#include "ui/confirm_popup.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

LimitedPackageOfferCanvas* FindCanvas() {
  if (LimitedPackageOfferCanvas::I) return LimitedPackageOfferCanvas::I.get();
  return World::Current().FindObjectOfType<LimitedPackageOfferCanvas>(true);
}

}  // namespace

// Suspends for at least a frame, so a routine that resets its own handle at the end does so after
// StartRoutine's result was stored in it.
Routine WaitRealOrFrame(float seconds) {
  if (seconds <= 0) {
    co_await NextFrame();
  } else {
    co_await RealSeconds(seconds);
  }
}

void LimitedPackageOfferCanvas::QueueOpenOnNextHomeVisit() {
  pendingOpenOnHome = true;
  LogInfo("[LimitedPackageOffer] queued open on next home visit");
}

void LimitedPackageOfferCanvas::ClearQueuedOpen() {
  pendingOpenOnHome = false;
}

bool LimitedPackageOfferCanvas::TryOpenQueuedOnHome() {
  if (!pendingOpenOnHome) return false;
  LimitedPackageOfferCanvas* canvas = FindCanvas();
  if (!canvas) {
    LogWarning("[LimitedPackageOffer] queued open failed: offer canvas not found");
    return false;
  }
  // A canvas found asleep has not been created yet: waking it builds its defaults (and hides its
  // root), so it is opened only after that.
  canvas->object().SetActive(true);
  canvas->Open();
  // Under an inactive parent the root stays hidden despite SetActive, so the flag is kept for
  // another try.
  if (!canvas->IsShown()) return false;
  pendingOpenOnHome = false;
  return true;
}

void LimitedPackageOfferCanvas::Awake() {
  if (I && I.get() != this) {
    Destroy(*this);
    return;
  }
  I = this;
  if (!root) root = &object();
  if (!popTarget) popTarget = root->GetComponent<RectTransform>();
  if (!juice) juice = object().GetComponent<UIJuice>();
  if (!confirmPopup) confirmPopup = ConfirmPopup::I;
  if (closeButton) {
    closeButton->onClick.RemoveListener(_closeListener);
    _closeListener = closeButton->onClick.AddListener(*this, &LimitedPackageOfferCanvas::RequestClose);
  }
  if (hideOnAwake) root->SetActive(false);
}

void LimitedPackageOfferCanvas::OnDestroy() {
  if (I.get() == this) I.Reset();
  if (closeButton) closeButton->onClick.RemoveListener(_closeListener);
}

bool LimitedPackageOfferCanvas::IsShown() const {
  return root && root->activeInHierarchy();
}

void LimitedPackageOfferCanvas::Open() {
  if (!root) return;
  root->SetActive(true);
  _openedOnce = true;
  if (popOnOpen && juice && popTarget) juice->Pop(popTarget.get());
}

void LimitedPackageOfferCanvas::RequestClose() {
  ConfirmPopup* popup = confirmPopup ? confirmPopup.get() : ConfirmPopup::I.get();
  if (!popup) return CloseImmediate();
  popup->Open(closeConfirmTitle, closeConfirmMessage, [self = Ref<LimitedPackageOfferCanvas>(this)] {
    if (self) self->CloseImmediate();
  });
}

void LimitedPackageOfferCanvas::CloseImmediate() {
  // Dropping the flag too keeps a closed offer from reappearing at the next home visit.
  pendingOpenOnHome = false;
  if (root) root->SetActive(false);
}

void LimitedPackageOfferCanvas::OpenQueuedFromNavigationButton() {
  // A second press restarts the wait: at the default 0.1 s, presses at 0 and 0.06 s give one
  // attempt, at about 0.16 s.
  StopRoutine(_queuedOpenRoutine);
  _queuedOpenRoutine = StartRoutine(CoOpenQueuedAfter(navButtonOpenDelaySeconds));
}

Routine LimitedPackageOfferCanvas::CoOpenQueuedAfter(float delaySeconds) {
  co_await WaitRealOrFrame(delaySeconds);
  TryOpenQueuedOnHome();
  _queuedOpenRoutine.Reset();
}

void LimitedPackageOfferHomeTrigger::OnEnable() {
  StopRoutine(_openRoutine);
  _openRoutine = StartRoutine(CoOpen());
}

void LimitedPackageOfferHomeTrigger::OnDisable() {
  // Leaving the page during the wait cancels the attempt; the offer stays queued.
  StopRoutine(_openRoutine);
}

Routine LimitedPackageOfferHomeTrigger::CoOpen() {
  co_await WaitRealOrFrame(delaySeconds);
  LimitedPackageOfferCanvas::TryOpenQueuedOnHome();
  _openRoutine.Reset();
}

}  // namespace keg
