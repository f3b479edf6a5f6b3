#include "scenes/tutorial/tutorial_scene.h"

#include "account/save_manager.h"
#include "engine/scene/world.h"
#include "run/slot_machine_flow.h"
#include "run/tutorial/tutorial_controller.h"
#include "scenes/account/account_screens.h"
#include "scenes/common/audio_objects.h"
#include "scenes/common/ui_objects.h"
#include "scenes/run/game_scene.h"
#include "scenes/tutorial/tutorial_overlay.h"

namespace keg {
namespace {

constexpr const char* kTutorialLegendUnitId = "DrunkenLord";
// The dialogue sits low in the lobby, clear of its top bar and summon buttons.
constexpr float kLobbyDialogueFromTop = 1380;

}  // namespace

void BuildTutorialScene() {
  if (!SaveManager::I) BuildAccountServices();
  BuildVfxPool();
  BuildFontManager();
  // Its own tune: the audio manager, which would end it, lives in the lobby.
  BuildTutorialBgm();
  BuildGameScene("Tutorial");
  // A new player owns no legend, so the legend shop that the sacrifices open offers this one.
  if (auto* flow = World::Current().FindObjectOfType<SlotMachineFlow>(true)) {
    flow->forceLegendShopUnit = true;
    flow->forcedLegendShopUnitId = kTutorialLegendUnitId;
  }
  BuildConfirmPopup();
  BuildTutorialOverlay(
      {.script = "Tutorial", .skip = true, .holeTargets = {"ShopButtons/Spin", "ShopButtons/StartWave"}});
}

void BuildLobbyTutorial() {
  TutorialController* tutorial =
      BuildTutorialOverlay({.script = "Start", .dialogueFromTop = kLobbyDialogueFromTop});
  // Built disabled: a lobby visit runs these steps only to continue the tutorial scene's hand-over,
  // never again once the tutorial is over.
  if (tutorial) tutorial->EnableIfHandOverPending();
}

}  // namespace keg
