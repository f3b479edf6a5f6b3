/*
 * Lays out a grid of slot cells over the field and puts a `UnitPlacer` on the node above them.
 * Cell centres are reckoned in world units and turned into layout units by one shared function, so
 * the pictures, the drop targets and callers of `RunBoardCellCentre` agree on where a cell lies.
 */
#include "scenes/run/run_board.h"

#include <string>

#include "battle/units/unit_def.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "scenes/kit/pieces.h"

namespace keg {
namespace {

using namespace kit;

// The field, in world units: the camera shows y from -5 to 5.
constexpr float kBoardLeftX = -1.5f;
constexpr float kBoardTopY = 1.5f;
constexpr int kColumns = 4;
constexpr int kRows = 3;
// The screen, in layout units.
constexpr float kLayoutUnitsPerWorldUnit = 192;
constexpr Vec2 kLayoutCentre{540, 960};
constexpr float kCellSize = 176;

// World y grows upward and layout y downward, hence the minus. A step of 192 units with cells of
// 176 leaves 16 between neighbours.
Vec2 WorldToLayout(Vec2 world) {
  return {kLayoutCentre.x + world.x * kLayoutUnitsPerWorldUnit,
          kLayoutCentre.y - world.y * kLayoutUnitsPerWorldUnit};
}

}  // namespace

Vec2 RunBoardCellCentre(int index) {
  // Valid indices are 0 to 11. Index 5 gives row 1, column 1, which is world (-0.5, 0.5) and
  // layout (444, 864).
  const int row = index / kColumns, col = index % kColumns;
  return WorldToLayout({kBoardLeftX + static_cast<float>(col), kBoardTopY - static_cast<float>(row)});
}

UnitPlacer& BuildRunBoard(Widget screen, SceneObject& unitContainer) {
  Widget board = Node(screen, "Board").Fill();
  Widget slots = Node(board, "Slots").Fill();
  for (int i = 0; i < kColumns * kRows; ++i) {
    Widget cell = Icon(slots, "Slot" + std::to_string(i), "world/cell", {kCellSize, kCellSize})
                      .At(RunBoardCellCentre(i))
                      .OnField();
    cell.Get<Image>().raycastTarget = true;  // offers are dropped on it
    BuildSlotUI& slot = cell.object().AddComponent<BuildSlotUI>();
    Button& tap = cell.object().AddComponent<Button>();
    tap.onClick.AddAuthored(slot, &BuildSlotUI::OnClickSlot);
    Widget rock = Icon(cell, "Rock", "world/rock", {kCellSize * 0.8f, kCellSize * 0.8f});
    rock.Active(false);
    slot.obstacleVisual = Ref<SceneObject>(&rock.object());
  }
  UnitPlacer& placer = board.object().AddComponent<UnitPlacer>();
  placer.unitDatabase = UnitDatabase::Loaded();
  placer.slotsRoot = Ref<SceneObject>(&slots.object());
  placer.spawnedUnitsParent = Ref<SceneObject>(&unitContainer);
  placer.worldZ = 0.4f;
  return placer;
}

}  // namespace keg
