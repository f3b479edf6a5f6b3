#include "scenes/run/game_scene.h"

#include <string>
#include <vector>

#include "account/save_manager.h"
#include "battle/battle_data.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/waves/wave_spawner.h"
#include "board/fusion/unit_fusion_engine.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/platform_services.h"
#include "run/banners/legend_banner_ui.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "scenes/account/account_screens.h"
#include "scenes/battle/battle_field.h"
#include "scenes/battle/global_skill_list_screen.h"
#include "scenes/kit/button.h"
#include "scenes/kit/card.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "scenes/run/board_screens.h"
#include "scenes/run/kill_reward_screen.h"
#include "scenes/run/run_end_screens.h"
#include "scenes/run/run_extras.h"
#include "scenes/run/shop_panel.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/store/ad_objects.h"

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
// What a cleared run pays, rolled within each range, before the double for an ad.
constexpr SlotMachineFlowSettings::ClearResultRewardConfig kClearGold{ClearResultRewardType::Gold, 100, 200};
constexpr SlotMachineFlowSettings::ClearResultRewardConfig kClearGems{ClearResultRewardType::Gem, 5, 10};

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

}  // namespace

RunEndScreens BuildGameScene(std::string_view stageList) {
  // Opened on its own, the run still keeps the player's gems, gold and best wave, and shows ads.
  if (!SaveManager::I) BuildAccountServices();
  PlaceAdManagers();
  auto data = LoadBattleData();
  if (!data) {
    LogError("[Game] battle data: " + data.error);
    return {};
  }
  BattleField field =
      BuildBattleField({.data = &*data, .stageList = stageList, .storage = Platform().storage});
  if (!field.ok()) return {};
  const std::vector<StageDefinitionEntry>& stages = *field.stages;
  SceneObject* units = SceneObject::Create("Unitcontainer");

  Widget screen = Screen("Run");
  UnitPlacer& board = BuildBoard(screen, *units);
  BoardChangeSteps::rebuildTeamAuras.Connect(board, [] { UnitSkillTrigger::RebuildAllTeamAuraBuffs(); });
  SceneObject* flowObject = SceneObject::Create("SlotMachineFlow");
  ShopPanel shop = BuildShopPanel(screen, field.spawner.get());
  BuildGlobalSkillList(screen);
  if (Label* warning = field.preview.bossWarning.get()) {
    shop.ui->bossWarningRoot = Ref<SceneObject>(&warning->object());
    shop.ui->bossWarningText = field.preview.bossWarning;
  }
  shop.ui->nextWavePlanText = field.preview.nextWave;

  SlotMachineFlow& flow = flowObject->AddComponent<SlotMachineFlow>();
  // Without a stage chosen in the lobby, the run plays the list's first.
  if (!stages.empty()) flow.stageDefinition = stages.front().definition.target;
  flow.stageDefinitions = stages;
  flow.unitDatabase = data->units;
  flow.unitContainer = Ref<SceneObject>(units);
  flow.refs.spawner = field.spawner;
  flow.refs.ui = shop.ui;
  flow.refs.hpBar = field.towerBar;
  flow.enemyIconPanelUI = field.preview.icons;
  flow.refs.slotShaker = shop.shaker;
  flow.spinLegendBannerUI = shop.legendBanner;
  if (auto banners = LegendBannerSpriteDB::Load())
    flow.spinLegendBannerSpriteDB = std::make_shared<const LegendBannerSpriteDB>(std::move(*banners));
  else
    LogError("[Game] legend banners: " + banners.error);
  auto showBanner = [banner = shop.legendBanner](const std::string& sprite) {
    if (banner) banner->Show(sprite);
  };
  auto bannerOf = [table =
                       flow.spinLegendBannerSpriteDB](std::string_view unitId) -> std::optional<std::string> {
    const LegendBannerSpriteDB::Entry* entry = table ? table->TryGet(unitId) : nullptr;
    if (!entry || !entry->showBanner || entry->bannerSprite.empty()) return std::nullopt;
    return entry->bannerSprite;
  };
  flow.showLegendBanner = showBanner;
  flow.legendBannerSpriteOf = [bannerOf](const std::string& unitId) { return bannerOf(unitId); };
  SlotMachineFlowSettings::CombatPanelSlideEntry slide;
  slide.label = "Shop";
  slide.targetRect = Ref<RectTransform>(shop.drawer->GetComponent<RectTransform>());
  flow.refs.combatPanelSlides.push_back(slide);
  flow.worldUI.slotRootToToggle = board.slotsRoot;
  flow.clearResultRewards = {kClearGold, kClearGems};
  flow.clearResultGoldSprite = GoldSprite();
  flow.clearResultGemSprite = GemSprite();
  BuildRunExtras(screen.object(), flow);
  // The altar sits at the shop's top right and leaves with it for combat.
  if (SceneObject* altar = screen.object().FindChild("Altar")) {
    altar->SetParent(shop.drawer.get(), false);
    Widget(*altar).At(975, 60);
  }
  BuildKillRewardScreen(screen, flow, data->skills);
  BuildBoardScreens({.data = &*data, .board = &board, .flow = &flow});
  // A fused legend slams the same banner before it lands.
  if (auto* fusion = World::Current().FindObjectOfType<UnitFusionEngine>(true)) {
    fusion->showLegendBanner = showBanner;
    fusion->legendBannerSpriteFor = bannerOf;
  }
  return BuildRunEndScreens(screen, flow);
}

}  // namespace keg
