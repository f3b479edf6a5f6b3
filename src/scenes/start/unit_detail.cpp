/*
 * Builds the lobby's unit detail popup: portrait and offer card at the top, descriptions below,
 * then stats, shard progress and the upgrade and deploy buttons. BuildUnitDetail creates the page
 * component first and passes it through the section builders, each of which makes its widgets and
 * stores them in the page's fields. The code here decides layout and starting looks; the values
 * shown come from the page. The whole tree is assembled inside BuildDormant so that the fields are
 * set before the page wakes.
 */
#include <string>

#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "meta/units/unit_page_unit_panel_ui.h"
#include "run/shop/spin_choice_item_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/run/shop_panel.h"
#include "scenes/start/unit_page_parts.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

// The fixed positions in this file are measured in this window. From the top, the plate ends at
// 545, the level badge at 583, the descriptions at 742, and the stats begin at 760.
constexpr Vec2 kWindow{1000, 1600};
constexpr Vec2 kPlate{430, 430};
constexpr Vec2 kOfferCard{300, 380};
constexpr Vec2 kStatCell{452, 112};
constexpr Vec2 kActionButton{440, 150};
constexpr float kCloseSize = 96;
constexpr float kStatsTop = 760;
constexpr float kFailFromBottom = 270;  // the refused upgrade's text, just above the buttons
constexpr Color kLockShade = Color::Hex(0x120a06, 0.55f);
constexpr Color kOwnedGreen = Color::Hex(0x3f9e45);
constexpr Color kUnownedGrey = Color::Hex(0x6f6861);
constexpr Color kFailRed = Color::Hex(0xff5a4e);
constexpr Color kBarFill = Color::Hex(0x7fd3ff);

// Makes an empty label in a fixed box, with at as the centre of the box. The page fills in the
// text.
Label& Line(SceneObject& parent, std::string name, float size, TextLook look, Vec2 box, Vec2 at) {
  Label& label = Text(parent, std::move(name), "", size, look);
  Widget(label.object()).Size(box).At(at);
  return label;
}

// A pill with a word on it: the owned or not-owned mark under the portrait.
Widget Tag(SceneObject& parent, std::string name, std::string word, Color color, Vec2 at) {
  Widget tag = Node(parent, std::move(name)).Size({170, 52}).At(at);
  SlicedImage(tag.object(), theme::kPillArt, theme::kPillBorder, color).raycastTarget = false;
  Widget(Centred(Text(tag, "Text", std::move(word), theme::kSmall)).object()).Fill();
  return tag;
}

// One stat: its icon and name at the left, its value (with the next level's gain above) at the right.
Label& StatCell(SceneObject& parent, std::string name, std::string caption, std::string_view icon) {
  // Returns the value label, which must stay a direct child of the cell: BuildStats takes the
  // label's parent as the panel to show or hide.
  Widget cell = Panel(parent, std::move(name), PanelLook::Navy).Size(kStatCell);
  cell.Get<Image>().raycastTarget = false;
  Icon(cell, "Icon", icon, {64, 64}).At(52, kStatCell.y * 0.5f);
  Label& title = Text(cell, "Caption", std::move(caption), theme::kBody);
  Widget(title.object()).Size({190, 60}).At(196, kStatCell.y * 0.5f);
  title.layout.hAlign = HAlign::Left;
  Label& value = Text(cell, "Value", "-", theme::kButtonText, TextLook::Gold);
  // The box is 104 high in a cell of 112, which leaves room for the gain line over the value.
  // Right alignment keeps the numbers clear of the caption, whose box reaches slightly into this
  // one.
  Widget(value.object()).Size({170, 104}).At(kStatCell.x - 100, kStatCell.y * 0.5f);
  value.layout.hAlign = HAlign::Right;
  value.layout.vAlign = VAlign::Middle;
  return value;
}

// Fills the upper left of the window and adds the offer card at its right. The overlays follow the
// picture they cover, since later siblings draw on top.
void BuildPortrait(Widget window, UnitPageUnitPanelUI& page) {
  Widget plate = Panel(window, "Plate", PanelLook::Navy).Size(kPlate).At(270, 330);
  plate.Get<Image>().raycastTarget = false;
  Widget picture = Icon(plate, "Picture", "units/NormalViking/icon", kPlate - Vec2{80, 80});
  picture.At(kPlate.x * 0.5f, kPlate.y * 0.47f);
  page.unitImage = &picture.Get<Image>();
  Widget lock = Node(plate, "Lock").Fill(6);
  SlicedImage(lock.object(), theme::kCardArt, theme::kCardBorder, kLockShade).raycastTarget = false;
  // Lock is inset by 6, so its own origin lies 6 inside the plate; subtracting 6 puts the icon
  // back on the plate's centre line (215 - 6 = 209).
  Icon(lock, "Icon", "ui/icons/lock", {120, 120}).At(kPlate.x * 0.5f - 6, kPlate.y * 0.46f - 6);
  page.lockOverlay = &lock.object();
  // Centred on the plate's lower edge, 330 + 215 = 545, so that half of the badge overlaps the
  // portrait.
  Widget badge = Panel(window, "LevelBadge", PanelLook::Navy).Size({220, 76}).At(270, 330 + kPlate.y * 0.5f);
  badge.Get<Image>().SetSprite(theme::kPillArt);
  badge.Get<Image>().raycastTarget = false;
  Label& level = Centred(Text(badge, "Level", "", theme::kTitle, TextLook::Gold));
  Widget(level.object()).Fill(6);
  page.levelText = &level;
  // Both tags occupy the same spot over the plate's upper left corner, so the page has to show one
  // at a time.
  page.ownedGroup = &Tag(window, "Owned", "보유 중", kOwnedGreen, {130, 146}).object();
  page.unownedGroup = &Tag(window, "Unowned", "미보유", kUnownedGrey, {130, 146}).object();

  SpinChoiceItemUI& card = BuildOfferCard(window, "OfferCard", kOfferCard);
  Widget(card.object()).At(740, 330);
  // The card is for display here: it already stands in the unit panel, so a click must not open
  // that panel again, and its idle motion is off.
  card.openUnitPanelOnClick = false;
  card.useIdleMotion = false;
  page.spinCardObject = &card;
}

void BuildTexts(Widget window, UnitPageUnitPanelUI& page) {
  page.descText = &Centred(Line(window, "Desc", theme::kBody, TextLook::OnPanel, {900, 60}, {500, 630}));
  page.detailedDescText =
      &Centred(Line(window, "DetailedDesc", theme::kSmall, TextLook::OnPanel, {900, 84}, {500, 700}));
}

// The stats, the shard bar and the cost stand in a column from kStatsTop down, so that a unit
// without a heal row leaves no hole in the middle of the page.
Widget LowerColumn(Widget window) {
  Widget column = Column(window, "Details", 22);
  column.Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
  // Offsets from the top edge: the column runs from 760 to 1460 down the window, 26 in from each
  // side. With three stat rows its content takes 368 + 22 + 60 + 22 + 56 = 528 and ends at 1288,
  // above the buttons, which start at 1600 - 56 - 150 = 1394.
  column.rect().SetOffsets({26, -kStatsTop - 700}, {-26, -kStatsTop});
  return column;
}

void BuildStats(Widget column, UnitPageUnitPanelUI& page) {
  // The horizontal gap is whatever two cells leave of the column: 1000 - 52 - 904 = 44. The width
  // is fixed and the height follows the cells, so going from five visible cells to four removes a
  // row and the column closes up by 128.
  Widget grid = Grid(column, "Stats", kStatCell, {kWindow.x - 52 - kStatCell.x * 2, 16}, 2);
  FitContent(grid, false, true);
  grid.Width(kWindow.x - 52);
  page.atkText = &StatCell(grid, "Attack", "공격력", "ui/icons/sword");
  // The page gets the whole cell, not just the number, so that hiding the stat takes its icon and
  // caption along. Heal is handled the same way below.
  page.attackPanelRoot = page.atkText->object().parent();
  page.hpText = &StatCell(grid, "Hp", "체력", "ui/icons/heart");
  page.atkSpeedText = &StatCell(grid, "AttackSpeed", "공격 속도", "ui/icons/speed");
  page.moveSpeedText = &StatCell(grid, "MoveSpeed", "이동 속도", "ui/icons/flag");
  page.healText = &StatCell(grid, "Heal", "회복량", "ui/tags/role_support");
  page.healPanelRoot = page.healText->object().parent();
}

// Splits its parts between two parents: the shard bar and cost line join the column and move with
// it, while the buttons and the refusal text are fixed to the bottom of the window.
void BuildUpgrade(Widget window, Widget column, UnitPageUnitPanelUI& page) {
  Widget group = Node(column, "ShardProgress").Size({kWindow.x - 52, 60});
  Icon(group, "Icon", "ui/icons/shard", {64, 64}).At(40, 30);
  Widget track = Node(group, "Bar").Size({820, 52}).At(504, 30);
  SlicedImage(track.object(), theme::kPillArt, theme::kPillBorder, theme::kNavy).raycastTarget = false;
  Widget fill = Node(track, "Fill");
  // Pinned to the left end of the track with a rim of 5; the slider stretches it to show progress,
  // and readOnly keeps the player from dragging it.
  fill.Anchor({0, 0}, {0, 1}).rect().SetOffsets({5, 5}, {-5, -5});
  SlicedImage(fill.object(), theme::kBarFillArt, theme::kBarFillBorder, kBarFill).raycastTarget = false;
  auto& slider = track.object().AddComponent<Slider>();
  slider.fillRect = &fill.rect();
  slider.readOnly = true;
  Label& count = Centred(Text(track, "Count", "", theme::kBody));
  Widget(count.object()).Fill();
  page.shardProgressGroup = &group.object();
  page.shardProgressSlider = &slider;
  page.shardProgressText = &count;
  Label& costLine = Centred(Text(column, "Cost", "", theme::kBody, TextLook::OnPanel));
  Widget(costLine.object()).Size({kWindow.x - 52, 56});
  page.needCostText = &costLine;

  Widget buttons = Row(window, "Buttons", 40).Dock(Edge::Bottom, kActionButton.y, 56);
  ThemedButton& upgrade = ActionButton(buttons, "Upgrade", "업그레이드", Tone::Gold, kActionButton);
  // The caption moves up to make room for the price inside the same button: it covers 16 to 76 of
  // the 150, and the coin row 80 to 132.
  Widget(ButtonLabel(upgrade).object()).Size({kActionButton.x - 40, 60}).At(kActionButton.x * 0.5f, 46);
  Widget cost = Node(upgrade.object(), "Gold").Size({260, 52}).At(kActionButton.x * 0.5f, 106);
  Icon(cost, "Icon", "ui/icons/coin", {46, 46}).At(40, 26);
  Label& gold = Text(cost, "Amount", "", theme::kBody);
  Widget(gold.object()).Size({190, 52}).At(160, 26);
  gold.layout.hAlign = HAlign::Left;
  page.costGroup = &cost.object();
  page.needGoldText = &gold;
  page.upgradeButton = &upgrade;
  ThemedButton& deploy = ActionButton(buttons, "Deploy", "출전하기", Tone::Green, kActionButton);
  page.deployButton = &deploy;
  page.deployButtonText = &ButtonLabel(deploy);

  Label& fail = Centred(Text(window, "UpgradeFail", "", theme::kTitle));
  fail.style.color = kFailRed;
  // Its float starts and ends at (0, 0): anchored just above the buttons, it rises from the one
  // pressed over the cost it speaks of, not over the stats.
  const Vec2 failAnchor{0.5f, kFailFromBottom / kWindow.y};
  Widget(fail.object()).Anchor(failAnchor, failAnchor).Size({900, 90});
  // Starts hidden, since it is needed only when an upgrade is refused. It is made after the column
  // and buttons, so it draws over them.
  fail.object().SetActive(false);
  page.upgradeFailText = &fail;
}

}  // namespace

// The toast is borrowed: the page keeps a pointer to it, so it must outlive the page. made is set
// inside the callback and read right after, which relies on BuildDormant running the callback
// before it returns.
UnitPageUnitPanelUI& BuildUnitDetail(Widget popups, FloatingTextUI& toast) {
  UnitPageUnitPanelUI* made = nullptr;
  World::Current().BuildDormant([&] {
    Widget holder = Node(popups, "UnitDetail").Fill();
    auto& page = holder.object().AddComponent<UnitPageUnitPanelUI>();
    made = &page;
    page.unitDatabase = UnitDatabase::Loaded();
    page.homeFloatingTextUI = &toast;
    page.juice = &holder.object().AddComponent<UIJuice>();

    // The blocker comes before the window, which therefore lies above it; a tap beside the window
    // lands on the blocker's button instead of the lobby behind.
    Widget shade = Shade(holder, "Blocker");
    page.outsideBlocker = &shade.object().AddComponent<Button>();
    Widget window = Panel(holder, "Window").Size(kWindow);
    page.panelRoot = &window.object();
    page.nameText = &TitleRibbon(window, "");
    ThemedButton& close = IconButton(window, "Close", "ui/icons/close", Tone::Red, kCloseSize);
    Widget(close.object()).Anchor({1, 1}, {1, 1}).rect().SetAnchoredPosition({-18, -18});
    page.closeButton = &close;

    BuildPortrait(window, page);
    BuildTexts(window, page);
    Widget column = LowerColumn(window);
    BuildStats(column, page);
    BuildUpgrade(window, column, page);
  });
  return *made;
}

}  // namespace keg
