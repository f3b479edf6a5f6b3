#include "scenes/run/game_scene.h"

#include <string>
#include <vector>

#include "battle/battle_data.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/waves/wave_spawner.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/platform_services.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "scenes/battle/battle_field.h"
#include "scenes/battle/global_skill_list_screen.h"
#include "scenes/kit/button.h"
#include "scenes/kit/card.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "scenes/run/board_screens.h"
#include "scenes/run/kill_reward_screen.h"
#include "scenes/run/run_extras.h"

namespace keg {
namespace {

using namespace kit;

// The field, in world units: the camera shows y from -5 to 5.
constexpr float kBoardLeftX = -1.5f;
constexpr float kBoardTopY = 1.5f;
constexpr int kColumns = 4;
constexpr int kRows = 3;
// The screen, in layout units.
constexpr float kLayoutUnitsPerWorldUnit = 192;
constexpr Vec2 kLayoutCentre{540, 960};
constexpr float kCellSize = 176;
constexpr float kStripHeight = 560;
constexpr Vec2 kOfferCardSize{250, 300};

Vec2 WorldToLayout(Vec2 world) {
  return {kLayoutCentre.x + world.x * kLayoutUnitsPerWorldUnit,
          kLayoutCentre.y - world.y * kLayoutUnitsPerWorldUnit};
}

UnitPlacer& BuildBoard(Widget screen, SceneObject& unitContainer) {
  Widget board = Node(screen, "Board").Fill();
  std::vector<Vec2> centres;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      centres.push_back(
          WorldToLayout({kBoardLeftX + static_cast<float>(col), kBoardTopY - static_cast<float>(row)}));
  Widget slots = Node(board, "Slots").Fill();
  for (size_t i = 0; i < centres.size(); ++i) {
    Widget cell =
        Icon(slots, "Slot" + std::to_string(i), "world/cell", {kCellSize, kCellSize}).At(centres[i]);
    cell.Get<Image>().raycastTarget = true;  // offers are dropped on it
    BuildSlotUI& slot = cell.object().AddComponent<BuildSlotUI>();
    Button& tap = cell.object().AddComponent<Button>();
    tap.onClick.AddAuthored(slot, &BuildSlotUI::OnClickSlot);
    Widget rock = Icon(cell, "Rock", "world/rock", {kCellSize * 0.8f, kCellSize * 0.8f});
    rock.Active(false);
    slot.obstacleVisual = Ref<SceneObject>(&rock.object());
  }
  UnitPlacer& placer = board.object().AddComponent<UnitPlacer>();
  placer.unitDatabase = UnitDatabase::Loaded();
  placer.slotsRoot = Ref<SceneObject>(&slots.object());
  placer.spawnedUnitsParent = Ref<SceneObject>(&unitContainer);
  placer.worldZ = 0.4f;
  return placer;
}

SlotMachineUI& BuildShopStrip(Widget screen) {
  Widget strip = Panel(screen, "Shop", PanelLook::Wood).Dock(Edge::Bottom, kStripHeight);
  SlotMachineUI& ui = strip.object().AddComponent<SlotMachineUI>();

  Widget top = Panel(screen, "TopBar", PanelLook::Navy).Dock(Edge::Top, 120);
  ui.waveText = Ref<Label>(&Text(top, "Wave", "WAVE 1", theme::kTitle, TextLook::Gold));
  Widget(ui.waveText->object()).Size({360, 100}).At(200, 60);
  ui.hpText = Ref<Label>(&Text(top, "Hp", "20 / 20", theme::kBody));
  Widget(ui.hpText->object()).Size({300, 100}).At(560, 60);
  Counter points = AmountPill(top, "Points", "ui/icons/beer", "10");
  points.widget.At(890, 60);
  ui.pointsText = Ref<Label>(&points.amount);

  ui.stateText = Ref<Label>(&Text(screen, "State", "", theme::kTitle, TextLook::Gold));
  Widget(ui.stateText->object()).Size({900, 120}).At(540, 420);
  Label& notEnough = Text(strip, "NotEnough", "포인트가 부족합니다!", theme::kBody, TextLook::Gold);
  Widget(notEnough.object()).Size({600, 60}).At(540, 40);
  ui.notEnoughPointText = Ref<Label>(&notEnough);

  Widget offers = Node(strip, "Offers").Size({1000, kOfferCardSize.y}).At(540, 220);
  ui.spinChoicePanel = Ref<SceneObject>(&offers.object());
  for (int i = 0; i < SpinOfferSet::kOffersPerSpin; ++i) {
    CardContent content{"", "", "units/NormalViking/icon", theme::Rarity::Common, 0};
    Widget card = Card(offers, "Offer" + std::to_string(i), content, kOfferCardSize)
                      .At(160 + 340 * static_cast<float>(i), kOfferCardSize.y * 0.5f);
    OfferCardDrag& drag = card.object().AddComponent<OfferCardDrag>();
    drag.panel = Ref<SlotMachineUI>(&ui);
    drag.cardIndex = i;
    SlotMachineUI::OfferCard view;
    view.root = Ref<SceneObject>(&card.object());
    view.title = Ref<Label>(card.object().FindChild("Name")->GetComponent<Label>());
    view.price = Ref<Label>(card.object().FindChild("Cost")->GetComponentInChildren<Label>(true));
    view.portrait = Ref<Image>(card.object().FindChild("Portrait")->GetComponent<Image>());
    ui.offerCards.push_back(view);
  }

  Widget buttons = Node(strip, "Buttons").Size({1000, theme::kButtonHeight}).At(540, 460);
  ThemedButton& spin = ActionButton(buttons, "Spin", "뽑기", theme::Tone::Gold, {440, theme::kButtonHeight});
  Widget(spin.object()).At(260, theme::kButtonHeight * 0.5f);
  ThemedButton& start =
      ActionButton(buttons, "StartWave", "전투 시작", theme::Tone::Green, {440, theme::kButtonHeight});
  Widget(start.object()).At(740, theme::kButtonHeight * 0.5f);
  ui.spinButton = Ref<Button>(&spin);
  ui.startWaveButton = Ref<Button>(&start);
  Widget(ButtonLabel(spin).object()).Size({240, theme::kButtonHeight}).At(130, theme::kButtonHeight * 0.5f);
  Counter price = AmountPill(spin.object(), "Price", "ui/icons/beer", "2", 170);
  price.widget.At(330, theme::kButtonHeight * 0.5f);
  price.widget.Get<Image>().raycastTarget = false;
  ui.spinCostText = Ref<Label>(&price.amount);
  return ui;
}

}  // namespace

void BuildGameScene(std::string_view stageList) {
  auto data = LoadBattleData();
  if (!data) {
    LogError("[Game] battle data: " + data.error);
    return;
  }
  BattleField field =
      BuildBattleField({.data = &*data, .stageList = stageList, .storage = Platform().storage});
  if (!field.ok()) return;
  const std::vector<StageDefinitionEntry>& stages = *field.stages;
  SceneObject* units = SceneObject::Create("Unitcontainer");

  Widget screen = Screen("Run");
  UnitPlacer& board = BuildBoard(screen, *units);
  BoardChangeSteps::rebuildTeamAuras.Connect(board, [] { UnitSkillTrigger::RebuildAllTeamAuraBuffs(); });
  SceneObject* flowObject = SceneObject::Create("SlotMachineFlow");
  SlotMachineUI& ui = BuildShopStrip(screen);
  BuildGlobalSkillList(screen);
  ui.bossWarningText = field.preview.bossWarning;
  ui.nextWavePlanText = field.preview.nextWave;

  SlotMachineFlow& flow = flowObject->AddComponent<SlotMachineFlow>();
  // Without a stage chosen in the lobby, the run plays the list's first.
  if (!stages.empty()) flow.stageDefinition = stages.front().definition.target;
  flow.stageDefinitions = stages;
  flow.unitDatabase = data->units;
  flow.unitContainer = Ref<SceneObject>(units);
  flow.refs.spawner = field.spawner;
  flow.refs.ui = Ref<SlotMachineUI>(&ui);
  flow.refs.hpBar = field.towerBar;
  flow.enemyIconPanelUI = field.preview.icons;
  SlotMachineFlowSettings::CombatPanelSlideEntry slide;
  slide.label = "Shop";
  slide.targetRect = Ref<RectTransform>(ui.object().GetComponent<RectTransform>());
  flow.refs.combatPanelSlides.push_back(slide);
  flow.worldUI.slotRootToToggle = board.slotsRoot;
  BuildRunExtras(screen.object(), flow);
  BuildKillRewardScreen(screen, flow, data->skills);
  BuildBoardScreens({.data = &*data, .board = &board, .flow = &flow});
}

}  // namespace keg
