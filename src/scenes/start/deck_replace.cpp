/*
 * Builds the popup in which the player picks the deck slot to replace: a shaded backdrop, a titled
 * window, a close button, a hint and a grid for the slots. The whole tree is made inside
 * BuildDormant, and the finished popup component is returned wired to its pieces and to the deck
 * strip it was given.
 */
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "meta/units/battle_deck_panel_ui.h"
#include "meta/units/deck_replace_popup_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/unit_page_parts.h"

namespace keg {
namespace {

using namespace kit;

constexpr Vec2 kWindow{1000, 860};
constexpr Vec2 kSlot{210, 270};
constexpr Vec2 kSlotSpacing{24, 28};
constexpr int kColumns = 4;
constexpr float kCloseSize = 96;

}  // namespace

DeckReplacePopupUI& BuildDeckReplacePopup(Widget popups, BattleDeckPanelUI& strip) {
  // Carries the popup out of the callback, which must have run by the time BuildDormant returns,
  // as the pointer is dereferenced right after.
  DeckReplacePopupUI* made = nullptr;
  World::Current().BuildDormant([&] {
    Widget holder = Node(popups, "DeckReplace").Fill();
    auto& popup = holder.object().AddComponent<DeckReplacePopupUI>();
    made = &popup;
    Widget root = Shade(holder, "Popup");
    popup.root = &root.object();
    Widget window = Panel(root, "Window").Size(kWindow);
    popup.attentionScaleTarget = &window.rect();
    TitleRibbon(window, "덱 교체");
    ThemedButton& close = IconButton(window, "Close", "ui/icons/close", theme::Tone::Red, kCloseSize);
    Widget(close.object()).Anchor({1, 1}, {1, 1}).rect().SetAnchoredPosition({-18, -18});
    popup.closeButton = &close;

    Label& hint = Centred(Text(window, "Hint", "교체할 자리를 고르세요", theme::kBody, TextLook::OnPanel));
    Widget(hint.object()).Size({860, 56}).At(kWindow.x * 0.5f, 110);
    Widget slots = Grid(window, "Slots", kSlot, kSlotSpacing, kColumns);
    // Room for two rows of four: 4 * 210 + 3 * 24 = 912 wide and 2 * 270 + 28 = 568 high, which
    // leaves 44 on each side of the window.
    slots.Size({kSlot.x * kColumns + kSlotSpacing.x * (kColumns - 1), kSlot.y * 2 + kSlotSpacing.y});
    slots.At(kWindow.x * 0.5f, 480);
    popup.slotRoot = &slots.rect();
    // The grid starts empty: the popup gets only the slot template and the parent for the slots.
    popup.slotPrefab = &ReplaceSlotTemplate();
    popup.unitDatabase = UnitDatabase::Loaded();
    popup.battleDeckPanelUI = &strip;
  });
  return *made;
}

}  // namespace keg
