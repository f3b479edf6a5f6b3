// GoalIntroCanvasUI: the banner that announces a run's goal. The card slams in from above
// (scale kick and fade in), settles with a wobble and three dying sideways shakes, holds for the
// given seconds and fades out, all in real time, so a paused game still shows it.
//
//   if (GoalIntroCanvasUI::I) GoalIntroCanvasUI::I->Show("맥주통을 지켜라!", 1.2f, "WAVE 1");
//
// One per scene: a second instance destroys its own object when it wakes.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
class Label;
class RectTransform;
class SceneObject;

class GoalIntroCanvasUI : public Component {
 public:
  static inline Ref<GoalIntroCanvasUI> I;

  // Shown for the banner's life; its own object when empty.
  Ref<SceneObject> root;
  Ref<Label> titleText;
  Ref<Label> bodyText;
  // The animated card; its alpha group is found on it when popupCanvasGroup is empty.
  Ref<RectTransform> popupTarget;
  Ref<CanvasGroup> popupCanvasGroup;

  float fadeInTime = 0.12f;   // at least kMinPhase
  float settleTime = 0.18f;   // at least impactShakeDuration
  float fadeOutTime = 0.22f;  // at least kMinPhase
  float startScale = 0.62f;
  float overScale = 1.2f;
  float underScale = 0.93f;
  float impactKickY = 34;  // the card starts this far above its place
  float impactShakeDuration = 0.12f;
  float impactShakeStrength = 16;
  bool autoShowOnStart = false;
  float autoShowSeconds = 1.2f;

  static constexpr float kMinPhase = 0.01f;
  // The fade-out swells the card to this scale as it goes.
  static constexpr float kFadeOutScale = 1.04f;

  // Sets the texts (no title keeps the current one) and shows the banner for `seconds`.
  void Show(std::string body, float seconds, std::optional<std::string> title = std::nullopt);
  // Shows it with the texts it has; a show under way starts again from the pop.
  void ShowForSeconds(float seconds);
  bool showing() const { return _co.running(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  Routine CoShow(float seconds);
  Routine CoPop();
  Routine CoFadeOut();
  void Place(float scale, Vec2 offset, std::optional<float> alpha);

  RoutineHandle _co;
  Vec2 _popupBasePos{0, 0};
};

}  // namespace keg
