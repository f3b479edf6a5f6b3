/*
 * Plays the stage-clear popup as one routine: ShowForSeconds stops a running show, activates root
 * and starts CoShow, which pops, plays the clip, waits and hides.
 */
#include "run/victory_canvas_ui.h"

#include <algorithm>

#include "engine/render/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "ui/ui_juice.h"

namespace keg {

void VictoryCanvasUI::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<VictoryCanvasUI>(this);
  if (!root) root = Ref<SceneObject>(&object());
  // Lets the clip run while game time is slowed or stopped.
  if (Animator* clip = animator.get()) clip->updateMode = Animator::UpdateMode::UnscaledTime;
  root->SetActive(false);
}

float VictoryCanvasUI::ScaleAt(float u) const {
  return UIJuice::PopScale(u, startScale, overScale, underScale);
}

void VictoryCanvasUI::ShowForSeconds(float seconds) {
  if (!root) return;
  StopRoutine(_co);
  // The popup may be this object itself: it must be active before the show can run on it.
  root->SetActive(true);
  _co = StartRoutine(CoShow(seconds));
}

Routine VictoryCanvasUI::CoShow(float seconds) {
  if (RectTransform* target = popupTarget.get()) {
    target->object().SetLocalScale(startScale);
    Ref<RectTransform> popped(target);
    co_await Tween(std::max(popTime, kMinPopTime), Clock::Real, [this, popped](float u) {
      // The target may be destroyed during the tween, so each tick checks the reference.
      if (popped) popped->object().SetLocalScale(ScaleAt(u));
    });
    if (popped) popped->object().SetLocalScale(1);
  }
  if (Animator* clip = animator.get()) {
    // Resets the clip's pose, so that a repeated show does not begin from the last one's end.
    clip->Rebind();
    clip->Update(0);
    clip->Play(stateName, 0);
  }
  // Counted after the pop: 2 seconds with a 0.28 pop keep the popup up for about 2.28.
  co_await RealSeconds(seconds);
  if (root) root->SetActive(false);
  _co.Reset();
}

}  // namespace keg
