#include "scenes/start/start_scene.h"

#include <algorithm>
#include <vector>

#include "account/save_manager.h"
#include "battle/units/unit_def.h"
#include "battle/waves/wave_spawner.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "meta/attendance/attendance_reward_manager.h"
#include "meta/attendance/attendance_reward_page_ui.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/home/pending_reward_claim_button.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "meta/profile/profile_canvas_ui.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/quests/quest_panel_ui.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "meta/stages/run_start_services.h"
#include "meta/stages/stage_select_ui.h"
#include "meta/stages/unit_select_panel_ui.h"
#include "platform/platform_services.h"
#include "run/pause_panel_ui.h"
#include "run/pending_reward_presenter.h"
#include "run/slot_machine_flow.h"
#include "scenes/account/account_screens.h"
#include "scenes/common/audio_objects.h"
#include "scenes/common/ui_objects.h"
#include "scenes/run/game_scene.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/store/ad_objects.h"
#include "scenes/store/iap_objects.h"
#include "scenes/tutorial/tutorial_scene.h"
#include "store/reward_ad_button.h"
#include "ui/button_actions.h"
#include "ui/ui_click_logger.h"

namespace keg {
namespace {

using namespace kit;

// Under the attendance, quest and stage buttons, down the left side.
constexpr float kAdButtonX = 110;
constexpr float kAdButtonFromTop = 960;

void PlaceAppServices() {
  if (!SaveManager::I) BuildAccountServices();
  if (!DailyQuestManager::I) SceneObject::Create("DailyQuestManager")->AddComponent<DailyQuestManager>();
  if (!AttendanceRewardManager::I) {
    auto& attendance =
        SceneObject::Create("AttendanceRewardManager")->AddComponent<AttendanceRewardManager>();
    attendance.unitDatabase = UnitDatabase::Loaded();
    attendance.defaultGoldIcon = GoldSprite();
    attendance.defaultGemIcon = GemSprite();
    attendance.defaultShardsIcon = ShardSprite();
  }
  PlaceAdManagers();
  PlaceIapManagers();
  BuildAudioManager(Platform().Storage());
  BuildVfxPool();
  BuildFontManager();
}

// In the lobby's game view the pause panel leaves for the lobby beside it, behind the loading
// cover, and keeps the run as it stands: the next start in place resets it.
void LeaveRunForLobby(const RunEndScreens& run, SceneObject& gameView, SceneObject& home, CanvasGroup& cover,
                      SceneObject& popups) {
  if (!run.pauseExit) return;
  auto& exit = SceneObject::Create("PauseExit")->AddComponent<PauseExitButton>();
  exit.game = &gameView;
  exit.home = &home;
  exit.loading = &cover.object();
  run.pauseExit->onClick.RemoveAllListeners();
  run.pauseExit->onClick.AddListener([pause = run.pause, leave = Ref<PauseExitButton>(&exit),
                                      shown = Ref<CanvasGroup>(&cover),
                                      lobbyPopups = Ref<SceneObject>(&popups)] {
    // Closed first: a panel that goes with the view would bring back the speed it froze.
    if (pause) pause->Close();
    // The start in place closed the lobby's popups; the stage picker lives there.
    if (lobbyPopups) lobbyPopups->SetActive(true);
    if (shown) ShowLoadingCover(shown.get(), true);
    if (leave) leave->OnClickExit();
  });
}

}  // namespace

void BuildStartScene() {
  PlaceAppServices();
  SceneObject::Create("UIClickLogger")->AddComponent<UIClickLogger>();

  // The game view beside the lobby: its run waits, hidden, for the picker's start.
  // Every canvas the run builds moves under the view, which the in-place start shows in place of
  // the home page; the run's controllers stay active beside it.
  World& world = World::Current();
  const std::vector<SceneObject*> before = world.activeScene().roots();
  const RunEndScreens run = BuildGameScene("Game");
  SceneObject* gameView = SceneObject::Create("GameView");
  for (SceneObject* root : std::vector<SceneObject*>(world.activeScene().roots()))
    if (root->GetComponent<Canvas>() && std::ranges::find(before, root) == before.end())
      root->SetParent(gameView, false);
  gameView->SetActive(false);

  FloatingTextUI& toast = BuildToast();
  BuildConfirmPopup();
  RewardResultCanvasUI& result = BuildResultPanel();
  LoadingCover cover = BuildLoadingCover();

  Widget popups = Screen("LobbyPopups", kLobbyPopupSortOrder);
  MailboxPanelUI& mailbox = BuildMailbox(popups, result, toast);
  UnitSelectPanelUI& prePick = BuildPrePick(popups);
  StageSelectUI& picker = BuildStagePicker(popups, result, toast, prePick);
  prePick.object().SetAsLastSibling();  // it opens over the picker
  picker.targetWaveSpawner = world.FindObjectOfType<WaveSpawner>(true);
  // The scene wakes once it is built, so the run's controller is found rather than taken from I.
  picker.targetSlotMachineFlow = world.FindObjectOfType<SlotMachineFlow>(true);
  picker.loadingCg = &cover.group;
  picker.tipText = &cover.tip;
  picker.gameCanvas = gameView;
  picker.popupToClose = &popups.object();

  HomePage home = BuildHomePage(picker, cover);
  home.stagePickerButton.onClick.AddAuthored(picker, &StageSelectUI::Open);
  RecordsClicks(home.stagePickerButton, "stage_picker");
  home.mailButton.onClick.AddAuthored(mailbox, &MailboxPanelUI::Open);
  mailbox.activeWhenAnyMailClaimable = {Ref<SceneObject>(&home.mailBadge)};
  BuildRankingPanel(&home.rankingButton);
  RewardAdButton& ad = BuildRewardAdButton(home.canvas, result);
  Widget(ad.object()).Anchor({0, 1}, {0, 1}).rect().SetAnchoredPosition({kAdButtonX, -kAdButtonFromTop});
  BuildNicknamePopup(&toast);

  const LobbyContext lobby{popups, result, toast};
  QuestPanelUI& quests = BuildQuestPanel(lobby);
  home.questButton.onClick.AddAuthored(quests, &QuestPanelUI::Open);
  quests.activeWhenAnyQuestClaimable = {Ref<SceneObject>(&home.questBadge)};
  AttendanceRewardPageUI& attendance = BuildAttendancePage(lobby);
  home.attendanceButton.onClick.AddAuthored(attendance, &AttendanceRewardPageUI::Open);
  ProfileCanvasUI& profile = BuildProfilePanel(lobby);
  home.settingsButton.onClick.AddAuthored(profile, &ProfileCanvasUI::Open);
  BuildGuidePanel(lobby, home.guideButton);
  RecordsClicks(home.guideButton, "guide");

  LobbyPages pages = BuildLobbyPages(home.canvas);
  ShopPage shop = BuildShopPage(pages.shop, lobby);
  home.milestone.showGachaResults = [gacha = Ref<GachaManager>(&shop.gacha)](const auto& results) {
    if (gacha) gacha->ShowExternalRewardResults(results);
  };
  BuildProductCards(shop, lobby);
  BuildLimitedOffer(pages);
  PlaceDailyPassClaimers();
  BuildUnitPage(pages.unit, lobby);
  // The in-place start hides the lobby as a whole, its pages and bars with the home page, and the
  // pause panel's exit brings it back.
  picker.homeCanvas = &pages.root;
  LeaveRunForLobby(run, *gameView, pages.root, cover.group, popups.object());

  // The shards a run earned wait for the lobby: each is paid and shown on the result panel.
  auto& presenter = SceneObject::Create("PendingRewardPresenter")->AddComponent<PendingRewardPresenter>();
  presenter.gacha = [shown = Ref<RewardResultCanvasUI>(&result)](const std::string& unit, int shards,
                                                                 bool isNew) {
    if (shown) shown->ShowUnitShard(unit, shards, isNew);
  };
  // Last: its steps name the lobby's controls.
  BuildLobbyTutorial();
}

}  // namespace keg
