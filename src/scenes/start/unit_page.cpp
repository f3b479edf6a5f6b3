/*
 * Builds the lobby's unit page: the battle deck strip at the top and, below it, a scrolling
 * collection split into owned and unowned units. This code makes the frames, headers and empty
 * containers; the panel components receive those containers, the unit database and a card template
 * to fill them with. BuildUnitPage also puts the detail and deck replace popups on the lobby's
 * popup layer.
 */
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "meta/units/battle_deck_panel_ui.h"
#include "meta/units/owned_unit_icon_panel.h"
#include "meta/units/unit_upgrade_service.h"
#include "scenes/kit/list.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/start/unit_page_parts.h"

namespace keg {
namespace {

using namespace kit;

// Below the lobby's top bar and above its bottom bar.
constexpr float kTop = 200;
// Measured from the top of a page 1920 high; BuildCollection turns it into a bottom margin of 1920
// - 1720 = 200.
constexpr float kBottom = 1720;
constexpr float kSide = 24;
constexpr float kDeckHeight = 270;
// This and kCard repeat the sizes in the card builders and must stay equal to them, or the cards
// will not fit their row and cells.
constexpr Vec2 kDeckSlot{118, 150};
constexpr float kDeckSpacing = 6;
constexpr Vec2 kCard{236, 340};
constexpr Vec2 kCardSpacing{12, 22};
constexpr int kColumns = 4;
constexpr float kHeaderHeight = 64;

Label& Header(SceneObject& parent, std::string name, std::string text) {
  Label& label = Text(parent, std::move(name), std::move(text), theme::kTitle * 0.8f, TextLook::Gold);
  label.layout.hAlign = HAlign::Left;
  return label;
}

// The row is left empty here; the strip component gets it as root along with the slot template.
// Inside the 270 high panel the title covers 14 to 78 and the slots 98 to 248.
BattleDeckPanelUI& BuildDeckStrip(Widget page) {
  Widget panel = Panel(page, "BattleDeck", PanelLook::Navy);
  panel.Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
  panel.rect().SetOffsets({kSide, -kTop - kDeckHeight}, {-kSide, -kTop});
  Widget(Header(panel, "Title", "배틀 덱").object()).Dock(Edge::Top, kHeaderHeight, 14).Nudge({16, 0});
  Widget slots = Row(panel, "Slots", kDeckSpacing).Dock(Edge::Bottom, kDeckSlot.y, 22);

  BattleDeckPanelUI* made = nullptr;
  World::Current().BuildDormant([&] {
    Widget holder = Node(panel, "Deck");
    auto& strip = holder.object().AddComponent<BattleDeckPanelUI>();
    strip.unitDatabase = UnitDatabase::Loaded();
    strip.root = &slots.rect();
    strip.slotPrefab = &DeckSlotTemplate();
    made = &strip;
  });
  return *made;
}

void BuildCollection(Widget page) {
  Widget panel = Panel(page, "Collection", PanelLook::Wood);
  // The top margin is 200 + 270 + 20 = 490, leaving a gap of 20 under the deck strip.
  panel.Fill().rect().SetOffsets({kSide, 1920 - kBottom}, {-kSide, -(kTop + kDeckHeight + 20)});
  ScrollList list = VerticalList(panel, "Units", 14);
  list.view.Fill(18);

  // Adds a header and a grid whose height follows its cards, so the second section moves down as
  // the first grows. name is copied for the header before it is moved into the grid.
  auto section = [&](std::string name, std::string title) {
    Widget(Header(list.content, name + "Title", std::move(title)).object()).Height(kHeaderHeight);
    Widget grid = Grid(list.content, std::move(name), kCard, kCardSpacing, kColumns);
    FitContent(grid, false, true);
    return grid;
  };
  Widget owned = section("Owned", "보유 유닛");
  Widget unowned = section("Unowned", "미보유 유닛");

  World::Current().BuildDormant([&] {
    Widget holder = Node(panel, "Grid");
    auto& grid = holder.object().AddComponent<OwnedUnitIconPanel>();
    grid.unitDatabase = UnitDatabase::Loaded();
    grid.cardPrefab = &CollectionCardTemplate();
    grid.ownedRoot = &owned.rect();
    grid.unownedRoot = &unowned.rect();
  });
}

}  // namespace

// The upgrade service is shared, so one is created only if none exists yet. The deck strip has to
// come before the replace popup, which takes a reference to it.
void BuildUnitPage(Widget page, const LobbyContext& lobby) {
  if (!UnitUpgradeService::I) SceneObject::Create("UnitUpgradeService")->AddComponent<UnitUpgradeService>();
  BattleDeckPanelUI& strip = BuildDeckStrip(page);
  BuildCollection(page);
  BuildUnitDetail(lobby.popups, lobby.toast);
  BuildDeckReplacePopup(lobby.popups, strip);
}

}  // namespace keg
