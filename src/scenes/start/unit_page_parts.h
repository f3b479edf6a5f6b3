// The pieces of the lobby's unit page that unit_page.cpp puts together: the card and slot
// templates, the unit's detail page and the deck replace popup.
#pragma once

#include "scenes/kit/widget.h"

namespace keg {

class BattleDeckPanelUI;
class DeckReplacePopupUI;
class FloatingTextUI;
class Template;
class UnitPageUnitPanelUI;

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
