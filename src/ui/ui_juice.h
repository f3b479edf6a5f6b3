// UIJuice: the pop that panels, popups and cards bounce into view with. The scale runs from
// startScale up past 1 to overScale, back under to underScale and home to 1, in real time, so a
// panel opened on a paused game still pops. One pop at a time per component: a new Pop stops the
// last one where it was.
//
//   juice.Pop(&panel.rect());
//
// UIShowHideWithJuice: what an authored button calls to open a panel with a pop, close it
// (shrinking it first when animateClose is set), or toggle it; opening closes a list of other
// panels a frame later.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace keg {

class RectTransform;
class SceneObject;

class UIJuice : public Component {
 public:
  float popTime = 0.2f;  // below kMinPopTime counts as kMinPopTime
  float startScale = 0.9f;
  float overScale = 1.05f;
  float underScale = 0.98f;

  static constexpr float kMinPopTime = 0.01f;

  // The kit's curves, on x clamped to [0, 1].
  static float EaseOutBack(float x);
  static float EaseOutCubic(float x);
  // The uniform scale a pop shows at progress u (0 at its start, 1 at its end).
  float ScaleAt(float u) const;
  // The same curve for any three scales, for pops that keep their own.
  static float PopScale(float u, float startScale, float overScale, float underScale);

  // Starts a pop on rt; nullptr is ignored and a running pop goes on.
  void Pop(RectTransform* rt);
  bool popping() const { return _co.running(); }

 private:
  Routine CoPop(Ref<RectTransform> rt);
  RoutineHandle _co;
};

// The open pop the lobby's panels share: a frame later when asked (once the panel is laid out),
// the target back at scale 1, then popped. Run it on the panel: StartRoutine(PopOpened(...)).
Routine PopOpened(Ref<UIJuice> juice, Ref<RectTransform> target, bool waitOneFrame);

class UIShowHideWithJuice : public Component {
 public:
  Ref<SceneObject> target;
  // What is scaled; the target's own rectangle when empty.
  Ref<RectTransform> popTarget;
  Ref<UIJuice> juice;
  bool popOnOpen = true;
  std::vector<Ref<SceneObject>> closeOnOpenTargets;
  bool animateClose = false;
  float closeDuration = 0.15f;
  float closeScale = 0.9f;

  // While a close animation runs, all three are ignored.
  void Toggle();
  void Open();
  void Close();
  bool busy() const { return _isBusy; }

 protected:
  void OnDisable() override;

 private:
  RectTransform* PopRect() const;
  Routine CoCloseOthers();
  Routine CoClose();
  void FinishClose();

  bool _isBusy = false;
};

}  // namespace keg
