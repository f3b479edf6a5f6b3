/*
 * Fills a card's widgets from a unit definition, an optional saved state and ownership flags, and
 * decides what its click does. Bind does the full job and also hooks the button; BindBattleDeck
 * calls it with fixed flags and then hides what a deck card leaves out. Widgets are optional, and
 * an unset one is skipped.
 */
#include "meta/units/owned_unit_card_view.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "meta/units/unit_page_unit_panel_ui.h"

namespace keg {
namespace {

void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

const Sprite* Picture(const UnitDef& def, bool fallBackToIcon) {
  // The fallback depends on the name alone: a fusion icon that is named but not found gives null,
  // not the normal icon.
  if (!def.fusionIcon.empty()) return FindSprite(def.fusionIcon);
  return fallBackToIcon && !def.icon.empty() ? FindSprite(def.icon) : nullptr;
}

}  // namespace

void OwnedUnitCardView::Awake() {
  if (!button) button = Ref<Button>(object().GetComponent<Button>());
}

void OwnedUnitCardView::OnDisable() {
  // Only a bind adds this listener back, so a card that was disabled must be bound again before it
  // reacts to its button.
  if (Button* b = button.get()) b->onClick.RemoveListener(*this, &OwnedUnitCardView::OnClick);
}

void OwnedUnitCardView::Bind(const UnitDef* def, const OwnedUnitState* state, bool isOwned,
                             bool isInBattleDeck, bool canUpgrade) {
  onClickOverride = nullptr;
  _boundUnitId = def ? def->id : "";
  const Sprite* picture = def ? Picture(*def, useNormalIconWhenFusionIconMissing) : nullptr;

  if (Image* image = unitImage.get()) {
    image->SetSprite(picture);
    image->SetEnabled(picture != nullptr);
    image->color = isOwned || !grayscaleWhenUnowned ? ownedImageColor : unownedImageColor;
  }
  if (Label* name = nameText.get()) name->SetText(def && !IsBlank(def->title) ? def->title : "");
  if (Label* level = levelText.get()) {
    // A missing state or a saved level below 1 reads as level 1. For a unit that is not owned the
    // text is set too, but its label is hidden.
    const int shown = state && isOwned ? std::max(1, state->level) : 1;
    level->SetText(Format("Lv.{0}", shown));
    level->object().SetActive(isOwned);
  }
  Show(upgradeAvailableObject, canUpgrade && isOwned);
  Show(inBattleDeckObject, isOwned && isInBattleDeck);
  // With no unit the frame keeps the colour of the last bind.
  if (Image* frame = frameImage.get(); frame && def) frame->color = GetFrameColor(def->su);
  if (Image* glow = glowImage.get()) {
    const Sprite* sprite = def ? GetGlowSprite(def->su) : nullptr;
    glow->SetSprite(sprite);
    glow->SetEnabled(isOwned && sprite);
  }
  if (Button* b = button.get()) {
    // Removing first keeps a card that is bound repeatedly at one listener, so a press runs
    // OnClick once.
    b->onClick.RemoveListener(*this, &OwnedUnitCardView::OnClick);
    b->onClick.AddListener(*this, &OwnedUnitCardView::OnClick);
  }
}

void OwnedUnitCardView::BindBattleDeck(const UnitDef* def) {
  // Passing owned as true gives the full colour and the glow, but it also switches the level label
  // on, so that label has to be hidden after this call and not before.
  Bind(def, nullptr, true, false, false);
  if (Label* level = levelText.get()) level->object().SetActive(false);
  Show(upgradeAvailableObject, false);
  Show(inBattleDeckObject, false);
}

void OwnedUnitCardView::OnClick() {
  if (onClickOverride) {
    onClickOverride();
    return;
  }
  if (!_boundUnitId.empty() && UnitPageUnitPanelUI::I) UnitPageUnitPanelUI::I->ShowById(_boundUnitId, 1);
}

Color OwnedUnitCardView::GetFrameColor(UnitRare rare) const {
  // The first entry for a rarity wins; a rarity not in the list gets white.
  for (const RareFrameEntry& entry : rareFrameColors)
    if (entry.rare == rare) return entry.color;
  return Color::White();
}

const Sprite* OwnedUnitCardView::GetGlowSprite(UnitRare rare) const {
  for (const RareSpriteEntry& entry : rareGlowSprites)
    if (entry.rare == rare) return entry.sprite;
  // Null turns the glow off in Bind, so rarities without an entry simply have none. The list
  // starts empty.
  return nullptr;
}

}  // namespace keg
