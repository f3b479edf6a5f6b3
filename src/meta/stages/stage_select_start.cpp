// The stage picker's in-place start: the game view beside the lobby takes the chosen stage and
// restarts its run behind the loading overlay, which stays at least minLoadingTime of real time.
#include <exception>

#include "audio/audio_flow.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/stages/run_selected_unit_selection.h"
#include "meta/stages/run_start_services.h"
#include "meta/stages/stage_select_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

// The warning in StartGameWithSelectedUnits spells this number out, so change both together.
constexpr size_t kPrePickCount = 8;

}  // namespace

// A tap during a running start is dropped. On a locked stage it shows the hint and starts nothing.
void StageSelectUI::OnClickStart() {
  if (_initializing || !GetCurrentStage()) return;
  if (!IsCurrentStageUnlocked()) {
    ShowLockedStageFeedback();
    return;
  }
  _starting = StartGameAsync();
}

void StageSelectUI::StartGameWithSelectedUnits(const std::vector<const UnitDef*>& selectedUnits) {
  if (selectedUnits.size() != kPrePickCount) {
    LogWarning("[StageSelectUI] StartGameWithSelectedUnits failed: need exactly 8 units.");
    return;
  }
  RunSelectedUnitSelection::SetSelectedUnits(selectedUnits);
  _starting = StartGameAsync();
}

void StageSelectUI::ShowLoading(bool on) {
  ShowLoadingCover(loadingCg.get(), on);
}

void StageSelectUI::SetRandomTip() {
  if (loadingTips.empty() || !tipText) return;
  tipText->SetText(
      loadingTips[static_cast<size_t>(GameRandom().Below(static_cast<int>(loadingTips.size())))]);
}

// Both start paths meet here. StartGameWithSelectedUnits does not test the lock itself, so the
// unlock test has to be repeated in this method.
Task<> StageSelectUI::StartGameAsync() {
  if (_initializing) co_return;
  const RuntimeStageData* current = GetCurrentStage();
  if (!current || !current->definition || !IsCurrentStageUnlocked()) co_return;
  // Copied because current points into _runtimeStages, which may be rebuilt while this coroutine
  // is suspended.
  const std::string key = current->key;
  const std::string progressId = current->progressId;
  // The picker may be destroyed during a wait. self is tested after each co_await, before a member
  // is touched again.
  Ref<StageSelectUI> self(this);

  // Set before the first wait, so that a second start arriving in the meantime returns at the top.
  _initializing = true;
  if (AudioFlow* audio = AudioFlow::Instance.get()) audio->PlayCombatBgmNow();
  ShowLoading(true);
  SetRandomTip();
  // Gives the overlay a frame to appear before the work below begins.
  co_await NextFrame();
  if (!self) co_return;

  // Unscaled time keeps running when the game's time scale is changed. The service start-up counts
  // toward the minimum: with minLoadingTime 2 and 1.5 seconds spent there, the loop below waits
  // another 0.5.
  const double startTime = Time().unscaledTime;
  if (DeviceStorage* storage = Platform().storage) {
    storage->SetString(SELECTED_STAGE_KEY, key);
    storage->SetString(SELECTED_STAGE_PROGRESS_KEY, progressId);
    storage->Save();
  }
  // The spawner and the flow get the stage here, ahead of the reset further down.
  ApplyCurrentStageToTargets();
  if (DailyQuestManager* quests = DailyQuestManager::I.get())
    quests->AddProgress(DailyQuestType::PlayBattleCount, 1);

  if (!co_await InitializeRunServices()) {
    if (!self) co_return;
    // The lobby stays, and so does its own tune: the battle's began with the cover.
    if (AudioFlow* audio = AudioFlow::Instance.get()) audio->PlayStartBgmNow();
    ShowLoading(false);
    _initializing = false;
    co_return;
  }
  if (!self) co_return;

  // Nothing below may leave the overlay up or the picker locked for good.
  try {
    RecordRunStart("stage_start");
    while (self && Time().unscaledTime - startTime < minLoadingTime) co_await NextFrame();
    if (!self) co_return;
    Close();
    if (SceneObject* popup = popupToClose.get()) popup->SetActive(false);
    if (SceneObject* home = homeCanvas.get()) home->SetActive(false);
    if (SceneObject* game = gameCanvas.get()) game->SetActive(true);
    // The game view has been active for a frame before its flow is looked up and reset.
    co_await NextFrame();
    if (!self) co_return;
    if (SlotMachineFlow* flow = SlotMachineFlow::I.get()) {
      flow->ApplyStageVisual();
      flow->ResetGameForReuse();
    }
    // One more frame under the overlay, so the reset is not seen happening.
    co_await NextFrame();
  } catch (const std::exception& error) {
    // The error stops here instead of leaving the coroutine, so the lines below still lift the
    // overlay and free the picker.
    LogError(std::string("[StageSelectUI] Run start failed: ") + error.what());
  }
  if (!self) co_return;
  ShowLoading(false);
  _initializing = false;
}

}  // namespace keg
