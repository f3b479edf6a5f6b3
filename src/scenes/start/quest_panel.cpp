/*
 * Builds the quest window: two headed lists, daily and cumulative, one above the other. Section
 * makes a heading with a scrolling list under it and returns the list's content rect, which
 * QuestPanelUI keeps as the parent for its rows. The rows are not made here: the panel gets
 * QuestRowTemplate, whose builder wires a QuestItemUI to its own labels, bar, reward cell and
 * finished overlay. The shared reward result canvas and toast come from the lobby context.
 */
#include "battle/units/unit_def.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/slider.h"
#include "meta/quests/quest_panel_ui.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "scenes/kit/controls.h"
#include "scenes/kit/list.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

constexpr Vec2 kWindow{980, 1560};
constexpr Vec2 kRow{860, 200};
constexpr float kRewardCell = 150;
constexpr Vec2 kBar{560, 56};
constexpr float kHeader = 64;
// Three rows of 200 and the two gaps between them, plus 40 to spare. The cumulative list has the
// same sum less 20, so its third row is slightly cut until the list is scrolled. Both lists and
// their headings have to fit the window's height together.
constexpr float kDailyHeight = 3 * kRow.y + 2 * theme::kSpacing + 40;
constexpr float kCumulativeHeight = 3 * kRow.y + 2 * theme::kSpacing - 20;
constexpr Color kCompleteTint = Color::Hex(0xd9f5c4);
constexpr Color kClaimedTint = Color::Hex(0xb8ad9c);
constexpr Color kDoneShade = Color::Hex(0x2b1a12, 0.35f);

void BuildQuestRow(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget row(root);
  // Size sets the row's own rect, while Prefer tells the list's layout how much room to give it.
  row.Size(kRow).Prefer(kRow);
  Widget face = Panel(row, "Face");
  face.Fill();
  auto& item = root.AddComponent<QuestItemUI>();
  item.stateColorTarget = &face.Get<Image>();
  item.completeColor = kCompleteTint;
  item.claimedColor = kClaimedTint;
  auto& button = root.AddComponent<Button>();
  button.onClick.AddAuthored(item, &QuestItemUI::OnClickQuest);
  item.questButton = &button;

  Label& title = Text(face, "Title", "", theme::kBody, TextLook::OnPanel);
  // Stretched along the top edge: 32 in from the left, 210 in from the right and 62 high. The
  // reward cell takes 28 to 178 from the right edge, so a long quest name ends 32 short of it.
  Widget(title.object()).Anchor({0, 1}, {1, 1}).Pivot({0, 1}).rect().SetOffsets({32, -84}, {-210, -22});
  item.questName = &title;

  Slider& bar = SliderBar(face, "Progress", kBar);
  // The position is that of the bar's centre, so half the bar is added to put its lower left
  // corner at 32, 30. The bar then ends at 592, while the reward cell starts at 682 in the 860
  // wide row.
  Widget(bar.object()).Anchor({0, 0}, {0, 0}).rect().SetAnchoredPosition({32 + kBar.x / 2, 30 + kBar.y / 2});
  // Hiding the handle leaves a plain progress bar with the count written over it.
  bar.handleRect->object().SetActive(false);
  item.progressSlider = &bar;
  Label& progress = Centred(Text(bar.object(), "Count", "", theme::kSmall));
  Widget(progress.object()).Fill();
  item.progressText = &progress;

  // Left empty on purpose: the item receives this cell as the root for a reward and the template
  // to make it from.
  Widget cell = Node(face, "Reward");
  cell.Size({kRewardCell, kRewardCell}).Anchor({1, 0.5f}, {1, 0.5f});
  cell.rect().SetAnchoredPosition({-28 - kRewardCell / 2, 0});
  item.stageRewardItemRoot = &cell.rect();
  item.stageRewardItemPrefab = &RewardCellTemplate();
  item.unitDatabase = UnitDatabase::Loaded();
  item.goldSprite = GoldSprite();
  item.gemSprite = GemSprite();
  item.shardSprite = ShardSprite();

  Widget done = Node(face, "Done");
  done.Fill();
  done.object().AddComponent<Image>().color = kDoneShade;
  // The shade covers the whole row, so it must not take pointer hits meant for the row's button.
  done.Get<Image>().raycastTarget = false;
  Label& stamp = Centred(Text(done, "Stamp", "완료", theme::kTitle, TextLook::Gold));
  Widget(stamp.object()).Size({260, 90}).Anchor({1, 0.5f}, {1, 0.5f}).rect().SetAnchoredPosition({-130, 0});
  item.completePanel = &done.object();
}

const Template& QuestRowTemplate() {
  static const Template row("lobby/quest_row", BuildQuestRow);
  return row;
}

// A heading over a list of its own; `top` and `height` place both within the body, from its top.
RectTransform& Section(SceneObject& body, const char* name, const char* heading, float top, float height) {
  Label& title = Centred(Text(body, std::string(name) + "Heading", heading, theme::kBody, TextLook::Gold));
  // Offsets grow upwards from the body's top edge, so distances down are negated. With top = 0 the
  // heading spans 0 to -64 and the list starts at -64, running down by `height`.
  Widget(title.object())
      .Anchor({0, 1}, {1, 1})
      .Pivot({0.5f, 1})
      .rect()
      .SetOffsets({0, -top - kHeader}, {0, -top});
  ScrollList list = VerticalList(body, name, theme::kSpacing);
  list.view.Anchor({0, 1}, {1, 1})
      .Pivot({0.5f, 1})
      .rect()
      .SetOffsets({0, -top - kHeader - height}, {0, -top - kHeader});
  return list.content.rect();
}

}  // namespace

QuestPanelUI& BuildQuestPanel(const LobbyContext& lobby) {
  Widget holder = Node(lobby.popups, "QuestPanel");
  holder.Fill();
  auto& panel = holder.object().AddComponent<QuestPanelUI>();
  Modal& modal = LobbyModal(holder, "Quests", "퀘스트", kWindow, [&panel] { panel.Close(); });

  panel.dailyContentRoot = &Section(modal.body(), "Daily", "일일 퀘스트", 0, kDailyHeight);
  // The second section starts below the first one's heading and list plus one gap: 64 +
  // kDailyHeight + kSpacing from the top.
  panel.cumulativeContentRoot = &Section(modal.body(), "Cumulative", "누적 퀘스트",
                                         kHeader + kDailyHeight + theme::kSpacing, kCumulativeHeight);
  panel.questItemPrefab = &QuestRowTemplate();
  panel.panelRoot = &modal.object();
  panel.juice = &holder.object().AddComponent<UIJuice>();
  panel.juiceTarget = modal.window;
  panel.rewardResultCanvas = &lobby.result;
  panel.floatingTextUI = &lobby.toast;
  return panel;
}

}  // namespace keg
