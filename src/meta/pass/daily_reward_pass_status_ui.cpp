/*
 * Shows whether a pass is running and how many days it has left, and keeps a shared list of
 * enabled badges through which RefreshAll reaches them. Refreshes from that list wait in a routine
 * for the save to load; calling Refresh directly before then shows the inactive look.
 */
#include "meta/pass/daily_reward_pass_status_ui.h"

#include <algorithm>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

bool SaveLoaded() {
  return SaveManager::I && SaveManager::I->IsLoaded();
}

}  // namespace

void DailyRewardPassStatusUI::OnEnable() {
  Ref<DailyRewardPassStatusUI> self(this);
  // The search keeps one entry per badge, so RefreshAll does not restart the same badge twice.
  if (std::ranges::find(Instances, self) == Instances.end()) Instances.push_back(self);
  if (refreshOnEnable) RefreshWhenReady();
}

void DailyRewardPassStatusUI::OnDisable() {
  std::erase(Instances, Ref<DailyRewardPassStatusUI>(this));
  StopRoutine(_waitForSaveRoutine);
}

void DailyRewardPassStatusUI::RefreshAll() {
  // Going backwards keeps erasing simple: with entry 1 of 0 to 2 dead, entry 2 has been visited
  // before it slides into slot 1.
  for (size_t i = Instances.size(); i-- > 0;) {
    if (!Instances[i]) {
      Instances.erase(Instances.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Instances[i]->RefreshWhenReady();
  }
}

void DailyRewardPassStatusUI::RefreshWhenReady() {
  StopRoutine(_waitForSaveRoutine);
  // The old wait is stopped even when no new one starts on an inactive object.
  if (!object().activeInHierarchy()) return;
  _waitForSaveRoutine = StartRoutine(CoRefreshWhenReady());
}

Routine DailyRewardPassStatusUI::CoRefreshWhenReady() {
  while (!SaveLoaded()) co_await NextFrame();
  _waitForSaveRoutine.Reset();
  Refresh();
}

void DailyRewardPassStatusUI::Refresh() {
  if (!SaveLoaded()) return ApplyInactive();
  SaveManager& save = *SaveManager::I;
  int remaining = save.GetDailyRewardPassRemainingDays(passId);
  bool active = remaining > 0 && save.HasActiveDailyRewardPass(passId);
  if (activeIconRoot) activeIconRoot->SetActive(active);
  if (!remainingDaysText) return;
  if (active) {
    // An earlier inactive refresh may have hidden the label.
    remainingDaysText->object().SetActive(true);
    remainingDaysText->SetText(Format(remainingDaysFormat, remaining));
    return;
  }
  remainingDaysText->SetText(inactiveText);
  remainingDaysText->object().SetActive(!hideTextWhenInactive);
}

void DailyRewardPassStatusUI::ApplyInactive() {
  if (activeIconRoot) activeIconRoot->SetActive(false);
  if (!remainingDaysText) return;
  remainingDaysText->SetText(inactiveText);
  remainingDaysText->object().SetActive(!hideTextWhenInactive);
}

}  // namespace keg
