/*
 * Turns the kill count and the next kill goal of the live reward system into a slider position and
 * a text. Refresh does the work and runs on enabling and on each frame, so nothing has to notify
 * the bar. Without a live controller or reward system it returns early and leaves the bar as it
 * last stood.
 */
#include "run/kill_reward/kill_reward_progress_bar_ui.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "run/kill_reward/kill_reward_system.h"
#include "run/slot_machine_flow.h"

namespace keg {

void KillRewardProgressBarUI::Awake() {
  if (!root) root = Ref<SceneObject>(&object());
  if (!slider) slider = Ref<Slider>(object().GetComponentInChildren<Slider>(true));
  if (Slider* bar = slider.get(); bar && forceNormalizeSliderRange) {
    bar->minValue = 0;
    bar->maxValue = 1;
    bar->wholeNumbers = false;
  }
}

void KillRewardProgressBarUI::OnEnable() {
  Refresh();
}

void KillRewardProgressBarUI::Update() {
  Refresh();
}

void KillRewardProgressBarUI::Refresh() {
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  const KillRewardSystem* rewards = flow ? flow->refs.killRewardSystem.get() : nullptr;
  if (!rewards) return;
  const GamePhase phase = flow->Phase();
  const bool visible =
      (phase == GamePhase::Combat && showInCombat) || (phase == GamePhase::Shop && showInShop);
  if (Slider* bar = slider.get()) bar->object().SetActive(visible);
  if (Label* text = progressText.get()) text->object().SetActive(visible);
  if (!visible) return;

  // At least 1, since the goal divides the slider value below.
  const int goal = std::max(rewards->KillRewardInterval(), 1);
  const int nextAt = rewards->NextKillRewardAt();
  // The current stretch began at nextAt - goal kills. With a goal of 12 and nextAt 22, 13 kills
  // give 13 + 12 - 22 = 3, shown as 3/12. The clamp keeps kills beyond the goal from overfilling
  // the bar.
  const int done = std::clamp(rewards->TotalKilledAllTime() + (nextAt > 0 ? goal - nextAt : 0), 0, goal);
  if (Slider* bar = slider.get()) {
    if (forceNormalizeSliderRange) {
      bar->minValue = 0;
      bar->maxValue = 1;
      bar->wholeNumbers = false;
    }
    bar->SetValueWithoutNotify(static_cast<float>(done) / static_cast<float>(goal));
  }
  if (Label* text = progressText.get())
    text->SetText(showAsRemaining ? Format("{0}", std::clamp(goal - done, 0, goal))
                                  : Format("{0}/{1}", done, goal));
}

}  // namespace keg
