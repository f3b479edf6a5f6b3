// LimitedPackageOfferCanvas: the one-off limited package popup. Anything may queue it, in memory
// only, for the next home visit; the home page's trigger, the navigation and the run's way back
// home open it. Closing asks first, since a closed offer cannot be bought again until the next
// queue; buying the growth or legend package on it closes it.
//
//   LimitedPackageOfferCanvas::QueueOpenOnNextHomeVisit();   // after a purchase, or stage 10
//   LimitedPackageOfferCanvas::TryOpenQueuedOnHome();        // when home shows
//
// Keep the component on an always-active object and its root a child: the delayed opens are
// routines of this object. A second canvas removes its own component and leaves its object.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class Button;
class ConfirmPopup;
class RectTransform;
class SceneObject;
class UIJuice;

class LimitedPackageOfferCanvas : public Component {
 public:
  static inline Ref<LimitedPackageOfferCanvas> I;
  // Open on the next home visit; false at every app start.
  static inline bool pendingOpenOnHome = false;

  Ref<SceneObject> root;         // this object when unset
  Ref<RectTransform> popTarget;  // the root's rectangle when unset
  Ref<UIJuice> juice;            // this object's own when unset
  Ref<Button> closeButton;
  Ref<ConfirmPopup> confirmPopup;  // the shared one at creation when unset
  bool hideOnAwake = true;
  bool popOnOpen = true;
  float navButtonOpenDelaySeconds = 0.1f;
  std::string closeConfirmTitle = "한정 패키지";
  std::string closeConfirmMessage = "지금 닫으면 다시 구매할 수 없습니다.\n정말 닫을까요?";

  static void QueueOpenOnNextHomeVisit();
  static void ClearQueuedOpen();
  // Opens the queued offer; true when it is now on screen. Without a canvas, or when it cannot
  // be shown, the offer stays queued for the next visit.
  static bool TryOpenQueuedOnHome();

  void Open();
  void RequestClose();
  void CloseImmediate();
  void OpenQueuedFromNavigationButton();
  bool WasOpenedOnce() const { return _openedOnce; }
  bool IsShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine CoOpenQueuedAfter(float delaySeconds);

  bool _openedOnce = false;
  RoutineHandle _queuedOpenRoutine;
  ListenerId _closeListener = 0;
};

// On the home page: opens a queued offer shortly after the page is enabled.
class LimitedPackageOfferHomeTrigger : public Component {
 public:
  float delaySeconds = 0.1f;  // real time, so a paused game does not hold it back

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine CoOpen();
  RoutineHandle _openRoutine;
};

// Waits `seconds` of real time, or one frame when it is 0 or less.
Routine WaitRealOrFrame(float seconds);

}  // namespace keg
