/*
 * Builds the choice of one reward out of three cards and, for the slot machine's run, the bar that
 * counts kills towards it. BuildKillRewardChoice makes a canvas of its own, fills a
 * KillRewardPanelUI through BuildPanel and BuildCard, and wires it to a new KillRewardSystem.
 * BuildKillRewardScreen adds the bar to the run's screen and registers the system with the
 * controller. The card shop calls the first alone and sets its own link.
 */
#include "scenes/run/kill_reward_screen.h"

#include <string>

#include "battle/skills/skill_database.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "run/kill_reward/kill_reward_panel_ui.h"
#include "run/kill_reward/kill_reward_progress_bar_ui.h"
#include "run/kill_reward/kill_reward_system.h"
#include "run/slot_machine_flow.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;

// Sized for exactly three cards: they span 20 to 1020 across, and end at 170 + 600 = 770, which
// leaves 50 below them.
constexpr Vec2 kWindowSize{1040, 820};
constexpr Vec2 kCardSize{320, 600};
constexpr float kCardGap = 20;
constexpr float kCardsTop = 170;
constexpr float kIconSize = 170;
// Left of the enemy count, on the line under the top bar.
constexpr Vec2 kBarSize{600, 44};
constexpr Vec2 kBarAt{350, theme::kTopHudLineY};
constexpr const char* kHeading = "보상을 하나 고르세요";
// Above the field's damage numbers (1), the board's screens (3) and the wave banners (20), so that
// the shade dims them all; below the run's end screens.
constexpr int kChoiceSortOrder = 25;

// The index picks both the card's place and its slot in the panel's arrays, so it must stay within
// 0 and KillRewardPanelUI::kCards - 1.
Widget BuildCard(SceneObject& window, int index, KillRewardPanelUI& panel) {
  // The centres come out at 180, 520 and 860: half a card, then steps of 340, then the 20 margin
  // at the left.
  const float x = kCardSize.x * 0.5f + static_cast<float>(index) * (kCardSize.x + kCardGap) + 20;
  Widget card = Panel(window, "Card" + std::to_string(index), PanelLook::Cream);
  card.Size(kCardSize).At(x, kCardsTop + kCardSize.y * 0.5f);
  auto& button = card.object().AddComponent<Button>();
  button.targetGraphic = &card.Get<Image>();
  button.colors.disabled = Color::Hex(0xb8ab98);

  // Skill pictures are light effects; a dark plate keeps them readable on the cream card.
  Widget plate = Panel(card, "IconPlate", PanelLook::Navy);
  // The plate is 200 square around the 170 icon and shares its centre, which shows a 15 wide rim
  // on each side.
  plate.Size({kIconSize + 30, kIconSize + 30}).At(kCardSize.x * 0.5f, 40 + kIconSize * 0.5f);
  plate.Get<Image>().raycastTarget = false;
  Widget icon = Icon(card, "Icon", "ui/icons/star", {kIconSize, kIconSize});
  icon.At(kCardSize.x * 0.5f, 40 + kIconSize * 0.5f);
  icon.Get<Image>().raycastTarget = false;
  Label& title = Text(card, "Title", "", theme::kBody, TextLook::OnPanel);
  // The title box covers y 245 to 415, tall enough for a name that wraps; the level line follows
  // directly at 415.
  Widget(title.object()).Size({kCardSize.x - 40, 170}).At(kCardSize.x * 0.5f, 330);
  Label& level = Text(card, "Level", "", theme::kBody, TextLook::Gold);
  Widget(level.object()).Size({kCardSize.x - 40, 50}).At(kCardSize.x * 0.5f, 440);
  Label& description = Text(card, "Description", "", theme::kSmall, TextLook::OnPanel);
  Widget(description.object()).Size({kCardSize.x - 40, 130}).At(kCardSize.x * 0.5f, 520);

  // One slot number serves all five arrays, which keeps a button matched to the picture and texts
  // on its own card.
  const auto slot = static_cast<size_t>(index);
  panel.optionButtons[slot] = Ref<Button>(&button);
  panel.iconImages[slot] = Ref<Image>(&icon.Get<Image>());
  panel.titleTexts[slot] = Ref<Label>(&title);
  panel.levelTexts[slot] = Ref<Label>(&level);
  panel.descriptionTexts[slot] = Ref<Label>(&description);
  return card;
}

KillRewardPanelUI& BuildPanel(SceneObject& screen) {
  Widget holder = Node(screen, "KillRewardPanel");
  holder.Fill();
  Widget root = Node(holder, "Root");
  root.Fill();
  // This full-screen image is what stops presses from reaching the run behind, so unlike the card
  // art it must stay a raycast target.
  auto& shade = root.object().AddComponent<Image>();
  shade.color = theme::kShade;

  Widget window = Node(root, "Window");
  window.Size(kWindowSize).At(540, 900).InMiddle();
  Widget ribbon = Panel(window, "Heading", PanelLook::Ribbon);
  ribbon.Size({760, 130}).At(kWindowSize.x * 0.5f, 70);
  Label& heading = Text(ribbon, "Text", kHeading, theme::kTitle);
  Widget(heading.object()).Fill(20);

  // The component sits on the holder rather than on the root, so hiding the root does not switch
  // off the component that has to show it again.
  auto& panel = holder.object().AddComponent<KillRewardPanelUI>();
  panel.root = Ref<SceneObject>(&root.object());
  auto& juice = holder.object().AddComponent<UIJuice>();
  panel.juice = Ref<UIJuice>(&juice);
  // Only the window pops; scaling the root instead would pull the shade away from the screen's
  // edges.
  panel.popTarget = Ref<RectTransform>(&window.rect());
  for (int i = 0; i < KillRewardPanelUI::kCards; ++i) BuildCard(window, i, panel);
  return panel;
}

void BuildProgressBar(SceneObject& screen) {
  Widget holder = Node(screen, "KillRewardBar");
  holder.Size(kBarSize).At(kBarAt);
  Widget track = Panel(holder, "Track", PanelLook::Navy);
  track.Fill();
  auto& back = track.Get<Image>();
  // The navy panel is reskinned as a pill, so its slice borders have to change along with the art.
  back.SetSprite(theme::kPillArt);
  back.border = {theme::kPillBorder, theme::kPillBorder, theme::kPillBorder, theme::kPillBorder};
  back.raycastTarget = false;
  Widget fill = Node(track, "Fill");
  // Both anchors start at the left edge with no horizontal offset, so the fill has no width until
  // the slider stretches it; the 6 unit insets keep it inside the track.
  fill.Anchor({0, 0}, {0, 1}).rect().SetOffsets({0, 6}, {0, -6});
  SlicedImage(fill.object(), theme::kBarFillArt, theme::kBarFillBorder, Color::Hex(0xffc23a)).raycastTarget =
      false;
  auto& slider = track.object().AddComponent<Slider>();
  slider.fillRect = Ref<RectTransform>(&fill.rect());
  slider.readOnly = true;
  Label& text = Text(holder, "Count", "0/10", theme::kSmall);
  Widget(text.object()).Fill();

  auto& bar = holder.object().AddComponent<KillRewardProgressBarUI>();
  bar.slider = Ref<Slider>(&slider);
  bar.progressText = Ref<Label>(&text);
  // The shop's preview of the next wave takes this place; the bar returns with the fight.
  bar.showInShop = false;
}

}  // namespace

KillRewardSystem& BuildKillRewardChoice(const std::shared_ptr<const SkillDatabase>& skills) {
  Widget screen = Screen("KillRewardScreen", kChoiceSortOrder);
  KillRewardPanelUI& panel = BuildPanel(screen.object());
  auto& rewards = SceneObject::Create("KillRewardSystem")->AddComponent<KillRewardSystem>();
  rewards.rewardPanelUI = Ref<KillRewardPanelUI>(&panel);
  rewards.skillDatabase = skills;
  // The pool takes raw pointers into the catalogue, which therefore has to outlive the system.
  // With a null catalogue the pool gains no skills, and the other rewards' icons are still set.
  if (skills)
    for (const auto& skill : skills->skills)
      if (skill->requireKillRewardUnlock) rewards.globalSkillRewardPool.push_back(skill.get());
  rewards.iconRareBoost = "ui/icons/odds_hero";
  rewards.iconLevelBoost = "ui/icons/odds_level";
  rewards.iconPoints = "ui/icons/beer";
  rewards.iconGold = "ui/icons/coin";
  rewards.iconSummonRare = "units/NormalViking/icon";
  rewards.iconLevelUp = "ui/icons/level_up";
  rewards.iconUnlockSkillFallback = "ui/skill_empty";
  return rewards;
}

KillRewardSystem& BuildKillRewardScreen(SceneObject& screen, SlotMachineFlow& flow,
                                        const std::shared_ptr<const SkillDatabase>& skills) {
  BuildProgressBar(screen);
  KillRewardSystem& rewards = BuildKillRewardChoice(skills);
  // The controller reaches the choice through this Ref; the card shop's run sets
  // GameFlow::killRewardSystem instead.
  flow.refs.killRewardSystem = Ref<KillRewardSystem>(&rewards);
  return rewards;
}

}  // namespace keg
