// FloatingTextUI: the toast. One short message at a time rises from startPos by endOffset and
// fades out over `duration` seconds of real time, so it plays on a paused game too; a new message
// replaces the one on screen and starts again from startPos. Nothing is queued.
//
//   if (FloatingTextUI::I) FloatingTextUI::I->Show("골드가 부족합니다");
//
// The instance enabled last is the one published in I. A message sent to one that is not active
// goes to another active instance when there is one, and is dropped otherwise.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
class Label;
class RectTransform;

class FloatingTextUI : public Component {
 public:
  static inline Ref<FloatingTextUI> I;

  Ref<RectTransform> textRect;
  // Its object is shown for a message and hidden after.
  Ref<Label> textUI;
  // Found (or added) on the text's object when left empty.
  Ref<CanvasGroup> canvasGroup;
  Vec2 startPos{0, 0};
  Vec2 endOffset{0, 80};
  float duration = 0.6f;

  void Show(std::string message);
  // Hidden at once: alpha 0, back at startPos, text object inactive.
  void HideInstant();
  bool showing() const { return _playCo.running(); }

  // The first instance that is active and enabled, or nullptr.
  static FloatingTextUI* FindActiveInstance();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine CoShow(std::string message);
  RoutineHandle _playCo;
};

}  // namespace keg
