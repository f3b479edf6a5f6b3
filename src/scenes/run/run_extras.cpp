#include "scenes/run/run_extras.h"

#include <optional>
#include <string>

#include "board/synergy/type_synergy_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "run/board_widgets/placed_unit_type_count_text_ui.h"
#include "run/hud/battle_hp_summary_ui.h"
#include "run/hud/time_scale_toggles.h"
#include "run/hud/tower_hp_text.h"
#include "run/legend_shop_sacrifice_altar.h"
#include "run/slot_machine_flow.h"
#include "scenes/common/ui_objects.h"
#include "scenes/kit/bar.h"
#include "scenes/kit/button.h"
#include "scenes/kit/controls.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "ui/goal_intro_canvas_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

// Between the board's last row and the shop strip, in layout units.
constexpr float kBelowBoardY = 1252;
constexpr Vec2 kAltarSize{170, 170};
constexpr float kSpeedSide = 112;
constexpr float kKegHpAboveBottom = 90;
// The army's and the enemies' HP either side of the keg, below the goal line: nothing walks there.
constexpr Vec2 kHpSummaryBar{300, 48};
constexpr float kHpSummaryY = 1790;
constexpr float kHpSummaryInset = 212;  // the bar's centre from its screen edge
constexpr float kHpSummaryIcon = 72;
constexpr Color kAllyFill = Color::Hex(0x58c43e);
constexpr Color kEnemyFill = Color::Hex(0xe2453a);
// The side shields hang over the field above the board, below the top bar and the next wave's
// preview, clear of the type scores, the board's side buttons and the shop.
constexpr Vec2 kSideBackSize{104, 173};
constexpr float kSideBackTop = 362;
constexpr float kSideBackSlideOut = kSideBackSize.x + 16;
// How long the goal banner holds at a run's start, between its slam and its fade.
constexpr float kGoalIntroSeconds = 1;

void BuildAltar(Widget screen) {
  Widget altar = Node(screen, "Altar").Size(kAltarSize).At(980, kBelowBoardY - 20).OnField();
  Widget picture = Icon(altar, "State", "world/altar", kAltarSize);
  picture.Get<Image>().raycastTarget = true;  // drops and taps land on the picture
  Widget glow = Icon(altar, "Glow", "ui/glow", kAltarSize * 1.4f);
  glow.Active(false);
  Label& count = Text(altar, "Count", "0/6", theme::kBody, TextLook::OverArt);
  Widget(count.object()).Size({170, 50}).At(85, 160);

  Modal& modal = MakeModal(screen, "AltarModal", "전설 제단", {820, 720});
  Widget body(modal.body());
  Widget modalPicture = Icon(body, "State", "world/altar", {220, 220}).At(410, 140);
  Label& current = Text(body, "Current", "0", theme::kTitle, TextLook::Gold);
  Widget(current.object()).Size({600, 80}).At(410, 290);
  Label& chance = Text(body, "Chance", "소환 확률 0%", theme::kBody);
  Widget(chance.object()).Size({700, 60}).At(410, 360);
  Label& status = Text(body, "Status", "", theme::kBody);
  Widget(status.object()).Size({740, 60}).At(410, 420);
  ThemedButton& open =
      ActionButton(body, "Open", "전설 소환", theme::Tone::Gold, {340, theme::kButtonHeight});
  Widget(open.object()).At(410, 530);

  LegendShopSacrificeAltar& rules = altar.object().AddComponent<LegendShopSacrificeAltar>();
  rules.countText = Ref<Label>(&count);
  rules.stateImage = Ref<Image>(&picture.Get<Image>());
  rules.inactiveSprite = "world/altar";
  rules.activeSprite = "world/altar_lit";
  rules.activeCountTextColor = theme::kGoldText;
  rules.hoverGlowObject = Ref<SceneObject>(&glow.object());
  rules.modalRoot = Ref<SceneObject>(&modal.object());
  rules.modalStateImage = Ref<Image>(&modalPicture.Get<Image>());
  rules.modalCurrentCountText = Ref<Label>(&current);
  rules.modalTargetCountText = Ref<Label>(&chance);
  rules.modalStatusText = Ref<Label>(&status);
  rules.openLegendShopButton = Ref<Button>(&open);
  rules.modalJuice = Ref<UIJuice>(&altar.object().AddComponent<UIJuice>());
  rules.modalJuiceTarget = modal.window;
  // The kit's modal pops and closes itself.
  rules.playJuiceOnOpen = false;
  rules.closeModalButton = Ref<Button>(modal.closeButton.get());
}

// A square switch in the top bar, left of the pause button: blue at normal speed, gold at double.
void BuildSpeedToggle(Widget screen, SlotMachineFlow& flow) {
  Widget root = Node(screen, "Speed").Size({kSpeedSide, kSpeedSide}).At(880, 80);
  SlicedImage(root.object(), theme::kButtonBaseArt, theme::kButtonBorder,
              theme::ColorsOf(theme::Tone::Blue).lip);
  Widget face = Node(root, "Face");
  face.Fill().rect().SetOffsets({0, theme::kButtonLip}, {0, 0});
  Image& faceImage = SlicedImage(face.object(), theme::kButtonArt, theme::kButtonBorder);
  faceImage.raycastTarget = false;
  Label& label = Centred(Text(face, "Label", "x2", theme::kButtonText));
  Widget(label.object()).Fill(8);

  Toggle& speed = root.object().AddComponent<Toggle>();
  auto& switcher = root.object().AddComponent<TimeScale2xToggle>();
  switcher.toggle = Ref<Toggle>(&speed);
  switcher.buttonImage = Ref<Image>(&faceImage);
  switcher.normalColor = theme::ColorsOf(theme::Tone::Blue).face;
  switcher.activeColor = theme::ColorsOf(theme::Tone::Gold).face;
  // Leaving a run for the lobby puts the game back to normal speed, and so does the next start.
  flow.runStarted.Connect(switcher, &TimeScale2xToggle::ShowNormalSpeed);
}

void BuildKegHp(Widget screen, SlotMachineFlow& flow) {
  Label& hp = Text(screen, "KegHp", "20 / 20", theme::kBody, TextLook::OverArt);
  // On the keg, which stands on the bottom edge at every screen height.
  Widget(hp.object()).Size({300, 60}).Pin(Edge::Bottom, kKegHpAboveBottom);
  hp.object().AddComponent<TowerHpTextUIBinder>();
  flow.worldUI.hpBarUI = Ref<SceneObject>(&hp.object());
}

// The scores belong to the board being built; in a fight they would sit over the field.
void BuildTypeScores(Widget screen, SlotMachineFlow& flow) {
  Widget row = Node(screen, "TypeScores").Size({1000, 50}).At(540, 390).OnField();
  PlacedUnitTypeCountTextUI& scores = row.object().AddComponent<PlacedUnitTypeCountTextUI>();
  const char* names[] = {"단일", "폭발", "생존", "경제"};
  for (int i = 0; i < 4; ++i) {
    const auto type = static_cast<UnitType>(i);
    Label& text = Text(row, std::string("Type") + std::to_string(i), "", theme::kSmall, TextLook::OverArt);
    Widget(text.object()).Size({240, 50}).At(125 + 250 * static_cast<float>(i), 25);
    scores.typeTexts.push_back({type, Ref<Label>(&text), std::string(names[i]) + " {0}/{1}"});
  }
  Ref<PlacedUnitTypeCountTextUI> source(&scores);
  TypeSynergyManager::hudScoreSource = [source](UnitType type) -> std::optional<int> {
    if (!source) return std::nullopt;
    return source->GetSynergyScoreByType(type);
  };
  flow.worldUI.extraRootToToggle = Ref<SceneObject>(&row.object());
}

struct SideMeter {
  Ref<Slider> slider;
  Ref<Label> text;
};

// A bar with the side's face at its outer end: left of the keg for the army, right for the enemies.
SideMeter BuildSideMeter(Widget summary, std::string name, std::string_view face, Color fill, bool left) {
  const float x = left ? kHpSummaryInset : 1080 - kHpSummaryInset;
  Widget holder = Node(summary, std::move(name)).Size(kHpSummaryBar).At(x, kHpSummaryY).OnField();
  Meter meter = MeterBar(holder, fill, "0 / 0");
  const float faceX = left ? 0 : kHpSummaryBar.x;
  Icon(holder, "Face", face, {kHpSummaryIcon, kHpSummaryIcon})
      .At(faceX, kHpSummaryBar.y * 0.5f)
      .Get<Image>()
      .raycastTarget = false;
  return {Ref<Slider>(&meter.slider), Ref<Label>(&meter.text)};
}

void BuildGoalBanner(SlotMachineFlow& flow) {
  BuildGoalIntro();
  flow.goalIntro = [](std::string_view body, std::string_view title) {
    if (GoalIntroCanvasUI::I)
      GoalIntroCanvasUI::I->Show(std::string(body), kGoalIntroSeconds, std::string(title));
  };
}

}  // namespace

void BuildRunExtras(SceneObject& screen, SlotMachineFlow& flow) {
  Widget root(screen);
  BuildToast();
  BuildGoalBanner(flow);
  BuildSpeedToggle(root, flow);
  BuildKegHp(root, flow);
  BuildTypeScores(root, flow);
  // Last: its modal must cover everything before it.
  BuildAltar(root);
}

SceneObject& BuildBattleHpSummary(SceneObject& screen, SceneObject& allies, SceneObject& enemies) {
  Widget summary = Node(screen, "HpSummary").Fill();
  SideMeter army = BuildSideMeter(summary, "Allies", "units/NormalViking/icon", kAllyFill, true);
  SideMeter foes = BuildSideMeter(summary, "Enemies", "enemies/goblin/icon", kEnemyFill, false);
  auto& ui = summary.object().AddComponent<BattleHpSummaryUI>();
  ui.allyUnitsRoot = Ref<SceneObject>(&allies);
  ui.enemyUnitsRoot = Ref<SceneObject>(&enemies);
  ui.allyHpSlider = army.slider;
  ui.allyHpText = army.text;
  ui.enemyHpSlider = foes.slider;
  ui.enemyHpText = foes.text;
  return summary.object();
}

SideBacks BuildSideBacks(SceneObject& screen) {
  const float y = kSideBackTop + kSideBackSize.y / 2;
  const auto hang = [&](std::string name, std::string_view sprite, float x) {
    Widget side = Icon(screen, std::move(name), sprite, kSideBackSize).At(x, y).OnField();
    side.Get<Image>().raycastTarget = false;
    return Ref<RectTransform>(&side.rect());
  };
  return {.left = hang("SideBackLeft", "world/side_shield_left", kSideBackSize.x / 2),
          .right = hang("SideBackRight", "world/side_shield_right", 1080 - kSideBackSize.x / 2),
          .slideOut = kSideBackSlideOut};
}

}  // namespace keg
