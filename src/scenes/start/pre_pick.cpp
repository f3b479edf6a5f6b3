/*
 * Builds the window where the player picks units to take into a stage. BuildPrePick creates a
 * holder under the popups, puts the UnitSelectPanelUI on it and hangs a modal below. It then fills
 * the modal from the top with preview slots, a count, a warning line and a scrolling grid, with
 * the two buttons at the bottom. It runs no selection logic itself: it hands the panel pointers to
 * the widgets, the unit database and the cell template, and the panel works through those.
 */
#include "battle/units/unit_def.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "meta/stages/unit_select_panel_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/list.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"

namespace keg {
namespace {

using namespace kit;

constexpr Vec2 kWindow{1000, 1560};
// The count label below starts with the literal "0 / 8", so a change here needs the same change
// there.
constexpr int kPreviewSlots = 8;
constexpr float kPreviewSize = 100;
constexpr float kPreviewStep = 110;
constexpr Vec2 kPickCell{200, 250};
constexpr Vec2 kPickSpacing{20, 20};
// Four cells of 200 with three gaps of 20 take 860 of the 1000 wide window.
constexpr int kPickColumns = 4;
constexpr Color kEmptySlot = Color::Hex(0x2b1a12, 0.25f);
constexpr Color kWarning = Color::Hex(0xd0392b);

void BuildPickCell(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget cell(root);
  cell.Size(kPickCell);
  auto& item = root.AddComponent<OwnedUnitSelectItemUI>();
  Widget face = Panel(cell, "Face");
  face.Fill();
  Widget icon = Icon(face, "Icon", "units/NormalViking/icon", {150, 150});
  icon.At(kPickCell.x / 2, 95);
  icon.Get<Image>().preserveAspect = true;
  item.iconImage = &icon.Get<Image>();
  Label& name = Centred(Text(face, "Name", "", theme::kSmall, TextLook::OnPanel));
  Widget(name.object()).Dock(Edge::Bottom, 48, 8);
  item.nameText = &name;
  Label& level = Text(face, "Level", "", theme::kSmall, TextLook::Gold);
  Widget(level.object()).Size({100, 40}).At(64, 26);
  item.levelText = &level;

  // Made after Face and filling the whole cell, the mark is a later sibling that tints the cell
  // green at 0.35 alpha, so the icon and name still show through it.
  Widget mark = Node(cell, "Selected");
  mark.Fill();
  mark.object().AddComponent<Image>().color = Color::Hex(0x4caf50, 0.35f);
  Icon(mark, "Check", "ui/icons/check", {90, 90}).At(kPickCell.x / 2, 95);
  item.selectedMark = &mark.object();
  // The button sits on the root, so the whole cell is its area. No click handler is added here;
  // the item gets the button instead.
  item.button = &root.AddComponent<Button>();
}

const Template& PickCellTemplate() {
  // A function-local static, so there is one template, made on the first call. Panels keep its
  // address in itemPrefab, which stays valid because the object lives until the program ends.
  static const Template cell("lobby/pick_cell", BuildPickCell);
  return cell;
}

}  // namespace

UnitSelectPanelUI& BuildPrePick(Widget popups) {
  Widget holder = Node(popups, "UnitSelectPanel");
  holder.Fill();
  auto& panel = holder.object().AddComponent<UnitSelectPanelUI>();
  Modal& modal =
      LobbyModal(holder, "PrePick", "출전 유닛 선택", kWindow, [&panel] { panel.CloseImmediate(); });
  Widget body(modal.body());

  Widget previews = Node(body, "Previews").Dock(Edge::Top, kPreviewSize);
  for (int i = 0; i < kPreviewSlots; ++i) {
    Widget slot = Icon(previews, "Slot" + std::to_string(i), "ui/card", {kPreviewSize, kPreviewSize});
    // Slot centres run from 110 * 0.5 - 16 = 39 for the first to 110 * 7.5 - 16 = 809 for the
    // eighth, which leaves 10 between slots of 100.
    slot.At(kPreviewStep * (static_cast<float>(i) + 0.5f) - 16, kPreviewSize / 2);
    slot.Get<Image>().color = kEmptySlot;
    slot.Get<Image>().preserveAspect = true;
    // Images are added from left to right, so index i in this list is the slot named "Slot" plus
    // i.
    panel.selectedSlotImages.emplace_back(&slot.Get<Image>());
  }
  Label& count = Centred(Text(body, "Count", "0 / 8", theme::kBody, TextLook::OnPanel));
  Widget(count.object()).Dock(Edge::Top, 56, kPreviewSize + 12);
  panel.selectedCountText = &count;
  Label& warning = Centred(Text(body, "Warning", "", theme::kSmall, TextLook::OnPanel));
  warning.color = kWarning;
  Widget(warning.object()).Dock(Edge::Top, 44, kPreviewSize + 70);
  panel.warningText = &warning;

  ScrollList units = GridList(body, "Owned", kPickCell, kPickSpacing, kPickColumns);
  // The top inset of 224 clears what is docked above: previews to 100, count from 112 to 168,
  // warning from 170 to 214. The bottom inset leaves room for the button row. Changing one of
  // those heights means changing this inset too.
  units.view.Fill().rect().SetOffsets({0, theme::kButtonHeight + theme::kPadding},
                                      {0, -(kPreviewSize + 124)});
  panel.contentRoot = &units.content.rect();
  panel.itemPrefab = &PickCellTemplate();
  panel.unitDatabase = UnitDatabase::Loaded();

  Widget buttons = Row(body, "Buttons", theme::kSpacing * 2).Dock(Edge::Bottom, theme::kButtonHeight);
  ThemedButton& cancel =
      ActionButton(buttons, "Cancel", "취소", theme::Tone::Grey, {360, theme::kButtonHeight});
  ThemedButton& confirm =
      ActionButton(buttons, "Confirm", "출전", theme::Tone::Green, {360, theme::kButtonHeight});
  panel.cancelButton = &cancel;
  panel.confirmButton = &confirm;
  // The panel's root is the modal's object and not the holder, so hiding it leaves the object that
  // carries the panel component active.
  panel.panelRoot = &modal.object();
  return panel;
}

}  // namespace keg
