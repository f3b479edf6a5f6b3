/*
 * Runs the lobby's start path: a tap is checked against the stage picker's lock, the scene loads
 * behind the cover, and its activation is held back until the minimum time has passed. The tab bar
 * supplies the choice between the two scenes and enforces the hard lock by disabling the start
 * button. Unlock state and the best-stage label follow SaveManager signals, connected on enable
 * and dropped on disable. The _initializing flag spans a start from its first step and is cleared
 * when the start is given up.
 */
#include "meta/stages/start_button_handler.h"

#include <exception>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/stages/run_start_services.h"
#include "meta/stages/stage_rules.h"
#include "meta/stages/stage_select_ui.h"

namespace keg {
namespace {

// A load held back from activation reports this much once it has loaded.
constexpr float kLoadedProgress = 0.9f;

}  // namespace

void ModeTabUI::OnEnable() {
  if (Button* button = normalTabButton.get()) {
    // Removing before adding keeps one listener however often the bar is enabled, so a tap
    // switches tabs once.
    button->onClick.RemoveListener(*this, &ModeTabUI::OnClickNormal);
    button->onClick.AddListener(*this, &ModeTabUI::OnClickNormal);
  }
  if (Button* button = hardTabButton.get()) {
    button->onClick.RemoveListener(*this, &ModeTabUI::OnClickHard);
    button->onClick.AddListener(*this, &ModeTabUI::OnClickHard);
  }
  // The unlock state comes first because ShowTab sets the start button from _hardUnlocked.
  RefreshUnlockState();
  ShowTab(ModeTab::Normal);
}

void ModeTabUI::OnDisable() {
  if (Button* button = normalTabButton.get())
    button->onClick.RemoveListener(*this, &ModeTabUI::OnClickNormal);
  if (Button* button = hardTabButton.get()) button->onClick.RemoveListener(*this, &ModeTabUI::OnClickHard);
  if (SaveManager* save = SaveManager::I.get())
    save->OnBestWaveChanged.Disconnect(*this, &ModeTabUI::OnBestWaveChanged);
}

void ModeTabUI::RefreshUnlockState() {
  SaveManager* save = SaveManager::I.get();
  // Without a save manager the best wave counts as 0. With hardUnlockWave at 60, a best wave of 59
  // stays locked and 60 opens the tab.
  _hardUnlocked = (save ? save->GetBestWave() : 0) >= hardUnlockWave;
  if (SceneObject* lock = hardLockObject.get()) lock->SetActive(!_hardUnlocked);
  if (save) {
    // This runs on enable and again on each best-wave change, so the old connection is dropped
    // before a new one is made and they never pile up.
    save->OnBestWaveChanged.Disconnect(*this, &ModeTabUI::OnBestWaveChanged);
    save->OnBestWaveChanged.Connect(*this, &ModeTabUI::OnBestWaveChanged);
  }
  RefreshStartButtonLockUI();
}

void ModeTabUI::OnBestWaveChanged(int /*bestWave*/) {
  RefreshUnlockState();
}

void ModeTabUI::ShowTab(ModeTab tab) {
  _current = tab;
  if (SceneObject* panel = normalInfoPanel.get()) panel->SetActive(tab == ModeTab::Normal);
  if (SceneObject* panel = hardInfoPanel.get()) panel->SetActive(tab == ModeTab::Hard);
  RefreshStartButtonLockUI();
}

void ModeTabUI::RefreshStartButtonLockUI() {
  // The normal tab is never locked. Both inputs change separately, so ShowTab and
  // RefreshUnlockState each end by calling this.
  const bool locked = _current == ModeTab::Hard && !_hardUnlocked;
  if (Button* button = startButton.get()) button->SetInteractable(!locked);
  if (SceneObject* lock = startButtonLockObject.get()) lock->SetActive(locked);
  if (SceneObject* hint = startButtonLockHint.get()) hint->SetActive(locked);
}

void StartButtonHandler::ShowLoading(bool on) {
  ShowLoadingCover(loadingCg.get(), on);
}

void StartButtonHandler::SetRandomTip() {
  // The empty check also keeps Below from being asked for a number out of zero.
  if (loadingTips.empty() || !tipText) return;
  tipText->SetText(
      loadingTips[static_cast<size_t>(GameRandom().Below(static_cast<int>(loadingTips.size())))]);
}

void StartButtonHandler::OnClickStart() {
  // A second tap while a start is under way is ignored, so the running task in _starting is not
  // replaced.
  if (_initializing) return;
  if (StageSelectUI* picker = stageSelectUI.get()) {
    if (!picker->IsCurrentStageUnlocked()) {
      picker->OnClickLockedStageFeedback();
      return;
    }
    picker->SaveSelectedStage();
  }
  _starting = StartAsync();
}

Task<> StartButtonHandler::StartAsync() {
  if (_initializing) co_return;
  _initializing = true;
  // The component can be destroyed while the coroutine is suspended, so self is tested after each
  // wait before any member is touched.
  Ref<StartButtonHandler> self(this);
  // The tab is read once, before the first wait. Switching tabs during loading changes neither the
  // scene nor the recorded event.
  const bool hard = modeTabUI && modeTabUI->IsHardSelected();
  const std::string sceneName = hard ? hardSceneName : normalSceneName;
  ShowLoading(true);
  SetRandomTip();
  // Waiting a frame lets the cover be drawn before the heavier work begins.
  co_await NextFrame();
  if (!self) co_return;

  // The minimum time counts from here in unscaled time, so a paused or slowed game clock does not
  // stretch it. At 1.5 seconds, a load ready after 0.4 waits 1.1 more, while one that takes 4 goes
  // straight on.
  const double startTime = Time().unscaledTime;
  if (DailyQuestManager* quests = DailyQuestManager::I.get())
    quests->AddProgress(DailyQuestType::PlayBattleCount, 1);
  // Giving up here lifts the cover and clears the flag, so the next tap can try again.
  if (!co_await InitializeRunServices()) {
    if (!self) co_return;
    ShowLoading(false);
    _initializing = false;
    co_return;
  }
  if (!self) co_return;

  // A start that fails from here on would leave the cover up and the button dead for good.
  try {
    RecordRunStart(hard ? "game_start_hard" : "game_start_normal");
    std::shared_ptr<AsyncLoad> load = World::Current().LoadSceneAsync(sceneName);
    if (!load) throw std::runtime_error("scene cannot be loaded: " + sceneName);
    // Must be set before the waits, or the scene could take over as soon as it loaded, cutting the
    // minimum time short.
    load->allowActivation = false;
    while (self && load->progress < kLoadedProgress) co_await NextFrame();
    while (self && Time().unscaledTime - startTime < minLoadingTime) co_await NextFrame();
    // The new scene replaces the lobby; this handler goes with it and stays initializing.
    load->allowActivation = true;
    co_return;
  } catch (const std::exception& error) {
    LogError(std::string("[StartButtonHandler] Run start failed: ") + error.what());
  }
  if (!self) co_return;
  ShowLoading(false);
  _initializing = false;
}

void HomeBestWaveUI::OnEnable() {
  SaveManager* save = SaveManager::I.get();
  if (!save) return;
  save->OnClearedStagesChanged.Connect(*this, &HomeBestWaveUI::RefreshUI);
  RefreshUI();
}

void HomeBestWaveUI::OnDisable() {
  if (SaveManager* save = SaveManager::I.get())
    save->OnClearedStagesChanged.Disconnect(*this, &HomeBestWaveUI::RefreshUI);
}

// Also the handler for the cleared-stages signal, so the label moves on as soon as a clear is
// recorded.
void HomeBestWaveUI::RefreshUI() {
  Label* text = bestWaveText.get();
  if (!text) return;
  text->object().SetActive(true);
  text->SetText(Format(format, GetCurrentChallengeStageLabel()));
}

std::string HomeBestWaveUI::GetCurrentChallengeStageLabel() {
  SaveManager* save = SaveManager::I.get();
  // No save manager is treated as an empty cleared list, which gives the label of a player who has
  // cleared nothing.
  return CurrentChallengeStageLabel(save ? save->GetClearedStageIds() : std::vector<std::string>());
}

// A blank id becomes empty and others lose their outer spaces: " 1-2 " becomes "1-2".
std::string HomeBestWaveUI::NormalizeStageId(std::string_view id) {
  return IsBlank(id) ? "" : std::string(Trim(id));
}

}  // namespace keg
