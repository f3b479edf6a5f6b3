/*
 * Plays one message at a time as a routine: the text is shown, moved and faded, then hidden. Show
 * restarts that routine, or hands the message to an active instance when this one is disabled.
 * Waking, disabling and a natural end share HideInstant, so the text rests inactive at startPos
 * with alpha 0.
 */
#include "ui/floating_text_ui.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {

void FloatingTextUI::Awake() {
  I = this;
  if (!canvasGroup && textUI) {
    SceneObject& text = textUI->object();
    auto* group = text.GetComponent<CanvasGroup>();
    canvasGroup = group ? group : &text.AddComponent<CanvasGroup>();
  }
  HideInstant();
}

void FloatingTextUI::OnEnable() {
  I = this;
}

void FloatingTextUI::OnDisable() {
  // A message cut off by its screen going away (a run left for the lobby) must not greet the next.
  StopRoutine(_playCo);
  _playCo.Reset();
  HideInstant();
}

FloatingTextUI* FloatingTextUI::FindActiveInstance() {
  for (FloatingTextUI* candidate : World::Current().FindObjectsOfType<FloatingTextUI>())
    if (candidate->isActiveAndEnabled()) return candidate;
  return nullptr;
}

void FloatingTextUI::Show(std::string message) {
  LogInfo("FloatingTextUI Show 호출됨");
  if (!textUI || !textRect) return;
  if (!isActiveAndEnabled()) {
    FloatingTextUI* other = FindActiveInstance();
    // The receiver is active and enabled, so it does not forward the message again.
    if (other && other != this) other->Show(std::move(message));
    return;
  }
  StopRoutine(_playCo);
  _playCo = StartRoutine(CoShow(std::move(message)));
}

void FloatingTextUI::HideInstant() {
  if (canvasGroup) canvasGroup->alpha = 0;
  if (textRect) textRect->SetAnchoredPosition(startPos);
  if (textUI) textUI->object().SetActive(false);
}

Routine FloatingTextUI::CoShow(std::string message) {
  textUI->SetText(std::move(message));
  textUI->object().SetActive(true);
  // Zero or less hides the text in the same step that showed it, without a tween.
  if (duration <= 0) {
    HideInstant();
    co_return;
  }
  const Vec2 from = startPos;
  const Vec2 to = startPos + endOffset;
  co_await Tween(duration, Clock::Real, [this, from, to](float u) {
    // Halfway, with the default rise of 80, the ease gives 0.875, so the text is 70 up at alpha
    // 0.5.
    if (textRect) textRect->SetAnchoredPosition(from + (to - from) * EaseOutCubic(u));
    if (canvasGroup) canvasGroup->alpha = 1 - u;
  });
  // The last frame showed it at its end point, fully faded; it goes on the next.
  co_await NextFrame();
  HideInstant();
  _playCo.Reset();
}

}  // namespace keg
