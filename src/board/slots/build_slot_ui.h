// BuildSlotUI: one cell of the board, on the slot canvas. It knows what stands on it, whether it
// takes a placement now (recomputed every frame from the run's phase and its flags), whether an
// obstacle blocks it, and the fixed draw order of its occupant by grid position.
//
// An occupant counts only while its object lives and carries a Unit, a HealerUnit or a SpellTotem;
// IsOccupied and OccupiedUnit drop a stale one first, so a unit destroyed elsewhere frees its cell
// at the next read. `occupiedUnit` is the raw reference.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class SceneObject;

class BuildSlotUI : public Component {
 public:
  Ref<SceneObject> occupiedUnit;
  bool isEnabled = false;
  bool isBlocked = false;
  Ref<SceneObject> obstacleVisual;  // active exactly while blocked
  bool enableOnlyInShop = true;
  bool enableOnlyWhilePlacing = false;
  bool enableOnlyWhileDragging = false;
  bool enableEvenIfEmpty = true;
  int gridColumns = 4;
  int gridRows = 3;  // 0 or less: from the number of cells under the same parent
  bool bottomRowRendersOnTop = true;
  int baseOrder = 0;
  int orderStepPerRow = 10;
  int orderStepPerCol = 1;
  bool forceSortingLayer = false;
  std::string sortingLayerName = "Default";

  // Both validate first.
  bool IsOccupied();
  SceneObject* OccupiedUnit();
  void ValidateOccupiedReference();
  void ForceValidate() { ValidateOccupiedReference(); }

  // Refused on a blocked cell. A unit's drag learns its cell and the occupant takes the draw order.
  void SetOccupied(SceneObject* unit);
  void ClearOccupied() { occupiedUnit.Reset(); }
  void ClearOccupiedIfMatch(const SceneObject* unit);
  void ForceApplySortingToOccupied();
  // Exchanges the occupant references (positions are left alone); nothing when either is blocked.
  void SwapOccupiedWith(BuildSlotUI* other);

  // Warns when an occupied cell is blocked; the obstacle itself is the board's.
  void SetBlocked(bool blocked);
  void SetDragActive(bool on);
  // Holds until the next recomputation.
  void SetEnabled(bool on) { isEnabled = on; }
  void RefreshEnabled();
  // The cell's button: hands an enabled, unblocked cell to the board's click placement.
  void OnClickSlot();

  // The draw order the occupant of this cell takes, as the grid settings give it.
  int FixedSortingOrder() const;
  static bool IsValidOccupant(const SceneObject* object);

 protected:
  void Awake() override { RefreshEnabled(); }
  void OnEnable() override { RefreshEnabled(); }
  void Update() override { RefreshEnabled(); }

 private:
  void ApplyFixedSortingTo(SceneObject& unit) const;

  bool _dragActive = false;
};

}  // namespace keg
