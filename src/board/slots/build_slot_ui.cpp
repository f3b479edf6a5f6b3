/*
 * Tracks which unit stands on a board cell, whether the cell is blocked and whether it reacts to
 * clicks. IsOccupied and OccupiedUnit first drop a reference that is not a unit, healer or totem,
 * so callers see an empty cell instead. Placing or swapping units also updates their drag
 * component and their sorting order, which comes from the cell's place in the grid. A click
 * reaches the board only while the last RefreshEnabled left the cell enabled.
 */
#include "board/slots/build_slot_ui.h"

#include <algorithm>

#include "battle/run_controllers.h"
#include "battle/units/healer_unit.h"
#include "battle/units/spell_totem.h"
#include "battle/units/unit.h"
#include "board/drag/unit_drag.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace keg {
namespace {

// Under the live controller only its phase counts, whatever the older one says.
bool RunIsInShop() {
  if (RunController* live = RunControllers::SlotMachine()) return live->phase == GamePhase::Shop;
  if (RunController* older = RunControllers::CardShop()) return older->phase == GamePhase::Shop;
  return false;
}

int GridRowsOf(const SceneObject& cell, int gridRows, int cols) {
  if (gridRows > 0) return gridRows;
  const SceneObject* parent = cell.parent();
  const int cells = parent ? static_cast<int>(parent->children().size()) : 0;
  // Rounds up: 14 cells in 4 columns give (14 + 3) / 4 = 4 rows. A cell without a parent counts as
  // one row. The caller must pass at least 1 column.
  return std::max((cells + cols - 1) / cols, 1);
}

}  // namespace

bool BuildSlotUI::IsValidOccupant(const SceneObject* object) {
  if (!object) return false;
  return object->GetComponent<Unit>() || object->GetComponent<HealerUnit>() ||
         object->GetComponent<SpellTotem>();
}

void BuildSlotUI::ValidateOccupiedReference() {
  if (!IsValidOccupant(occupiedUnit.get())) occupiedUnit.Reset();
}

bool BuildSlotUI::IsOccupied() {
  ValidateOccupiedReference();
  return static_cast<bool>(occupiedUnit);
}

SceneObject* BuildSlotUI::OccupiedUnit() {
  ValidateOccupiedReference();
  return occupiedUnit.get();
}

void BuildSlotUI::SetOccupied(SceneObject* unit) {
  if (isBlocked) {
    LogInfo("[BuildSlotUI] blocked slot cannot be occupied: " + object().name());
    return;
  }
  occupiedUnit = Ref<SceneObject>(unit);
  // Null simply empties the cell. An object of another kind is stored without drag or sorting
  // changes and is dropped at the next validation.
  if (!unit || !IsValidOccupant(unit)) return;
  if (UnitDrag* drag = unit->GetComponent<UnitDrag>()) drag->SetCurrentSlot(this);
  ApplyFixedSortingTo(*unit);
}

void BuildSlotUI::ClearOccupiedIfMatch(const SceneObject* unit) {
  // The match keeps a unit that has already left from emptying a cell that another unit has since
  // taken.
  if (unit && occupiedUnit.get() == unit) occupiedUnit.Reset();
}

void BuildSlotUI::ForceApplySortingToOccupied() {
  if (SceneObject* unit = OccupiedUnit()) ApplyFixedSortingTo(*unit);
}

void BuildSlotUI::SwapOccupiedWith(BuildSlotUI* other) {
  if (!other || isBlocked || other->isBlocked) return;
  ValidateOccupiedReference();
  other->ValidateOccupiedReference();
  // Either side may be empty, so swapping with a free cell acts as a move. Only the references
  // change here, not the units' positions.
  std::swap(occupiedUnit, other->occupiedUnit);
  for (BuildSlotUI* cell : {this, other}) {
    SceneObject* unit = cell->occupiedUnit.get();
    if (!unit) continue;
    if (UnitDrag* drag = unit->GetComponent<UnitDrag>()) drag->SetCurrentSlot(cell);
    cell->ApplyFixedSortingTo(*unit);
  }
}

void BuildSlotUI::SetBlocked(bool blocked) {
  // Blocking does not evict the occupant; it only logs a warning.
  if (blocked && IsOccupied())
    LogWarning("[BuildSlotUI] Slot " + object().name() + " was blocked while occupied.");
  isBlocked = blocked;
  RefreshEnabled();
}

void BuildSlotUI::SetDragActive(bool on) {
  _dragActive = on;
  RefreshEnabled();
}

void BuildSlotUI::RefreshEnabled() {
  // Each condition can only narrow the result, and a blocked cell is disabled whatever they say.
  // The obstacle picture follows isBlocked alone.
  bool qualifies = !enableOnlyInShop || RunIsInShop();
  if (qualifies && enableOnlyWhilePlacing) qualifies = UnitPlacer::I && UnitPlacer::I->IsPlacing();
  if (qualifies && enableOnlyWhileDragging) qualifies = _dragActive;
  if (qualifies && !enableEvenIfEmpty) qualifies = IsOccupied();
  isEnabled = qualifies && !isBlocked;
  if (SceneObject* visual = obstacleVisual.get(); visual && visual->activeSelf() != isBlocked)
    visual->SetActive(isBlocked);
}

void BuildSlotUI::OnClickSlot() {
  if (!isEnabled || isBlocked) return;
  ValidateOccupiedReference();
  if (UnitPlacer::I) UnitPlacer::I->TryPlaceOnSlot(this);
}

int BuildSlotUI::FixedSortingOrder() const {
  const int cols = std::max(gridColumns, 1);
  const int rows = GridRowsOf(object(), gridRows, cols);
  const int index = object().siblingIndex();
  // The clamp puts cells beyond a configured row count into the last row, so their order stays
  // within the grid's range.
  const int row = std::clamp(index / cols, 0, rows - 1);
  const int col = std::clamp(index % cols, 0, cols - 1);
  // In 4 columns and 3 rows, index 9 is row 2, column 1. It adds 2 row steps if the bottom row is
  // on top and none otherwise, plus 1 column step either way.
  return baseOrder + orderStepPerRow * (bottomRowRendersOnTop ? row : rows - 1 - row) + orderStepPerCol * col;
}

void BuildSlotUI::ApplyFixedSortingTo(SceneObject& unit) const {
  const int order = FixedSortingOrder();
  const int layer = SortingLayers::Id(sortingLayerName.empty() ? "Default" : sortingLayerName);
  // A sorting group orders the unit as a whole, so its sprites keep their order among themselves.
  // Without one, each sprite gets the same number.
  if (auto* group = unit.GetComponentInChildren<SortingGroup>(true)) {
    group->sortingOrder = order;
    if (forceSortingLayer) group->sortingLayer = layer;
    return;
  }
  for (SpriteRenderer* sprite : unit.GetComponentsInChildren<SpriteRenderer>(true)) {
    sprite->sortingOrder = order;
    if (forceSortingLayer) sprite->sortingLayer = layer;
  }
}

}  // namespace keg
