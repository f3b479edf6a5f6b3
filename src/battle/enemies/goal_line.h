// The goal line: a trigger across every lane at the bottom of the field. An enemy that enters it
// has got past the defenders; it takes tower HP and leaves (Enemy::ReachedGoalLine).
//
//   GoalLine          the Enemy on the entering collider's own object
//   GoalLineTrigger   the Enemy on the entering collider's object or a parent
//   GoalLineSync      keeps its box trigger on the goal line that the UI draws, on every screen
#pragma once

#include "engine/scene/component.h"

namespace keg {

class BoxCollider;
class Camera;
class Canvas;
class RectTransform;

class GoalLine : public Component {
 protected:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
};

class GoalLineTrigger : public Component {
 protected:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
};

class GoalLineSync : public Component {
 public:
  Ref<RectTransform> uiGoalLine;
  Ref<Canvas> canvas;  // empty: the canvas above uiGoalLine
  // The camera the world is seen through; nullptr: the screen's.
  const Camera* worldCam = nullptr;
  Ref<BoxCollider> col;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace keg
