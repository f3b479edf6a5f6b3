#include "scenes/run/game_scene.h"

#include <string>
#include <vector>

#include "account/save_manager.h"
#include "battle/battle_data.h"
#include "battle/feedback/unit_shop_type_icon.h"
#include "battle/skills/global_skill_list_ui.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/waves/wave_spawner.h"
#include "board/fusion/unit_fusion_engine.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/platform_services.h"
#include "run/banners/legend_banner_ui.h"
#include "run/shop/slot_machine_ui.h"
#include "run/shop/spin_choice_item_ui.h"
#include "run/slot_machine_flow.h"
#include "run/tutorial/tutorial_controller.h"
#include "scenes/account/account_screens.h"
#include "scenes/battle/battle_field.h"
#include "scenes/battle/global_skill_list_screen.h"
#include "scenes/kit/button.h"
#include "scenes/kit/card.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "scenes/run/attack_grades.h"
#include "scenes/run/board_screens.h"
#include "scenes/run/kill_reward_screen.h"
#include "scenes/run/run_board.h"
#include "scenes/run/run_end_screens.h"
#include "scenes/run/run_extras.h"
#include "scenes/run/shop_panel.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/store/ad_objects.h"

namespace keg {
namespace {

using namespace kit;

// What a cleared run pays, rolled within each range, before the double for an ad.
constexpr SlotMachineFlowSettings::ClearResultRewardConfig kClearGold{ClearResultRewardType::Gold, 100, 200};
constexpr SlotMachineFlowSettings::ClearResultRewardConfig kClearGems{ClearResultRewardType::Gem, 5, 10};

}  // namespace

RunEndScreens BuildGameScene(std::string_view stageList, bool withAttackGrades) {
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
  TutorialController::ConnectBoardHooks();

  Widget screen = Screen("Run");
  UnitPlacer& board = BuildRunBoard(screen, *units);
  BoardChangeSteps::rebuildTeamAuras.Connect(board, [] { UnitSkillTrigger::RebuildAllTeamAuraBuffs(); });
  const SideBacks sideBacks = BuildSideBacks(screen.object());
  SceneObject* flowObject = SceneObject::Create("SlotMachineFlow");
  ShopPanel shop = BuildShopPanel(screen, field.spawner.get());
  // Board units wear the same type tags as the offer cards.
  UnitShopTypeIcon::SetTypeTagSpriteSource([](UnitType type) -> const Sprite* {
    const std::string name = SpinChoiceItemUI::FindTypeTagSprite(type);
    return name.empty() ? nullptr : FindSprite(name);
  });
  // The army's skill bar stands down the left edge in combat; the shop has the next wave there.
  GlobalUnlockedSkillListUI& skills = BuildGlobalSkillList(screen);
  shop.ui->combatOnlyObjects.emplace_back(&skills.object());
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
  flow.worldUI.leftBackRect = sideBacks.left;
  flow.worldUI.rightBackRect = sideBacks.right;
  flow.worldUI.sideBackSlideX = sideBacks.slideOut;
  flow.clearResultRewards = {kClearGold, kClearGems};
  flow.clearResultGoldSprite = GoldSprite();
  flow.clearResultGemSprite = GemSprite();
  flow.legendShopSacrificeSuccessBannerSprite = "ui/legend_shop_open";
  BuildRunExtras(screen.object(), flow);
  // The keg's HP shows from the start of a fight, while the shop still slides away over it.
  if (SceneObject* kegHp = screen.object().FindChild("KegHp")) PutBehind(*kegHp, *shop.drawer);
  if (field.enemies) {
    // Switched on with each fight, so that each wave's bars start from that wave's full strength.
    SceneObject& hpSummary = BuildBattleHpSummary(screen.object(), *units, *field.enemies);
    PutBehind(hpSummary, *shop.drawer);
    shop.ui->combatOnlyObjects.emplace_back(&hpSummary);
  }
  // The type counts speak of the board being built; in combat they would sit over the enemies.
  SceneObject* scores = screen.object().FindChild("TypeScores");
  if (scores) shop.ui->shopOnlyObjects.emplace_back(scores);
  // The altar sits at the shop's top right and leaves with it for combat.
  if (SceneObject* altar = screen.object().FindChild("Altar")) {
    altar->SetParent(shop.drawer.get(), false);
    Widget(*altar).At(975, 60);
  }
  BuildKillRewardScreen(screen, flow, data->skills);
  std::vector<Ref<RectTransform>> sellKeepsClearOf;
  if (scores) sellKeepsClearOf.emplace_back(scores->GetComponent<RectTransform>());
  BuildBoardScreens(
      {.data = &*data, .board = &board, .flow = &flow, .sellKeepsClearOf = std::move(sellKeepsClearOf)});
  // A fused legend slams the same banner before it lands.
  if (auto* fusion = World::Current().FindObjectOfType<UnitFusionEngine>(true)) {
    fusion->showLegendBanner = showBanner;
    fusion->legendBannerSpriteFor = bannerOf;
  }
  RunEndScreens ends = BuildRunEndScreens(screen, flow);
  if (withAttackGrades) BuildAttackGrades(flow);
  return ends;
}

}  // namespace keg
