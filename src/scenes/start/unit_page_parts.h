// The pieces of the lobby's unit page that unit_page.cpp puts together: the card and slot
// templates, the unit's detail page and the deck replace popup.
#pragma once

#include "scenes/kit/widget.h"

namespace keg {

class BattleDeckPanelUI;
class DeckReplacePopupUI;
class OwnedUnitCardView;
class FloatingTextUI;
class Template;
class UnitPageUnitPanelUI;

// The card's look in any size: glow, frame in the rarity's colour, portrait and, when asked, the
// name in the frame's bottom band. Without a button on `root`, it takes no taps.
OwnedUnitCardView& UnitCardFace(SceneObject& root, Vec2 size, bool withName);
// A collection card: rarity frame and glow, portrait, level, name, shard bar, upgrade and deck
// marks.
const Template& CollectionCardTemplate();
// A deck strip slot: its number, an empty frame, or the unit's small card (a tap opens its page).
const Template& DeckSlotTemplate();
// A choice of the replace popup: the whole slot takes the tap, empty or not.
const Template& ReplaceSlotTemplate();

UnitPageUnitPanelUI& BuildUnitDetail(kit::Widget popups, FloatingTextUI& toast);
DeckReplacePopupUI& BuildDeckReplacePopup(kit::Widget popups, BattleDeckPanelUI& strip);

}  // namespace keg
