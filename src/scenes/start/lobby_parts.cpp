/*
 * Builds the reward tile, the tab and the modal shell that the lobby's panels are put together
 * from. The tile builders make child widgets under a root they are given and store pointers to
 * them in the tile's component, which fills and toggles them later. The named tile is the plain
 * one with a label added, so a change to the plain builder reaches both. Panels take the tiles as
 * shared templates, while tabs and modals are made directly under the parent passed in.
 */
#include <functional>
#include <string>

#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "meta/rewards/stage_select_reward_item_ui.h"
#include "platform/platform_services.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "ui/button_actions.h"

namespace keg {
namespace {

using namespace kit;

constexpr float kGlowSpread = 26;
constexpr float kFaceInset = 6;
// The icon's share of the face's width, centred: the anchors run from 0.5 - 0.28 = 0.22 to 0.78.
// On a 200 tile the face is 188 wide, so the icon's frame gets about 105.
constexpr float kIconShare = 0.56f;
constexpr float kAmountHeight = 52;
constexpr Vec2 kTagSize{120, 44};
constexpr float kNameHeight = 40;
constexpr Color kGlowTint = Color::Hex(0xffe08a, 0.9f);
constexpr Color kClaimedShade = Color::Hex(0x2b1a12, 0.55f);
constexpr Color kClaimableGreen = Color::Hex(0x4caf50);
constexpr Color kNewRed = Color::Hex(0xe0463a);

// A small coloured pill with a word on it, pinned to the cell's top edge.
Widget Tag(SceneObject& cell, std::string name, std::string word, Color color) {
  Widget tag = Node(cell, std::move(name));
  tag.Size(kTagSize).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, 0});
  SlicedImage(tag.object(), theme::kPillArt, theme::kPillBorder, color);
  Label& text = Centred(Text(tag, "Text", std::move(word), theme::kSmall));
  Widget(text.object()).Fill();
  return tag;
}

// Children are stretched or anchored to the root, not placed for its 200 x 200 starting size, so
// the tile still fits when a grid makes it smaller, as the mail rows do with 132.
void BuildRewardCell(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget cell(root);
  cell.Size({200, 200});
  auto& item = root.AddComponent<StageSelectRewardItemUI>();

  Widget glow = Icon(cell, "Glow", "ui/glow", {200, 200});
  // A negative inset pushes the glow past the tile: 26 on each side makes it 252 wide on a 200
  // tile. Made before the face, it lies beneath it and shows as a rim.
  glow.Fill(-kGlowSpread);
  glow.Get<Image>().color = kGlowTint;
  item.glowImage = &glow.Get<Image>();
  const Sprite* glowSprite = FindSprite("ui/glow");
  // One picture serves gold, gems and all the unit ranks, so the glow does not tell them apart
  // here.
  item.goldGlowSprite = item.gemGlowSprite = item.normalUnitGlowSprite = glowSprite;
  item.rareUnitGlowSprite = item.heroUnitGlowSprite = item.legendUnitGlowSprite = glowSprite;

  Widget face = Panel(cell, "Face");
  face.Fill(kFaceInset);
  // The root carries the button but no image, so the face is what catches the tap for it.
  face.Get<Image>().raycastTarget = true;
  Widget icon = Icon(face, "Icon", "ui/icons/coin", {120, 120});
  icon.Anchor({0.5f - kIconShare / 2, 0.3f}, {0.5f + kIconShare / 2, 0.92f})
      .rect()
      .SetOffsets({0, 0}, {0, 0});
  icon.Get<Image>().preserveAspect = true;
  item.rewardImage = &icon.Get<Image>();
  Label& amount = Centred(Text(face, "Amount", "", theme::kBody, TextLook::Gold));
  Widget(amount.object()).Dock(Edge::Bottom, kAmountHeight, 4);
  item.amountText = &amount;

  // Made after the face, so that the shade lies over the icon and amount; at 0.55 alpha they still
  // show through.
  Widget claimed = Node(cell, "Claimed");
  claimed.Fill(kFaceInset);
  claimed.object().AddComponent<Image>().color = kClaimedShade;
  Icon(claimed, "Check", "ui/icons/check", {96, 96});
  item.claimedStateObject = &claimed.object();

  // Both tags take the same spot on the top edge. If both were active, "New", made later, would
  // cover this one.
  item.claimableStateObject = &Tag(cell, "Claimable", "받기", kClaimableGreen).object();
  item.newTagObject = &Tag(cell, "New", "NEW", kNewRed).object();
  item.clickButton = &root.AddComponent<Button>();
}

// The result panel's card: the tile with what it is written under it, in the grid's row gap.
void BuildNamedRewardCell(SceneObject& root) {
  // Must come first: it adds the rect the label hangs from and the component looked up at the end.
  BuildRewardCell(root);
  Label& name = Centred(Text(root, "Label", "", theme::kSmall, TextLook::OnPanel));
  // Hangs from the tile's bottom edge without enlarging the tile: 40 down and 12 out on each side,
  // so 224 wide under a 200 tile. A grid with a smaller row gap lets the name run into the next
  // row.
  Widget(name.object())
      .Anchor({0, 0}, {1, 0})
      .Pivot({0.5f, 1})
      .rect()
      .SetOffsets({-12, -kNameHeight}, {12, 0});
  root.GetComponent<StageSelectRewardItemUI>()->labelText = &name;
}

}  // namespace

const Template& RewardCellTemplate() {
  // Made on the first call and kept for the rest of the run, so panels may hold its address.
  static const Template cell("lobby/reward_cell", BuildRewardCell);
  return cell;
}

const Template& NamedRewardCellTemplate() {
  static const Template cell("lobby/named_reward_cell", BuildNamedRewardCell);
  return cell;
}

const Sprite* GoldSprite() {
  return FindSprite("ui/icons/coin");
}
const Sprite* GemSprite() {
  return FindSprite("ui/icons/gem");
}
const Sprite* ShardSprite() {
  return FindSprite("ui/icons/star");
}

// Adds a component and a listener on every call, so call it once per button. The analytics service
// is read here, at build time, and must already be in place.
void RecordsClicks(Button& button, std::string buttonId) {
  auto& clicks = button.object().AddComponent<AnalyticsButton>();
  clicks.buttonId = std::move(buttonId);
  clicks.analytics = Platform().analytics;
  button.onClick.AddAuthored(clicks, &AnalyticsButton::OnClick);
}

// The returned tab holds plain pointers into the row's objects and is valid as long as they live.
// The preferred size is for a layout that arranges the row, the plain size for a row without one.
ShopTabBarUI::Tab LobbyTab(Widget row, const char* name, const char* caption, Vec2 size, SceneObject* page) {
  Widget tab = Node(row, name).Prefer(size);
  tab.Size(size);
  Image& back = SlicedImage(tab.object(), theme::kPillArt, theme::kPillBorder);
  back.raycastTarget = true;
  auto& button = tab.object().AddComponent<Button>();
  button.targetGraphic = &back;
  Label& label = Centred(Text(tab, "Label", caption, theme::kButtonText * 0.85f, TextLook::OnPanel));
  label.style.color = Color::White();  // the bar tints the caption itself
  Widget(label.object()).Fill(8);
  ShopTabBarUI::Tab made;
  made.button = &button;
  made.background = &back;
  made.label = &label;
  made.contentRoot = page;
  return made;
}

Modal& LobbyModal(Widget popups, std::string name, std::string title, Vec2 windowSize,
                  std::function<void()> close) {
  Modal& modal = MakeModal(popups, std::move(name), std::move(title), windowSize);
  // The fade is undone before `close` runs, so the component's own closing code already finds the
  // group opaque and interactive.
  modal.onHidden.AddAuthored(modal, [&modal, close = std::move(close)] {
    // The next show may come from the component alone, without the modal's pop: undo what the
    // hiding pop left, or the window would come back faded and deaf to taps.
    if (modal.group) {
      modal.group->alpha = 1;
      modal.group->interactable = true;
    }
    close();
  });
  return modal;
}

}  // namespace keg
