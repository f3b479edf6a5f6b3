/*
 * Builds the stage selection window and, separately, the cover shown while a battle loads.
 * BuildStagePicker lays out the stage view, texts, rewards and buttons in a modal, connects them
 * to a StageSelectUI and copies in the stage list from the battle data. The result canvas, toast
 * and unit selection panel are passed in by reference, so they have to be built before it.
 * BuildLoadingCover makes a screen of its own and returns its canvas group and tip label for the
 * caller to drive.
 */
#include <string>
#include <vector>

#include "battle/battle_data.h"
#include "engine/render/sprite_sheet.h"
#include "engine/widgets/canvas.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "meta/stages/stage_select_ui.h"
#include "meta/stages/unit_select_panel_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

constexpr Vec2 kWindow{1000, 1640};
constexpr float kViewHeight = 600;
// The stage pictures are the run's own portrait backdrops.
constexpr Vec2 kStagePicture{300, 500};
constexpr float kArrowSize = 120;
constexpr Vec2 kTagSize{330, 64};
constexpr Vec2 kRewardCell{150, 150};
constexpr Vec2 kRewardSpacing{20, 0};
// Five cells of 150 with four gaps of 20 make a full row 830 wide.
constexpr int kRewardColumns = 5;
constexpr Vec2 kStartButton{600, 150};
constexpr Color kViewShade = Color::Hex(0x2b1a12, 0.35f);
// Dark enough that the start button's own caption does not show through the lock hint.
constexpr Color kLockShade = Color::Hex(0x4d3526, 0.95f);

// Tips the loading cover shows, one at random each start.
const std::vector<std::string> kLoadingTips = {
    "같은 유닛 두 개를 겹치면 한 단계 강해집니다.",
    "보스가 오기 전에 맥주 포인트를 아껴 두세요.",
    "스테이지를 클리어하면 보상을 받을 수 있습니다.",
    "방패병은 앞줄에서 적을 오래 붙잡아 둡니다.",
};

// Both arrows sit at half the view's height; x is the arrow's centre, measured from the view's
// left edge.
ThemedButton& Arrow(Widget view, const char* name, const char* icon, float x) {
  ThemedButton& arrow = IconButton(view, name, icon, theme::Tone::Blue, kArrowSize);
  Widget(arrow.object()).At(x, kViewHeight / 2);
  return arrow;
}

}  // namespace

StageSelectUI& BuildStagePicker(Widget popups, RewardResultCanvasUI& result, FloatingTextUI& toast,
                                UnitSelectPanelUI& prePick) {
  Widget holder = Node(popups, "StageSelect");
  holder.Fill();
  auto& picker = holder.object().AddComponent<StageSelectUI>();
  Modal& modal = LobbyModal(holder, "StagePicker", "스테이지 선택", kWindow, [&picker] { picker.Close(); });
  Widget body(modal.body());
  // The width left inside the body after the modal's padding. The stage view's contents are placed
  // with it, so it has to agree with the body's real width for the right arrow and the frame to
  // sit properly.
  const float width = kWindow.x - 4 * theme::kPadding;

  Widget view = Node(body, "StageView").Dock(Edge::Top, kViewHeight);
  Widget backdrop = Icon(view, "ChapterBackground", "world/bg_forest", {width, kViewHeight});
  backdrop.Fill();
  // The backdrop is stretched to fill the view, whatever the shape of the chapter's picture.
  backdrop.Get<Image>().preserveAspect = false;
  picker.chapterBackgroundImage = &backdrop.Get<Image>();
  view.object().AddComponent<Image>().color = kViewShade;
  // The extra 28 is a border of 14 on each side, matching Fill(14) below, so the picture comes out
  // at exactly 300 by 500. The frame's centre at 316 puts it from 52 to 580 in the 600 high view.
  Widget frame = Panel(view, "StageFrame", PanelLook::Wood).Size(kStagePicture + Vec2{28, 28});
  frame.At(width / 2, kViewHeight / 2 + 16);
  Widget picture = Icon(frame, "StagePicture", "world/bg_forest", kStagePicture);
  picture.Fill(14);
  picker.centerStageImage = &picture.Get<Image>();

  Widget tag = Node(view, "StageTag").Size(kTagSize).At(kTagSize.x / 2 + 20, 52);
  Image& tagImage = SlicedImage(tag.object(), theme::kPillArt, theme::kPillBorder);
  // One image serves both fields, so a sprite set through one and a colour set through the other
  // land on the same tag.
  picker.chapterTagImage = &tagImage;
  picker.chapterTagGraphic = &tagImage;
  Label& tagText = Centred(Text(tag, "Text", "", theme::kSmall));
  Widget(tagText.object()).Fill(8);
  picker.chapterTagText = &tagText;

  ThemedButton& left = Arrow(view, "Left", "ui/icons/arrow_left", kArrowSize / 2 + 10);
  ThemedButton& right = Arrow(view, "Right", "ui/icons/arrow_right", width - kArrowSize / 2 - 10);
  picker.leftArrowButton = &left;
  picker.rightArrowButton = &right;
  // Falls back to null when the arrow has no "Icon" below it, rather than calling through a null
  // result.
  picker.leftArrowIcon =
      left.object().FindDeep("Icon") ? left.object().FindDeep("Icon")->GetComponent<Image>() : nullptr;
  picker.rightArrowIcon =
      right.object().FindDeep("Icon") ? right.object().FindDeep("Icon")->GetComponent<Image>() : nullptr;
  // Enabled and disabled share one sprite, so swapping them does not change the arrow's picture.
  picker.leftArrowEnabledSprite = picker.leftArrowDisabledSprite = FindSprite("ui/icons/arrow_left");
  picker.rightArrowEnabledSprite = picker.rightArrowDisabledSprite = FindSprite("ui/icons/arrow_right");

  // The blocks under the view are docked by their distance from the body's top, all counted from
  // kViewHeight. The number covers 616 to 712, the name 712 to 782, the facts 790 to 842, the
  // rewards heading 862 to 914 and the rewards 926 to 1076. A new line of text means shifting
  // those below it.
  Label& number = Centred(Text(body, "TextStage", "", theme::kHeadline, TextLook::OnPanel));
  Widget(number.object()).Dock(Edge::Top, 96, kViewHeight + 16);
  picker.stageNumberText = &number;
  Label& name = Centred(Text(body, "StageName", "", theme::kTitle, TextLook::OnPanel));
  Widget(name.object()).Dock(Edge::Top, 70, kViewHeight + 112);
  picker.stageNameText = &name;
  Widget facts = Node(body, "Facts").Dock(Edge::Top, 52, kViewHeight + 190);
  Label& difficulty = Centred(Text(facts, "Difficulty", "", theme::kBody, TextLook::OnPanel));
  // Difficulty takes the left half of the row and the wave count the right half, with no offsets,
  // so they meet in the middle.
  Widget(difficulty.object()).Anchor({0, 0}, {0.5f, 1}).rect().SetOffsets({0, 0}, {0, 0});
  picker.difficultyText = &difficulty;
  Label& maxWave = Centred(Text(facts, "TextMaxWave", "", theme::kBody, TextLook::OnPanel));
  Widget(maxWave.object()).Anchor({0.5f, 0}, {1, 1}).rect().SetOffsets({0, 0}, {0, 0});
  picker.maxWaveText = &maxWave;

  Label& rewardsTitle = Centred(Text(body, "RewardsTitle", "클리어 보상", theme::kBody, TextLook::OnPanel));
  Widget(rewardsTitle.object()).Dock(Edge::Top, 52, kViewHeight + 262);
  Widget rewards = Grid(body, "Rewards", kRewardCell, kRewardSpacing, kRewardColumns);
  rewards.Dock(Edge::Top, kRewardCell.y, kViewHeight + 326);
  rewards.Get<GridLayout>().childAlignment = Alignment::UpperCenter;
  picker.rewardContentRoot = &rewards.rect();
  picker.rewardItemPrefab = &RewardCellTemplate();
  picker.rewardResultCanvas = &result;
  picker.unitDatabase = UnitDatabase::Loaded();
  picker.goldRewardSprite = GoldSprite();
  picker.gemRewardSprite = GemSprite();
  // All four shard grades show the same picture.
  picker.normalShardRewardSprite = picker.rareShardRewardSprite = picker.heroShardRewardSprite =
      picker.legendShardRewardSprite = ShardSprite();

  ThemedButton& start = ActionButton(body, "StageStart", "전투 시작", theme::Tone::Gold, kStartButton);
  // The two bottom buttons are balanced around the body's centre. Start is 600 wide at +150 and
  // covers -150 to 450; the unit button is 260 wide at -320 and covers -450 to -190. That leaves
  // 40 between them, so widening one means moving both.
  Widget(start.object()).Pin(Edge::Bottom, 0).Nudge({150, 0});
  picker.startButton = &start;
  // The lock is a child of the start button and fills it, so it moves with it and covers its
  // caption. Its image is a raycast target, so the cover itself takes pointer hits while it is
  // active.
  Widget lock = Node(start.object(), "LockPanel");
  lock.Fill();
  SlicedImage(lock.object(), theme::kButtonBaseArt, theme::kButtonBorder, kLockShade).raycastTarget = true;
  Icon(lock, "Lock", "ui/icons/lock", {84, 84}).At(70, kStartButton.y / 2);
  picker.startButtonLockObject = &lock.object();
  Label& hint = Centred(Text(lock, "LockHint", "", theme::kBody));
  // The lock icon ends at 70 + 42 = 112, so the hint starts at 120.
  Widget(hint.object()).Fill().rect().SetOffsets({120, 0}, {-16, 0});
  picker.startButtonLockHint = &hint.object();
  picker.startButtonLockHintText = &hint;

  ThemedButton& pick =
      ActionButton(body, "PrePickOpen", "출전 유닛", theme::Tone::Blue, {260, kStartButton.y});
  Widget(pick.object()).Pin(Edge::Bottom, 0).Nudge({-320, 0});
  pick.onClick.AddAuthored(prePick, &UnitSelectPanelUI::Open);
  picker.unitSelectPanel = &prePick;

  picker.panelRoot = &modal.object();
  picker.juice = &holder.object().AddComponent<UIJuice>();
  picker.juiceTarget = modal.window;
  // Changing stage animates the framed picture alone, while juiceTarget above is the whole window.
  picker.stageChangeJuiceTarget = &frame.rect();
  picker.homeFloatingTextUI = &toast;
  picker.loadingTips = kLoadingTips;
  // If no battle data loads, the slots and the count keep the component's own values and the
  // picker is still returned. The data's `stages` is dereferenced unchecked, so loaded data must
  // have it set.
  if (auto data = LoadBattleData(); data) {
    picker.stageSlots = data->stages->stageSlots;
    // Every authored slot is offered: the count would otherwise cut the list short.
    picker.stageCount = static_cast<int>(picker.stageSlots.size());
  }
  return picker;
}

LoadingCover BuildLoadingCover() {
  Widget cover = Screen("LoadingCanvas", kLoadingSortOrder);
  // The group sits on the cover's root, so it acts on everything built below it.
  auto& group = cover.object().AddComponent<CanvasGroup>();
  SceneBackdrop(cover, "world/bg_forest");
  Icon(cover, "Keg", "world/keg", {360, 360}).Anchor({0.5f, 0.5f}, {0.5f, 0.5f});
  Label& title = Centred(Text(cover, "Title", "맥주통을 지켜라!", theme::kHeadline, TextLook::Gold));
  Widget(title.object())
      .Size({1000, 120})
      .Anchor({0.5f, 0.5f}, {0.5f, 0.5f})
      .rect()
      .SetAnchoredPosition({0, 340});
  Widget tipPanel = Panel(cover, "TipPanel", PanelLook::Navy);
  // Placed from the screen's bottom edge: the tip panel covers 160 to 360 and the loading text
  // above it 395 to 485. The keg and title are placed from the screen's centre instead.
  tipPanel.Size({940, 200}).Anchor({0.5f, 0}, {0.5f, 0}).rect().SetAnchoredPosition({0, 260});
  Label& tip = Centred(Text(tipPanel, "Tip", "", theme::kBody));
  Widget(tip.object()).Fill(theme::kPadding);
  Label& loading = Centred(Text(cover, "Loading", "불러오는 중...", theme::kTitle));
  Widget(loading.object()).Size({800, 90}).Anchor({0.5f, 0}, {0.5f, 0}).rect().SetAnchoredPosition({0, 440});
  // Switched off once everything is built, so the cover stays out of sight until it is activated.
  cover.object().SetActive(false);
  return {group, tip};
}

}  // namespace keg
