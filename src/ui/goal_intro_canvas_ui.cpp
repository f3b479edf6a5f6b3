/*
 * Runs the banner as one routine: pop, hold, fade out, then hide root. A new request stops the
 * current routine and starts over. Pop and fade move the card through Place, which works from the
 * position saved on waking, so an interrupted animation leaves no lasting offset. Without a card,
 * root is just shown for the hold time.
 */
#include "ui/goal_intro_canvas_ui.h"

#include <algorithm>
#include <numbers>

#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

// The settle aims at underScale until this point of its time, then back at 1.
constexpr float kUnderAt = 0.45f;
// Three shakes over the settle: sin(6 pi u).
constexpr float kShakeTurns = 6 * std::numbers::pi_v<float>;

}  // namespace

void GoalIntroCanvasUI::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = this;
  if (!root) root = &object();
  if (popupTarget) {
    _popupBasePos = popupTarget->anchoredPosition();
    if (!popupCanvasGroup) popupCanvasGroup = popupTarget->object().GetComponent<CanvasGroup>();
  }
  root->SetActive(false);
}

void GoalIntroCanvasUI::Start() {
  if (autoShowOnStart) ShowForSeconds(autoShowSeconds);
}

void GoalIntroCanvasUI::Show(std::string body, float seconds, std::optional<std::string> title) {
  if (title && titleText) titleText->SetText(std::move(*title));
  if (bodyText) bodyText->SetText(std::move(body));
  ShowForSeconds(seconds);
}

void GoalIntroCanvasUI::ShowForSeconds(float seconds) {
  if (!root) return;
  StopRoutine(_co);
  // With root left as its own object the routine could not start on it while it is hidden.
  root->SetActive(true);
  _co = StartRoutine(CoShow(seconds));
}

Routine GoalIntroCanvasUI::CoShow(float seconds) {
  if (root) root->SetActive(true);
  if (popupTarget) co_await CoPop();
  co_await RealSeconds(seconds);
  if (popupTarget) co_await CoFadeOut();
  // Cleared before root goes inactive, since root can be the object this routine runs on.
  _co.Reset();
  if (root) root->SetActive(false);
}

// An empty alpha leaves the group's alpha as it is, which the settle relies on.
void GoalIntroCanvasUI::Place(float scale, Vec2 offset, std::optional<float> alpha) {
  if (popupTarget) {
    popupTarget->object().SetLocalScale(scale);
    popupTarget->SetAnchoredPosition(_popupBasePos + offset);
  }
  if (alpha && popupCanvasGroup) popupCanvasGroup->alpha = *alpha;
}

Routine GoalIntroCanvasUI::CoPop() {
  const Vec2 kick{0, impactKickY};
  Place(startScale, kick, 0.0f);
  // With the defaults, halfway gives a = 0.9375: scale about 1.16, kick about 2.1 of 34, alpha
  // 0.94.
  co_await Tween(std::max(fadeInTime, kMinPhase), Clock::Real, [this, kick](float u) {
    float a = EaseOutQuart(u);
    Place(startScale + (overScale - startScale) * a, kick * (1 - a), a);
  });

  const float from = popupTarget ? popupTarget->object().localScale().x : overScale;
  co_await Tween(std::max(settleTime, impactShakeDuration), Clock::Real, [this, from](float u) {
    float aim = u < kUnderAt ? overScale + (u / kUnderAt) * (underScale - overScale)
                             : underScale + ((u - kUnderAt) / (1 - kUnderAt)) * (1 - underScale);
    // The swing shrinks with time: the first peak, near u = 1/12, is about 14.7 of the default
    // strength 16.
    float shake = (1 - u) * std::sin(kShakeTurns * u) * impactShakeStrength;
    // With the defaults, at u = 0.45 the aim is 0.93, but the ease has covered only 0.83 of the
    // way from 1.2, so the card is near 0.975.
    Place(from + (aim - from) * EaseOutCubic(u), {shake, 0}, std::nullopt);
  });
  Place(1, {0, 0}, 1.0f);
}

Routine GoalIntroCanvasUI::CoFadeOut() {
  const float from = popupTarget ? popupTarget->object().localScale().x : 1;
  co_await Tween(std::max(fadeOutTime, kMinPhase), Clock::Real, [this, from](float u) {
    float a = EaseOutCubic(u);
    Place(from + (kFadeOutScale - from) * a, {0, 0}, 1 - a);
  });
  // Scale and place are restored at alpha 0, before CoShow hides root.
  Place(1, {0, 0}, 0.0f);
}

}  // namespace keg
