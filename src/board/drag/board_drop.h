// BoardDragDrop: the board's side of a drag, beside UnitPlacer on the board's object. A unit
// dropped on its own cell snaps back; on an empty cell it moves; on an equal unit below its cap
// it merges, after a short dash by default; on any other unit the two swap. Each change ends in
// its board-change steps (board_change.h):
//
//   move, swap            Notify, Auras, Synergies, Placed
//   merge                 Notify, Auras, Synergies, Panel, Placed, then "UNIT_MERGED"
//
// While a dash runs the board refuses drops (busy()); the older controller's click placement
// must ask it too.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class BuildSlotUI;
class SceneObject;
class UnitPlacer;

class BoardDragDrop : public Component {
 public:
  bool enableDragDrop = true;
  bool useMergeDash = true;
  float mergeDashPreDelay = 0.12f;
  float mergeDashSpeed = 14;
  float mergeDashMinDuration = 0.06f;
  float mergeDashMaxDuration = 0.2f;
  bool forceWorldZDuringMergeDash = true;
  std::string mergeMoveAnimBool = "IsMoving";
  // Copied to every unit the board spawns.
  bool useSharedDragLine = true;
  float sharedDragLineZ = 0.4f;
  float sharedDragLineWidth = 0.08f;
  float sharedDashWorldSize = 0.25f;
  float sharedDashFill = 0.5f;
  int sharedDashTextureWidth = 64;
  int sharedDashTextureHeight = 8;
  int sharedDragLineSortingOrder = 500;
  Color sharedDragLineColor = Color::White();

  // The one beside the board, or nullptr.
  static BoardDragDrop* Of(const UnitPlacer* board);
  static bool MergeBusy();
  bool busy() const { return _mergeBusy; }

  bool TryDropPlacedUnitOnSlot(SceneObject* dragged, BuildSlotUI* target);
  void DoSwap(BuildSlotUI& a, BuildSlotUI& b);
  void InjectCanvasToUnitDrag(SceneObject& unit) const;
  void ApplySharedDragLineSettingsToAllPlacedUnits() const;

 protected:
  void Awake() override;

 private:
  UnitPlacer* Board() const;
  Routine CoMergeWithDash(Ref<SceneObject> dragged, Ref<BuildSlotUI> from, Ref<SceneObject> target,
                          Ref<BuildSlotUI> targetSlot);
  bool MergeNow(SceneObject& dragged, BuildSlotUI& from, SceneObject& standing, BuildSlotUI& target, int cap);
  void SettleOn(SceneObject& unit, BuildSlotUI& cell) const;
  void ReturnAfterFailedDash(SceneObject& dragged, BuildSlotUI* from) const;
  void SetMergeMoveAnim(SceneObject& unit, bool on) const;

  bool _mergeBusy = false;
};

// Faces a unit along its dash: its first sprite flips when it travels right.
void ApplyMoveDirection(SceneObject& unit, Vec3 from, Vec3 to);
// The dash time for a distance: distance / speed, held within [min, max] (the minimum first).
float MergeDashDuration(float distance, float speed, float minDuration, float maxDuration);

}  // namespace keg
