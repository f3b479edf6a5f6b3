// VictoryCanvasUI: the stage-clear popup. ShowForSeconds pops it in, plays its clear animation and
// hides it again after that many seconds of real time; a new show restarts from the pop. Offered
// for a control to call; one instance per scene, published in I.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Animator;
class RectTransform;
class SceneObject;

class VictoryCanvasUI : public Component {
 public:
  static inline Ref<VictoryCanvasUI> I;

  Ref<SceneObject> root;  // its own object when unset
  Ref<Animator> animator;
  std::string stateName = "ClearBossAnim";
  Ref<RectTransform> popupTarget;
  float popTime = 0.28f;  // at least kMinPopTime
  float startScale = 0.75f;
  float overScale = 1.14f;
  float underScale = 0.97f;

  static constexpr float kMinPopTime = 0.01f;

  void ShowForSeconds(float seconds);
  bool showing() const { return _co.running(); }
  // The pop's scale at progress u (0 at its start, 1 at its end).
  float ScaleAt(float u) const;

 protected:
  void Awake() override;

 private:
  Routine CoShow(float seconds);
  RoutineHandle _co;
};

}  // namespace keg
