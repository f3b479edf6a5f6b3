/*
 * Builds the unit cards of the lobby's unit page: the collection card, the small battle deck slot
 * and the larger slot of the replace popup. All three share UnitCardFace, which adds the view
 * component and the glow, frame and portrait it drives, scaled to the size passed in. The builders
 * then add what is particular to their card and hand the parts to the slot or progress component.
 * Each builder is wrapped in a Template that other lobby code fetches through the accessors at the
 * end.
 */
#include <algorithm>
#include <array>
#include <string>

#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "meta/units/battle_deck_panel_ui.h"
#include "meta/units/deck_replace_popup_ui.h"
#include "meta/units/owned_unit_card_view.h"
#include "meta/units/unit_card_parts.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/unit_page_parts.h"

namespace keg {
namespace {

using namespace kit;

// The unit page repeats the collection card and deck slot sizes for its grid cells and slot row,
// so a change here has to be made there as well.
constexpr Vec2 kCollectionCard{236, 340};
constexpr Vec2 kDeckSlot{118, 150};
constexpr Vec2 kReplaceSlot{210, 270};
constexpr float kGlowSpread = 26;
constexpr float kBarHeight = 34;
constexpr float kMarkSize = 64;
constexpr Color kEmptySlot = Color::Hex(0x2b1a12, 0.35f);
constexpr Color kBarTrack = Color::Hex(0x22314d);
constexpr Color kBarFill = Color::Hex(0x7fd3ff);
constexpr Color kDeckMarkGreen = Color::Hex(0x3f9e45);

// Links a gameplay rarity to its theme colour and glow sprite. UnitCardFace copies these rows into
// each view, so a new rarity needs a row here to get a frame colour.
struct RarityLook {
  UnitRare rare;
  theme::Rarity look;
  const char* glow;  // nullptr: no glow
};
constexpr std::array<RarityLook, 4> kRarities{
    {{UnitRare::normal, theme::Rarity::Common, nullptr},
     {UnitRare::rare, theme::Rarity::Rare, "ui/cards/glow_rare"},
     {UnitRare::hero, theme::Rarity::Epic, "ui/cards/glow_epic"},
     {UnitRare::legend, theme::Rarity::Legend, "ui/cards/glow_legend"}}};

// Takes the image out of hit testing so that a tap passes through to the button behind it.
// Returning the image lets the call wrap the expression that creates it.
Image& Quiet(Image& image) {
  image.raycastTarget = false;
  return image;
}

}  // namespace

// Adds the view to root and builds the face beneath it. size must match the root's real size,
// since the portrait is placed from it and not from the rect. Nodes are made back to front: glow,
// frame, portrait, name.
OwnedUnitCardView& UnitCardFace(SceneObject& root, Vec2 size, bool withName) {
  auto& view = root.AddComponent<OwnedUnitCardView>();
  // Starts from an empty list so that the table above is the one source of frame colours. The loop
  // adds four colours but three glows, as the common rarity has no sprite.
  view.rareFrameColors.clear();
  for (const RarityLook& rarity : kRarities) {
    view.rareFrameColors.push_back({rarity.rare, theme::RarityColor(rarity.look)});
    if (rarity.glow) view.rareGlowSprites.push_back({rarity.rare, FindSprite(rarity.glow)});
  }
  // The negative inset makes the glow larger than the card, by 26 on each side.
  Widget glow = Node(root, "Glow").Fill(-kGlowSpread);
  view.glowImage = &Quiet(glow.object().AddComponent<Image>());

  Widget frame = Node(root, "Frame").Fill();
  view.frameImage = &Quiet(SlicedImage(frame.object(), theme::kCardArt, theme::kCardBorder));
  // The portrait is a square limited by whichever side is tighter. A 236 by 340 card with a name
  // gets min(188.8, 170) = 170; a 118 by 150 slot without one gets min(94.4, 108) = 94.4. Leaving
  // out the name also lets the portrait sit lower, at 0.46 of the height instead of 0.36.
  const float side = std::min(size.x * 0.8f, size.y * (withName ? 0.5f : 0.72f));
  Widget portrait = Icon(root, "Portrait", "units/NormalViking/icon", {side, side});
  portrait.At(size.x * 0.5f, withName ? size.y * 0.36f : size.y * 0.46f);
  view.unitImage = &portrait.Get<Image>();
  if (withName) {
    Label& name = Centred(Text(root, "Name", "", theme::kBody));
    Widget(name.object()).Dock(Edge::Bottom, 52, 10);
    view.nameText = &name;
  }
  return view;
}

namespace {

// Template builder: root arrives without a RectTransform, so that is added before the Widget
// wrapper sizes it.
void BuildCollectionCard(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget card(root);
  card.Size(kCollectionCard);
  root.AddComponent<Image>().color = Color::Clear();  // the whole card takes the tap
  root.AddComponent<Button>();
  OwnedUnitCardView& view = UnitCardFace(root, kCollectionCard, true);

  Label& level = Text(root, "Level", "Lv.1", theme::kBody, TextLook::Gold);
  Widget(level.object()).Size({130, 48}).At(82, 34);
  view.levelText = &level;

  Widget upgrade = Icon(root, "UpgradeMark", "ui/icons/level_up", {kMarkSize, kMarkSize});
  upgrade.At(kCollectionCard.x - 34, 36);
  view.upgradeAvailableObject = &upgrade.object();

  Widget deck = Panel(root, "DeckMark", PanelLook::Navy);
  SlicedImage(deck.object(), theme::kPillArt, theme::kPillBorder, kDeckMarkGreen).raycastTarget = false;
  // The mark is centred on 340 - 118 = 222 and ends at 244, just above the shard bar, which runs
  // from 245 to 279.
  deck.Size({112, 44}).At(kCollectionCard.x * 0.5f, kCollectionCard.y - 118);
  Label& deckText = Centred(Text(deck, "Text", "출전 중", theme::kSmall));
  Widget(deckText.object()).Fill();
  view.inBattleDeckObject = &deck.object();

  Widget bar = Node(root, "Shards").Size({kCollectionCard.x - 36, kBarHeight});
  bar.At(kCollectionCard.x * 0.5f, kCollectionCard.y - 78);
  Quiet(SlicedImage(bar.object(), theme::kPillArt, theme::kPillBorder, kBarTrack));
  Widget fill = Node(bar, "Fill");
  // Anchored to the left edge with no width of its own; the slider sets how far it reaches. The
  // inset of 3 leaves a rim of track around it.
  fill.Anchor({0, 0}, {0, 1}).rect().SetOffsets({3, 3}, {0, -3});
  Quiet(SlicedImage(fill.object(), theme::kBarFillArt, theme::kBarFillBorder, kBarFill));
  auto& slider = bar.object().AddComponent<Slider>();
  slider.fillRect = &fill.rect();
  slider.readOnly = true;
  Widget shardIcon = Icon(bar, "Icon", "ui/icons/shard", {44, 44});
  shardIcon.Anchor({0, 0.5f}, {0, 0.5f}).rect().SetAnchoredPosition({4, 0});
  Label& count = Centred(Text(bar, "Count", "", theme::kSmall));
  Widget(count.object()).Fill();
  auto& progress = root.AddComponent<UnitShardProgressUI>();
  progress.slider = &slider;
  progress.shardsText = &count;
  progress.hideWhenUnowned = true;
  // At the top level the bar stands full under the shard count, rather than leaving a gap.
  progress.hideWhenMaxOrNoCost = false;
}

// The button and its clear image are on the Card child, not on the root, so switching Card off
// removes the tap area too. The index badge is made last and stays on top of both the empty and
// the filled look.
void BuildDeckSlot(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget slot(root);
  slot.Size(kDeckSlot);
  auto& ui = root.AddComponent<BattleDeckSlotUI>();
  Widget empty = Node(root, "Empty").Fill();
  Quiet(SlicedImage(empty.object(), theme::kCardArt, theme::kCardBorder, kEmptySlot));
  ui.emptyRoot = &empty.object();

  Widget card = Node(root, "Card").Fill();
  card.object().AddComponent<Image>().color = Color::Clear();
  card.object().AddComponent<Button>();
  UnitCardFace(card.object(), kDeckSlot, false);

  Widget badge = Panel(root, "Index", PanelLook::Navy);
  badge.Get<Image>().SetSprite(theme::kPillArt);
  badge.Get<Image>().raycastTarget = false;
  badge.Size({46, 46}).At(18, 18);
  Label& index = Centred(Text(badge, "Text", "1", theme::kSmall, TextLook::Gold));
  Widget(index.object()).Fill();
  ui.slotIndexText = &index;
}

// Unlike the deck slot, the button is on the root, outside both Empty and Card, so a slot without
// a unit can be tapped as well.
void BuildReplaceSlot(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget slot(root);
  slot.Size(kReplaceSlot);
  root.AddComponent<Image>().color = Color::Clear();
  auto& ui = root.AddComponent<DeckReplaceSlotUI>();
  ui.button = &root.AddComponent<Button>();
  Widget empty = Node(root, "Empty").Fill();
  Quiet(SlicedImage(empty.object(), theme::kCardArt, theme::kCardBorder, kEmptySlot));
  Label& word = Centred(Text(empty, "Text", "빈 자리", theme::kBody));
  Widget(word.object()).Fill(20);
  ui.emptyRoot = &empty.object();

  Widget card = Node(root, "Card").Fill();
  UnitCardFace(card.object(), kReplaceSlot, true);
}

}  // namespace

// The function-local static is built on the first call and shared by later ones, so callers may
// keep the reference or its address. The same holds for the two accessors below.
const Template& CollectionCardTemplate() {
  static const Template card("lobby/unit_card", BuildCollectionCard);
  return card;
}

const Template& DeckSlotTemplate() {
  static const Template slot("lobby/deck_slot", BuildDeckSlot);
  return slot;
}

const Template& ReplaceSlotTemplate() {
  static const Template slot("lobby/replace_slot", BuildReplaceSlot);
  return slot;
}

}  // namespace keg
