/*
 * Builds the revive offer, the result, the stage-clear popup and the pause panel on one canvas.
 * Each builder makes a node with its widgets and gives the component that drives them references
 * to the parts. The revive and result parts also go into `flow.worldUI`, through which the run
 * controller reaches them, while the pause panel comes back to the caller in `RunEndScreens`. The
 * result and the popup are joined through `VictoryCanvasUI::I`, read at the moment the result
 * comes up. Pieces built later lie over earlier ones, so the order of the builder calls matters.
 */
#include "scenes/run/run_end_screens.h"

#include <functional>
#include <string>

#include "engine/render/sprite_sheet.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "run/pause_panel_ui.h"
#include "run/result_canvas_ui.h"
#include "run/revive_panel_ui.h"
#include "run/slot_machine_flow.h"
#include "run/victory_canvas_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/start/lobby_parts.h"
#include "ui/scene_loader_overlay.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

// Above the board's screens and the kill reward choice, below the goal banner, the popups and the
// lobby's loading cover.
constexpr int kRunEndSortOrder = 1000;
constexpr const char* kLobbyScene = "Start";
constexpr const char* kBackToLobbyTip = "로비로 돌아가는 중입니다.";
constexpr float kPauseButtonSize = 112;
constexpr Vec2 kPauseButtonAt{1010, 80};
// Children are placed from their window's top left, so a window's centre line is half its width: x
// 450 here, 480 in the result, 380 in the pause panel. Changing a width means moving its children.
constexpr Vec2 kReviveWindow{900, 1120};
constexpr Vec2 kResultWindow{960, 1480};
constexpr Vec2 kPauseWindow{760, 760};
constexpr Vec2 kRewardCell{220, 220};
constexpr Vec2 kWideButton{600, theme::kButtonHeight};
constexpr Vec2 kHalfButton{380, theme::kButtonHeight};
constexpr float kStageClearSeconds = 1.6f;
constexpr const char* kAdIcon = "ui/icons/ad";
// With Remove Ads the ad is skipped: the button shows a plain tick.
constexpr const char* kNoAdIcon = "ui/icons/check";

// A text in a box centred at `at`, from its window's top left.
Label& Line(SceneObject& parent, std::string name, std::string text, Vec2 box, Vec2 at,
            float size = theme::kBody, TextLook look = TextLook::OnPanel) {
  Label& label = Centred(Text(parent, std::move(name), std::move(text), size, look));
  Widget(label.object()).Size(box).At(at);
  // Text takes no presses, so a line that lies over something pressable doesn't stand in the way.
  label.raycastTarget = false;
  return label;
}

// The dim over the whole screen and a cream window in the middle of it.
Widget Window(Widget holder, Vec2 size, float centreY) {
  Shade(holder, "Shade");
  return Panel(holder, "Window", PanelLook::Cream).Size(size).At(540, centreY).InMiddle();
}

// An action button with a small picture left of its text; the picture is handed back.
Image& WithIcon(ThemedButton& button, std::string_view icon) {
  SceneObject& face = *button.object().FindChild("Face");
  // The layout is derived from the button's size, so that must be set before this runs. The icon's
  // side is half the height; to make room for it the label gives up that side plus 60 in width,
  // and its centre moves right by half the side.
  const Vec2 size = Widget(button.object()).rect().size();
  const float side = size.y * 0.5f;
  Widget picture = Icon(face, "Icon", icon, {side, side}).At(side * 0.5f + 36, size.y * 0.5f - 4);
  picture.Get<Image>().raycastTarget = false;
  Widget(ButtonLabel(button).object())
      .Size({size.x - side - 60, size.y})
      .At(size.x * 0.5f + side * 0.5f, size.y * 0.5f - 4);
  return picture.Get<Image>();
}

// Runs `call` each time its object comes up.
class OnShown : public Component {
 public:
  std::function<void()> call;

 protected:
  void OnEnable() override {
    // `call` is assigned after the component is added, so an `OnEnable` that runs before that
    // finds it empty; calling an empty `std::function` would throw.
    if (call) call();
  }
};

// The widgets are shared out between two drivers: `RevivePanelUI` gets the ad button and the gem
// line, `flow.worldUI` gets the gem and skip buttons, the title, the countdown and the wave line.
// No press is connected here, so a new button needs a handler on one of those sides.
void BuildRevivePanel(Widget screen, SlotMachineFlow& flow) {
  Widget holder = Node(screen, "RevivePanel").Fill();
  Widget window = Window(holder, kReviveWindow, 900);
  Label& title = TitleRibbon(window, "부활");
  Line(window, "Desc", "이번 웨이브 시작 전으로 다시 돌아갈까요??", {780, 110}, {450, 170});
  Widget dial = Panel(window, "Dial", PanelLook::Navy).Size({240, 240}).At(450, 360);
  dial.Get<Image>().raycastTarget = false;
  Label& countdown = Line(dial, "Countdown", "10", {220, 200}, {120, 120}, theme::kHeadline, TextLook::Gold);
  Label& waveLine = Line(window, "Wave", "", {700, 60}, {450, 530});
  Label& gems = Line(window, "Gems", "", {700, 60}, {450, 600});

  ThemedButton& gemRevive = ActionButton(window, "GemRevive", "15  부활", theme::Tone::Gold, kWideButton);
  Widget(gemRevive.object()).At(450, 730);
  WithIcon(gemRevive, "ui/icons/gem");
  ThemedButton& adRevive = ActionButton(window, "AdRevive", "광고 부활", theme::Tone::Green, kWideButton);
  Widget(adRevive.object()).At(450, 880);
  Image& adIcon = WithIcon(adRevive, kAdIcon);
  ThemedButton& skip = ActionButton(window, "Skip", "포기하기", theme::Tone::Grey, {360, 112});
  Widget(skip.object()).At(450, 1030);

  auto& panel = holder.object().AddComponent<RevivePanelUI>();
  panel.gemText = &gems;
  panel.adReviveButton = &adRevive;
  panel.adReviveButtonImage = &adIcon;
  panel.normalAdReviveSprite = FindSprite(kAdIcon);
  panel.removeAdsAdReviveSprite = FindSprite(kNoAdIcon);
  panel.juice = &holder.object().AddComponent<UIJuice>();
  panel.juiceTarget = &window.rect();

  flow.worldUI.revivePanelUI = &panel;
  flow.worldUI.revivePanelRoot = &holder.object();
  flow.worldUI.reviveTitleText = &title;
  flow.worldUI.reviveCountdownText = &countdown;
  flow.worldUI.reviveWaveText = &waveLine;
  flow.worldUI.reviveButton = &gemRevive;
  flow.worldUI.reviveSkipButton = &skip;
  holder.Active(false);
}

// A figure of the result: its name on the left, its value on the right.
Label& Figure(Widget window, std::string name, std::string title, float y) {
  // `name + "Title"` makes a new string, so `name` is still whole for the move on the next line.
  // The boxes span x 90 to 510 and 550 to 850, which leaves 40 between title and value.
  Line(window, name + "Title", std::move(title), {420, 60}, {300, y});
  return Line(window, std::move(name), "0", {300, 60}, {700, y}, theme::kTitle, TextLook::Gold);
}

// The same panel serves a cleared and a failed run: `ResultCanvasUI` gets a message picture for
// each, and the parts that belong to a cleared run alone are listed in `clearOnlyObjects`.
void BuildResultPanel(Widget screen, SlotMachineFlow& flow) {
  Widget holder = Node(screen, "ResultPanel").Fill();
  Widget window = Window(holder, kResultWindow, 940);
  auto& result = holder.object().AddComponent<ResultCanvasUI>();
  result.titleText = &TitleRibbon(window, "GAME OVER", 720);
  Widget message = Icon(window, "Message", "world/tombstone", {300, 300}).At(480, 260);
  message.Get<Image>().raycastTarget = false;
  result.messageImage = &message.Get<Image>();
  result.clearedMessageSprite = FindSprite("world/keg");
  result.failedMessageSprite = FindSprite("world/tombstone");
  result.waveText = &Figure(window, "Wave", "도달 웨이브", 460);
  result.totalKillText = &Figure(window, "Kills", "처치한 적", 540);
  result.waveTotalText = &Figure(window, "WaveTotal", "마지막 웨이브 적", 620);
  Line(window, "TopUnitTitle", "최고 딜러", {420, 60}, {300, 700});
  result.topDamageUnitNameText = &Line(window, "TopUnit", "-", {400, 60}, {700, 700}, theme::kBody);

  Widget rewards = Node(window, "Rewards").Size({880, 330}).At(480, 910);
  Line(rewards, "Heading", "클리어 보상", {600, 60}, {440, 30}, theme::kBody);
  // 60 for the heading plus half the cell height, 110, puts the row's centre at y 170, so the
  // cards span 60 to 280 in the 330-high block.
  Widget cells = Row(rewards, "Cells", 24).Size({880, kRewardCell.y}).At(440, 60 + kRewardCell.y * 0.5f);
  // Heading and cells are children of `rewards`, so listing that one node covers the whole block.
  result.clearOnlyObjects = {&rewards.object()};
  result.rewardContentRoot = &cells.rect();
  result.rewardItemPrefab = &RewardCellTemplate();
  result.goldRewardSprite = GoldSprite();
  result.gemRewardSprite = GemSprite();

  ThemedButton& twice =
      ActionButton(window, "DoubleReward", "보상 2배 받기", theme::Tone::Purple, kWideButton);
  Widget(twice.object()).At(480, 1160);
  Image& adIcon = WithIcon(twice, kAdIcon);
  result.rewardDoubleButton = &twice;
  result.rewardDoubleButtonImage = &adIcon;
  result.normalDoubleRewardSprite = FindSprite(kAdIcon);
  result.removeAdsDoubleRewardSprite = FindSprite(kNoAdIcon);

  // The listeners outlive this function, so they hold a `Ref` by value and test it on each press
  // instead of keeping the reference parameter.
  const Ref<SlotMachineFlow> run(&flow);
  ThemedButton& again = ActionButton(window, "Restart", "다시 하기", theme::Tone::Green, kHalfButton);
  Widget(again.object()).At(270, 1340);
  again.onClick.AddListener([run] {
    if (run) run->OnClickRestart();
  });
  ThemedButton& lobby = ActionButton(window, "Lobby", "로비로", theme::Tone::Gold, kHalfButton);
  Widget(lobby.object()).At(690, 1340);
  // The lobby loads behind the loading cover, which takes every press until it has come.
  LoadingCover cover = BuildLoadingCover();
  cover.tip.SetText(kBackToLobbyTip);
  // On the run's end screen, which stays active, since the cover waits switched off.
  auto& loader = screen.object().AddComponent<SceneLoaderOverlay>();
  loader.loadingCg = &cover.group;
  loader.targetScene = kLobbyScene;
  lobby.onClick.AddListener([toLobby = Ref<SceneLoaderOverlay>(&loader)] {
    if (!toLobby) return;
    World::Current().SetTimeScale(1);  // the result froze the run; the lobby runs at full speed
    toLobby->Load();
  });

  // The holder has both the shade and the window under it, so switching this one object shows or
  // hides the whole result.
  flow.worldUI.gameoverbackground = &holder.object();
  flow.worldUI.gameOverJuice = &holder.object().AddComponent<UIJuice>();
  flow.worldUI.gameOverJuiceTarget = &window.rect();
  // A cleared run opens under the stage-clear popup.
  const Ref<ResultCanvasUI> shown(&result);
  // `currentState()` is read as the holder is switched on, so the result's state must be set
  // before that; otherwise a cleared run would open without its popup. A failed run, or a missing
  // `VictoryCanvasUI`, leaves the result on its own.
  holder.object().AddComponent<OnShown>().call = [shown] {
    if (shown && shown->currentState() == ResultState::Cleared && VictoryCanvasUI::I)
      VictoryCanvasUI::I->ShowForSeconds(kStageClearSeconds);
  };
  holder.Active(false);
}

void BuildStageClearPopup(Widget screen) {
  Widget holder = Node(screen, "StageClearPopup").Fill();
  Widget popup = Node(holder, "Popup").Size({900, 420}).At(540, 760).InMiddle();
  Widget ribbon = Panel(popup, "Ribbon", PanelLook::Ribbon).Size({860, 200}).At(450, 260);
  ribbon.Get<Image>().raycastTarget = false;
  Line(ribbon, "Text", "STAGE CLEAR!", {800, 160}, {430, 96}, theme::kHeadline, TextLook::Gold);
  for (int i = 0; i < 3; ++i) {
    // The stars' centres are x 270, 450 and 630, even about the popup's middle at 450; the middle
    // one is larger and sits 30 higher.
    const float size = i == 1 ? 170.0f : 130.0f;
    Widget star = Icon(popup, "Star" + std::to_string(i), "ui/icons/star", {size, size});
    star.At(270 + 180 * static_cast<float>(i), i == 1 ? 80.0f : 110.0f);
    star.Get<Image>().raycastTarget = false;
  }
  auto& clear = holder.object().AddComponent<VictoryCanvasUI>();
  clear.popupTarget = &popup.rect();
}

// Leaving the panel: the run ends as failed and its result shows.
void BuildPausePanel(Widget screen, RunEndScreens& built) {
  Widget holder = Node(screen, "PausePanel").Fill();
  Widget window = Window(holder, kPauseWindow, 880);
  TitleRibbon(window, "일시정지");
  Line(window, "WaveTitle", "진행한 웨이브", {500, 60}, {380, 170});
  Label& wave = Line(window, "Wave", "0", {300, 110}, {380, 260}, theme::kHeadline, TextLook::Gold);
  ThemedButton& resume = ActionButton(window, "Resume", "계속하기", theme::Tone::Green, kWideButton);
  Widget(resume.object()).At(380, 440);
  ThemedButton& leave = ActionButton(window, "Exit", "나가기", theme::Tone::Red, kWideButton);
  Widget(leave.object()).At(380, 610);

  auto& pause = holder.object().AddComponent<PausePanelUI>();
  pause.waveText = &wave;
  pause.juice = &holder.object().AddComponent<UIJuice>();
  pause.juiceTarget = &window.rect();
  const Ref<PausePanelUI> panel(&pause);
  resume.onClick.AddListener([panel] {
    if (panel) panel->Close();
  });
  leave.onClick.AddListener([panel] {
    if (panel) panel->OnClickExit();
  });
  holder.Active(false);
  built.pause = panel;
  built.pauseExit = Ref<Button>(&leave);
}

}  // namespace

// `BuildPausePanel` fills `built`, so it must run before the opener's lambda copies `built.pause`;
// copied earlier, the ref would be empty and the pause button would do nothing. The popup is built
// after the result, to lie over it.
RunEndScreens BuildRunEndScreens(Widget hud, SlotMachineFlow& flow) {
  RunEndScreens built;
  Widget screen = Screen("RunEnd", kRunEndSortOrder);
  BuildRevivePanel(screen, flow);
  BuildResultPanel(screen, flow);
  BuildStageClearPopup(screen);
  BuildPausePanel(screen, built);

  ThemedButton& opener = IconButton(hud, "Pause", "ui/icons/pause", theme::Tone::Blue, kPauseButtonSize);
  Widget(opener.object()).At(kPauseButtonAt);
  opener.onClick.AddListener([panel = built.pause] {
    if (panel) panel->Open();
  });
  return built;
}

}  // namespace keg
