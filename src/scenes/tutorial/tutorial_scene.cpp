#include "scenes/tutorial/tutorial_scene.h"

#include "account/save_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "meta/gacha/gacha_manager.h"
#include "run/pause_panel_ui.h"
#include "run/slot_machine_flow.h"
#include "run/tutorial/tutorial_controller.h"
#include "run/tutorial/tutorial_signals.h"
#include "scenes/account/account_screens.h"
#include "scenes/common/audio_objects.h"
#include "scenes/common/ui_objects.h"
#include "scenes/run/game_scene.h"
#include "scenes/run/run_board.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/tutorial/tutorial_overlay.h"

namespace keg {
namespace {

constexpr const char* kTutorialLegendUnitId = "DrunkenLord";
// The finger shows the first card's drop on the middle row's second cell; the starter stands
// above it, never on it.
constexpr int kBoardHintCell = 5;
constexpr int kStarterCell = 1;
// The run's dialogue covers the shop's next-wave panel (1010 wide) and the type scores under it
// whole: a smaller box left their edges and half a line of text peeking out around it.
constexpr float kRunDialogueTop = 145;
constexpr float kRunDialogueBottom = 455;
constexpr float kRunDialogueWidth = 1030;
// The dialogue sits low in the lobby, clear of its top bar and summon buttons.
constexpr float kLobbyDialogueFromTop = 1380;
// Over the lobby's popups, under its reward results: a draw's result must close for its signal.
constexpr int kLobbyTutorialSortOrder = (kLobbyPopupSortOrder + kResultSortOrder) / 2;

}  // namespace

void BuildTutorialScene() {
  if (!SaveManager::I) BuildAccountServices();
  BuildVfxPool();
  BuildFontManager();
  // Its own tune: the audio manager, which would end it, lives in the lobby.
  BuildTutorialBgm();
  const RunEndScreens run = BuildGameScene("Tutorial", false);
  // A new player owns no legend, so the legend shop that the sacrifices open offers this one.
  if (auto* flow = World::Current().FindObjectOfType<SlotMachineFlow>(true)) {
    flow->forceLegendShopUnit = true;
    flow->forcedLegendShopUnitId = kTutorialLegendUnitId;
    flow->starterSlotIndex = kStarterCell;
  }
  BuildConfirmPopup();
  TutorialController* tutorial =
      BuildTutorialOverlay({.script = "Tutorial",
                            .skip = true,
                            .dialogueFromTop = (kRunDialogueTop + kRunDialogueBottom) * 0.5f,
                            .dialogueSize = {kRunDialogueWidth, kRunDialogueBottom - kRunDialogueTop},
                            .boardHintAt = RunBoardCellCentre(kBoardHintCell),
                            .holeTargets = {"ShopButtons/Spin", "ShopButtons/StartWave"}});
  // Leaving the tutorial's run from the pause panel is its skip: the lobby goes on with the steps.
  if (!tutorial || !run.pauseExit) return;
  run.pauseExit->onClick.RemoveAllListeners();
  run.pauseExit->onClick.AddListener([pause = run.pause, skip = Ref<TutorialController>(tutorial)] {
    if (pause) pause->Close();
    if (skip) skip->SkipTutorialToStartScene();
  });
}

void BuildLobbyTutorial() {
  // The summon asks whether a step waits for its premium draw, and raises it when its result closes.
  GachaManager::tutorial.isWaitingForSignal = [](std::string_view key) {
    return TutorialController::IsCurrentStepWaitingForSignal(key);
  };
  GachaManager::tutorial.raise = [](std::string_view key) { TutorialSignals::Raise(key); };
  TutorialController* tutorial = BuildTutorialOverlay({.script = "Start",
                                                       .sortOrder = kLobbyTutorialSortOrder,
                                                       .dialogueFromTop = kLobbyDialogueFromTop,
                                                       .dialogueKeepsToBottom = true});
  // Built disabled: a lobby visit runs these steps only to continue the tutorial scene's hand-over,
  // never again once the tutorial is over.
  if (tutorial) tutorial->EnableIfHandOverPending();
}

}  // namespace keg
