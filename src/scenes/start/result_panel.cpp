#include "battle/units/unit_def.h"
#include "engine/widgets/layout.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/modal.h"
#include "scenes/start/lobby_parts.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

// Four cards a row and three rows: ten cards fit. Each card's name sits under it, clear of the
// "NEW" tag that the card below wears on its top edge.
constexpr Vec2 kCardCell{240, 240};
constexpr Vec2 kCardSpacing{0, 72};
constexpr int kCardColumns = 4;
constexpr Vec2 kWindow{1010, 1280};
constexpr float kGridHeight = 910;

}  // namespace

RewardResultCanvasUI& BuildResultPanel() {
  Widget canvas = Screen("RewardResultCanvas", kResultSortOrder);
  auto& panel = canvas.object().AddComponent<RewardResultCanvasUI>();
  Modal& modal =
      LobbyModal(canvas, "ResultPanel", "획득 보상", kWindow, [&panel] { panel.CloseResultPanel(); });
  modal.closeOnShade = false;

  Widget cards = Grid(modal.body(), "Cards", kCardCell, kCardSpacing, kCardColumns);
  cards.Dock(Edge::Top, kGridHeight);
  // One reward or a few stand in the middle of the window rather than in a corner of its top.
  cards.Get<GridLayout>().childAlignment = Alignment::MiddleCenter;
  ThemedButton& ok = ActionButton(modal.body(), "Confirm", "확인", theme::Tone::Green);
  Widget(ok.object()).Pin(Edge::Bottom, theme::kPadding);
  ok.onClick.AddAuthored(modal, &Modal::Hide);

  panel.resultPanelRoot = &modal.object();
  panel.resultCardListRoot = &cards.rect();
  panel.rewardItemPrefab = &NamedRewardCellTemplate();
  panel.unitDatabase = UnitDatabase::Loaded();
  panel.visualConfigs = {{RewardResultData::RewardType::Gold, GoldSprite(), "골드"},
                         {RewardResultData::RewardType::Gem, GemSprite(), "젬"},
                         {RewardResultData::RewardType::Custom, ShardSprite(), "보상"}};
  panel.juice = &canvas.object().AddComponent<UIJuice>();
  panel.popTarget = modal.window;
  return panel;
}

}  // namespace keg
