/*
 * Decides what a unit dropped on a cell does: settle back, move to a free cell, merge into the
 * unit standing there, or swap with it. A merge happens at once in MergeNow or after a dash run by
 * the CoMergeWithDash routine, during which _mergeBusy refuses further drops. A unit's place is
 * recorded both in the cell's occupant and in the unit's UnitDrag, so SetOccupied and SettleOn go
 * together. Completed moves, swaps and merges end by running the BoardChange steps.
 */
#include "board/drag/board_drop.h"

#include <algorithm>

#include "audio/audio_flow.h"
#include "battle/run_controllers.h"
#include "board/board_change.h"
#include "board/drag/unit_drag.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinDashSpeed = 0.01f;
constexpr float kMinFacingTravel = 0.001f;
constexpr float kMinFacingDistanceSqr = 0.000001f;

std::string NameOf(const SceneObject* object) {
  return object ? object->name() : "null";
}

// With no live controller the run counts as not ended. A cleared run counts as ended just like a
// lost one.
bool RunHasEnded() {
  RunController* live = RunControllers::Live();
  return live && (live->phase == GamePhase::GameOver || live->phase == GamePhase::Clear);
}

// Searches by occupant rather than by the unit's own record, which may be unset or stale. Returns
// null when no cell holds the unit.
BuildSlotUI* CellHolding(UnitPlacer& board, const SceneObject* unit) {
  for (const Ref<BuildSlotUI>& slot : board.slots)
    if (slot && slot->OccupiedUnit() == unit) return slot.get();
  return nullptr;
}

}  // namespace

// Distance over speed, held between the two limits. With limits 0.1 and 0.25, distance 3 at speed
// 10 gives 0.3 and is cut to 0.25. The floor on speed keeps a zero or negative setting from
// dividing by zero or giving a negative time.
float MergeDashDuration(float distance, float speed, float minDuration, float maxDuration) {
  const float d = distance / std::max(kMinDashSpeed, speed);
  if (d < minDuration) return minDuration;
  if (d > maxDuration) return maxDuration;
  return d;
}

// Flips the sprite for travel to the right and unflips it for travel to the left. A move that is
// almost purely vertical keeps the current facing, since the sign of a tiny x would be arbitrary.
void ApplyMoveDirection(SceneObject& unit, Vec3 from, Vec3 to) {
  const Vec2 travel = Vec2(to) - Vec2(from);
  if (glm::dot(travel, travel) <= kMinFacingDistanceSqr || std::abs(travel.x) <= kMinFacingTravel) return;
  if (SpriteRenderer* sprite = unit.GetComponentInChildren<SpriteRenderer>(true))
    sprite->flipX = travel.x > 0;
}

BoardDragDrop* BoardDragDrop::Of(const UnitPlacer* board) {
  return board ? board->object().GetComponent<BoardDragDrop>() : nullptr;
}

// Answers false when there is no current placer or its object has no BoardDragDrop.
bool BoardDragDrop::MergeBusy() {
  BoardDragDrop* drop = Of(UnitPlacer::I.get());
  return drop && drop->busy();
}

void BoardDragDrop::Awake() {
  // Units placed before this woke (a scene's starting board) take the shared settings too.
  ApplySharedDragLineSettingsToAllPlacedUnits();
}

UnitPlacer* BoardDragDrop::Board() const {
  return object().GetComponent<UnitPlacer>();
}

// Copies the shared line settings over the unit's own, then rebuilds the line last so the rebuild
// sees the new values. A unit without UnitDrag is left alone.
void BoardDragDrop::InjectCanvasToUnitDrag(SceneObject& unit) const {
  UnitDrag* drag = unit.GetComponent<UnitDrag>();
  if (!drag) return;
  if (UnitPlacer* board = Board()) drag->slotsCanvas = board->slotsCanvas;
  drag->useDragLine = useSharedDragLine;
  drag->dragFixedZ = sharedDragLineZ;
  drag->dragLineWidth = sharedDragLineWidth;
  drag->dashWorldSize = sharedDashWorldSize;
  drag->dashFill = sharedDashFill;
  drag->dashTextureWidth = sharedDashTextureWidth;
  drag->dashTextureHeight = sharedDashTextureHeight;
  drag->dragLineSortingOrder = sharedDragLineSortingOrder;
  drag->dragLineColor = sharedDragLineColor;
  drag->RebuildDragLineRuntime();
}

void BoardDragDrop::ApplySharedDragLineSettingsToAllPlacedUnits() const {
  UnitPlacer* board = Board();
  if (!board) return;
  for (const Ref<BuildSlotUI>& slot : board->slots)
    if (SceneObject* unit = slot ? slot->OccupiedUnit() : nullptr) InjectCanvasToUnitDrag(*unit);
}

// Moves the unit and updates its home position and its drag's current cell together. It doesn't
// touch the cell's occupant, so callers must set that themselves. The placer must exist, as it is
// used unchecked.
void BoardDragDrop::SettleOn(SceneObject& unit, BuildSlotUI& cell) const {
  UnitPlacer* board = Board();
  const Vec3 p = board->GetWorldPosFromSlot(cell);
  unit.SetPosition(p);
  UnitPlacer::AnyUnit any;
  if (UnitPlacer::TryGetAnyUnit(&unit, any)) any.SetHomePosition(p);
  if (UnitDrag* drag = unit.GetComponent<UnitDrag>()) drag->SetCurrentSlot(&cell);
}

// Returns true when the drop was handled, which includes dropping on the same cell and merely
// starting a dash. False means it was refused, and the caller has to deal with the unit still
// being where it was dragged.
bool BoardDragDrop::TryDropPlacedUnitOnSlot(SceneObject* dragged, BuildSlotUI* target) {
  UnitPlacer* board = Board();
  if (!enableDragDrop || _mergeBusy || !board || !dragged || !target || !UnitPlacer::IsShopPhase())
    return false;
  if (!board->IsKnownSlot(target) || target->isBlocked) return false;
  UnitDrag* drag = dragged->GetComponent<UnitDrag>();
  if (!drag) return false;
  // A unit spawned onto a cell may not have been told its cell yet: the cell holding it is.
  if (!drag->currentSlot) drag->SetCurrentSlot(CellHolding(*board, dragged));
  BuildSlotUI* from = drag->currentSlot.get();
  if (!from || !board->IsKnownSlot(from)) return false;
  from->ForceValidate();
  target->ForceValidate();

  // The drag's record and the cell disagree. If the recorded cell is empty, or no cell holds the
  // unit, the recorded cell takes it; otherwise the cell that really holds it becomes the starting
  // cell. Without this the code below would clear or swap the wrong occupant.
  if (from->OccupiedUnit() != dragged) {
    LogWarning("[UnitPlacer][TryDrop] Occupied mismatch FIX. fromSlot=" + from->object().name() +
               " occupied=" + NameOf(from->OccupiedUnit()) + " dragged=" + dragged->name());
    BuildSlotUI* holder = CellHolding(*board, dragged);
    if (!from->OccupiedUnit() || !holder) {
      from->SetOccupied(dragged);
    } else {
      from = holder;
      drag->SetCurrentSlot(from);
    }
  }

  // Back on its own cell: the unit only snaps into place, and no board change is announced because
  // nothing changed.
  if (from == target) {
    SettleOn(*dragged, *target);
    target->ForceApplySortingToOccupied();
    return true;
  }

  SceneObject* standing = target->OccupiedUnit();
  if (!standing) {
    from->ClearOccupiedIfMatch(dragged);
    target->SetOccupied(dragged);
    SettleOn(*dragged, *target);
    from->ForceApplySortingToOccupied();
    target->ForceApplySortingToOccupied();
    BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Placed});
    return true;
  }

  UnitPlacer::AnyUnit mover, stander;
  if (!UnitPlacer::TryGetAnyUnit(dragged, mover)) return false;
  // A spell totem on the cell stays where it is: clearing the cell would strand it.
  if (!UnitPlacer::TryGetAnyUnit(standing, stander)) return false;
  // Asked before choosing between merge and swap, so a blocked Fusion action also stops a swap
  // onto an occupied cell.
  if (BoardChangeSteps::tutorialBlocks &&
      BoardChangeSteps::tutorialBlocks(BoardChangeSteps::Action::Fusion, true))
    return false;

  bool isEmpty = false;
  if (board->CanMergeIntoSlot(mover.UnitId(), mover.Level(), target, isEmpty)) {
    // The dash path returns true before the merge is decided; the routine settles the outcome
    // later. It gets Refs because either unit or cell may vanish while it waits.
    if (useMergeDash) {
      StartRoutine(CoMergeWithDash(Ref<SceneObject>(dragged), Ref<BuildSlotUI>(from),
                                   Ref<SceneObject>(standing), Ref<BuildSlotUI>(target)));
      return true;
    }
    return MergeNow(*dragged, *from, *standing, *target, board->GetMaxLevelByUnitId(stander.UnitId()));
  }
  // Two units that can't merge trade places.
  DoSwap(*from, *target);
  return true;
}

// The standing unit survives and is upgraded, while the dragged one is used up. TryUpgrade runs
// before any cell is touched, so a refusal at the cap leaves the board as it was.
bool BoardDragDrop::MergeNow(SceneObject& dragged, BuildSlotUI& from, SceneObject& standing,
                             BuildSlotUI& target, int cap) {
  UnitPlacer::AnyUnit stander;
  if (!UnitPlacer::TryGetAnyUnit(&standing, stander) || !stander.TryUpgrade(cap)) return false;
  UnitPlacer* board = Board();
  AudioFlow::PlayEvolve();
  // Bonuses are applied before health is synced, so the sync works with the maximum that includes
  // them.
  UnitPlacer::ApplyRunBonusesSafe(standing);
  UnitPlacer::SyncHpToMax(standing);
  board->SpawnMergeLevelUpVfx(standing.position(), stander.UnitId(), stander.Level());
  // The old cell lets go of the unit before it is destroyed, so no cell is left pointing at it.
  from.ClearOccupiedIfMatch(&dragged);
  World::Current().Destroy(dragged);
  target.SetOccupied(&standing);
  SettleOn(standing, target);
  from.ForceApplySortingToOccupied();
  target.ForceApplySortingToOccupied();
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Panel,
                    BoardChange::Placed});
  BoardChange::Signal(BoardChange::kMerged, &standing);
  return true;
}

// Both occupants are read before either cell is written; otherwise the first SetOccupied would
// overwrite the only record of the other unit.
void BoardDragDrop::DoSwap(BuildSlotUI& a, BuildSlotUI& b) {
  SceneObject* first = a.OccupiedUnit();
  SceneObject* second = b.OccupiedUnit();
  a.SetOccupied(second);
  b.SetOccupied(first);
  if (second) SettleOn(*second, a);
  if (first) SettleOn(*first, b);
  a.ForceApplySortingToOccupied();
  b.ForceApplySortingToOccupied();
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Placed});
}

// Does nothing when the animator is missing, inactive or without a controller, or lacks this bool
// parameter, so units with no move animation can still dash.
void BoardDragDrop::SetMergeMoveAnim(SceneObject& unit, bool on) const {
  Animator* animator = unit.GetComponentInChildren<Animator>(true);
  if (!animator || !animator->isActiveAndEnabled() || !animator->controller()) return;
  if (animator->HasParameter(mergeMoveAnimBool, ParameterType::Bool))
    animator->SetBool(mergeMoveAnimBool, on);
}

// A dash that cannot end in a merge must not lose the unit: back to its own cell when that is
// still free, else to the first free cell; only with the run over or the board full is it gone.
void BoardDragDrop::ReturnAfterFailedDash(SceneObject& dragged, BuildSlotUI* from) const {
  UnitPlacer* board = Board();
  // The old cell was freed when the dash began, so it may have been filled or blocked since.
  BuildSlotUI* home = from && !from->IsOccupied() && !from->isBlocked ? from : nullptr;
  if (!home && !RunHasEnded()) {
    for (const Ref<BuildSlotUI>& slot : board->slots)
      if (slot && !slot->isBlocked && !slot->IsOccupied()) {
        home = slot.get();
        break;
      }
  }
  if (!home || RunHasEnded()) {
    World::Current().Destroy(dragged);
    return;
  }
  home->SetOccupied(&dragged);
  SettleOn(dragged, *home);
}

// Every co_await lets other code run, so the Refs are tested again after each wait. Before the
// dash an exit leaves the unit on its own cell; once that cell is freed, a surviving unit must
// either merge or go through ReturnAfterFailedDash.
Routine BoardDragDrop::CoMergeWithDash(Ref<SceneObject> dragged, Ref<BuildSlotUI> from,
                                       Ref<SceneObject> target, Ref<BuildSlotUI> targetSlot) {
  // While this is set TryDropPlacedUnitOnSlot refuses every drop, so each way out of the routine
  // has to clear it.
  _mergeBusy = true;
  UnitPlacer* board = Board();
  if (!dragged || !from || !target || !targetSlot || !board) {
    _mergeBusy = false;
    co_return;
  }
  from->ForceValidate();
  targetSlot->ForceValidate();
  UnitPlacer::AnyUnit stander;
  if (!UnitPlacer::TryGetAnyUnit(target.get(), stander)) {
    _mergeBusy = false;
    co_return;
  }
  // Checked before dragging is switched off, so this exit has nothing to restore. The same cap is
  // used for the upgrade after the dash.
  const int targetMax = board->GetMaxLevelByUnitId(stander.UnitId());
  if (stander.Level() >= targetMax) {
    _mergeBusy = false;
    co_return;
  }
  UnitDrag* drag = dragged->GetComponent<UnitDrag>();
  if (drag) drag->SetEnabled(false);
  // Captures the Ref by reference, so it sees whether the unit still exists at the time of the
  // call, not at the time the lambda was made.
  const auto finish = [this, &dragged] {
    if (dragged) {
      SetMergeMoveAnim(*dragged, false);
      if (UnitDrag* d = dragged->GetComponent<UnitDrag>()) d->SetEnabled(true);
    }
    _mergeBusy = false;
  };

  Vec3 start = board->GetWorldPosFromSlot(*from);
  Vec3 end = board->GetWorldPosFromSlot(*targetSlot);
  if (forceWorldZDuringMergeDash) start.z = end.z = board->worldZ;
  // The unit was let go over the target, so it is first put back on its own cell and the dash
  // starts from there.
  SettleOn(*dragged, *from);
  SetMergeMoveAnim(*dragged, false);
  ApplyMoveDirection(*dragged, start, end);
  if (mergeDashPreDelay > 0) co_await Seconds(mergeDashPreDelay);
  // Until the dash starts the unit still stands on its own cell: nothing to put back.
  if (!dragged || !target) {
    finish();
    co_return;
  }

  // From here no cell holds the unit, which leaves its old cell free for another one during the
  // dash.
  from->ClearOccupiedIfMatch(dragged.get());
  SetMergeMoveAnim(*dragged, true);
  // Distance is measured in x and y only, so a difference in depth doesn't lengthen the dash.
  const float duration = MergeDashDuration(glm::distance(Vec2(start), Vec2(end)), mergeDashSpeed,
                                           mergeDashMinDuration, mergeDashMaxDuration);
  float t = 0;
  // A duration of 0 skips the loop, and the unit is placed at the end at once.
  while (t < duration) {
    if (!dragged || !target) {
      if (dragged) ReturnAfterFailedDash(*dragged, from.get());
      finish();
      co_return;
    }
    t += World::Current().clock().deltaTime;
    const float u = std::clamp(t / duration, 0.0f, 1.0f);
    // Cubic ease-out: fast at first, slow at the end. Halfway through the time, u = 0.5 gives 1 -
    // 0.125 = 0.875 of the way.
    const float e = 1 - (1 - u) * (1 - u) * (1 - u);
    Vec3 p = start + (end - start) * e;
    if (forceWorldZDuringMergeDash) p.z = board->worldZ;
    dragged->SetPosition(p);
    co_await NextFrame();
  }

  dragged->SetPosition(end);
  SetMergeMoveAnim(*dragged, false);
  if (targetSlot) targetSlot->ForceValidate();
  UnitPlacer::AnyUnit standing;
  // The target may have left or changed cells during the dash, so its cell must still hold that
  // very unit. This also fills `standing`, which the upgrade below relies on.
  const bool stillThere = targetSlot && targetSlot->OccupiedUnit() == target.get() &&
                          UnitPlacer::TryGetAnyUnit(target.get(), standing);
  if (stillThere && standing.TryUpgrade(targetMax)) {
    AudioFlow::PlayEvolve();
    UnitPlacer::ApplyRunBonusesSafe(*target);
    UnitPlacer::SyncHpToMax(*target);
    board->SpawnMergeLevelUpVfx(target->position(), standing.UnitId(), standing.Level());
    targetSlot->SetOccupied(target.get());
    SettleOn(*target, *targetSlot);
    from->ForceApplySortingToOccupied();
    targetSlot->ForceApplySortingToOccupied();
    // No cell needs clearing here, as the dragged unit's cell was already released when the dash
    // began.
    World::Current().Destroy(*dragged);
    BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Panel,
                      BoardChange::Placed});
    BoardChange::Signal(BoardChange::kMerged, target.get());
  } else {
    // Reached when the target moved away or refused the upgrade; the dragged unit is then found a
    // cell instead of being used up.
    ReturnAfterFailedDash(*dragged, from.get());
  }
  finish();
}

}  // namespace keg
