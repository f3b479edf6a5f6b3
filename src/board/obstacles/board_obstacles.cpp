/*
 * Keeps one picture per blocked board cell, blocks random cells, and lets the player pay to free
 * one. The cells' blocked flags are the truth and the pictures follow them, so code that changes a
 * flag calls the visual refresh afterwards. A tap on a picture opens the sell panel, and a sale
 * checks its conditions again before it takes points. Pictures are shown only in the shop phase.
 */
#include "board/obstacles/board_obstacles.h"

#include <algorithm>

#include "battle/run_controllers.h"
#include "board/board_change.h"
#include "board/obstacles/obstacle_sell_ui.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kDefaultTapRadius = 0.45f;

}  // namespace

int GetPointsSafe() {
  RunController* run = RunControllers::Live();
  // No run counts as no points, so only a free sale can pass the points test then.
  return run ? run->points : 0;
}

bool TrySpendPointsSafe(int amount) {
  // Nothing to pay succeeds without asking a run, and a negative amount never reaches one.
  if (amount <= 0) return true;
  return RunControllers::TrySpend(amount);
}

BoardObstacles* BoardObstacles::Of(const UnitPlacer* board) {
  return board ? board->object().GetComponent<BoardObstacles>() : nullptr;
}

UnitPlacer* BoardObstacles::Board() const {
  return object().GetComponent<UnitPlacer>();
}

// The board has collected its cells by the time anything starts.
void BoardObstacles::Start() {
  RefreshObstacleVisuals();
  RefreshObstaclePhaseVisibility(true);
}

void BoardObstacles::OnDestroy() {
  // The pictures may hang under a separate root, where they would outlive this component.
  for (auto& [cell, visual] : _visuals)
    if (visual) World::Current().Destroy(*visual);
  _visuals.clear();
}

SceneObject* BoardObstacles::VisualOf(const BuildSlotUI* slot) const {
  // Null means either no entry or an entry whose picture is gone.
  for (const auto& [cell, visual] : _visuals)
    if (cell.get() == slot) return visual.get();
  return nullptr;
}

void BoardObstacles::DropVisual(const BuildSlotUI* slot) {
  for (auto it = _visuals.begin(); it != _visuals.end(); ++it) {
    if (it->first.get() != slot) continue;
    if (it->second) World::Current().Destroy(*it->second);
    // Erasing invalidates the iterator, so the loop has to end here.
    _visuals.erase(it);
    return;
  }
}

// Can be repeated freely: existing pictures are reused, moved to their cell again and set to the
// current phase.
void BoardObstacles::RefreshObstacleVisuals() {
  UnitPlacer* board = Board();
  if (!board) return;
  const bool visible = UnitPlacer::IsShopPhase();
  // Entries whose cell went away are dropped with their picture.
  std::erase_if(_visuals, [](auto& entry) {
    if (entry.first) return false;
    if (entry.second) World::Current().Destroy(*entry.second);
    return true;
  });
  for (const Ref<BuildSlotUI>& slot : board->slots) {
    BuildSlotUI* cell = slot.get();
    if (!cell) continue;
    if (!cell->isBlocked) {
      DropVisual(cell);
      continue;
    }
    SceneObject* visual = VisualOf(cell);
    if (!visual) {
      // Without a prefab the cell stays blocked, just with no picture.
      if (!obstacleVisualPrefab) continue;
      // Removes an entry whose picture was destroyed elsewhere, so a cell never has two entries.
      DropVisual(cell);
      SceneObject& parent = obstacleVisualRoot ? *obstacleVisualRoot : object();
      visual = obstacleVisualPrefab->Instantiate(&parent);
      _visuals.emplace_back(Ref<BuildSlotUI>(cell), Ref<SceneObject>(visual));
    }
    const Vec3 at = board->GetWorldPosFromSlot(*cell);
    visual->SetPosition(
        Vec3(at.x + obstacleVisualOffset.x, at.y + obstacleVisualOffset.y, at.z + obstacleVisualOffset.z));
    visual->SetRotation(0);
    visual->SetActive(visible);
    ObstacleClickable* tap = visual->GetComponent<ObstacleClickable>();
    if (!tap) tap = &visual->AddComponent<ObstacleClickable>();
    // The tap needs a collider to hit; the default circle is added only when the picture brings
    // none.
    if (!visual->GetComponent<Collider>()) visual->AddComponent<CircleCollider>(kDefaultTapRadius);
    tap->Bind(*this, *cell);
  }
}

void BoardObstacles::RefreshObstaclePhaseVisibility(bool force) {
  const bool visible = UnitPlacer::IsShopPhase();
  // Pictures are touched only when the phase test changes its answer; Start forces the first pass
  // because no earlier answer exists.
  if (!force && visible == _lastObstacleVisibleState) return;
  _lastObstacleVisibleState = visible;
  for (auto& [cell, visual] : _visuals)
    if (visual) visual->SetActive(visible);
}

void BoardObstacles::ClearAllBlockedSlots() {
  UnitPlacer* board = Board();
  if (!board) return;
  for (const Ref<BuildSlotUI>& slot : board->slots)
    if (slot) slot->SetBlocked(false);
  RefreshObstacleVisuals();
  board->SetSlotsInteractable(board->IsPlacing());
}

void BoardObstacles::SetRandomBlockedSlots(int count) {
  UnitPlacer* board = Board();
  if (!board || board->slots.empty()) {
    ClearAllBlockedSlots();
    return;
  }
  // Only unoccupied cells are candidates, so a unit never ends up on a blocked cell. Cells blocked
  // until now take part again.
  std::vector<int> free;
  for (size_t i = 0; i < board->slots.size(); ++i)
    if (BuildSlotUI* cell = board->slots[i].get(); cell && !cell->IsOccupied())
      free.push_back(static_cast<int>(i));
  // Old blocks go first, so counts don't add up over calls; a count of 0 or less only clears.
  for (const Ref<BuildSlotUI>& slot : board->slots)
    if (slot) slot->SetBlocked(false);
  Random& rng = GameRandom();
  const int n = static_cast<int>(free.size());
  // A shuffle in place: position i swaps with a random one from i on, which needs n to be an
  // exclusive bound. The first cells then form the random choice: with 9 free, a count of 4 blocks
  // 4 and a count of 20 blocks 9.
  for (int i = 0; i < n; ++i)
    std::swap(free[static_cast<size_t>(i)], free[static_cast<size_t>(rng.Int(i, n))]);
  if (count >= 0)
    for (int i = 0; i < std::min(count, n); ++i)
      board->SlotAt(free[static_cast<size_t>(i)])->SetBlocked(true);
  RefreshObstacleVisuals();
  board->SetSlotsInteractable(board->IsPlacing());
}

void BoardObstacles::OpenObstacleSellUI(BuildSlotUI* slot, Vec3 worldPosition) {
  if (!slot || !slot->isBlocked || !ObstacleSellUIController::I) return;
  ObstacleSellUIController::I->Open(this, slot, obstacleSellCost, worldPosition);
}

bool BoardObstacles::CanSellObstacle(BuildSlotUI* slot, int cost) {
  UnitPlacer* board = Board();
  // The cell must belong to this board, since the caller hands in the pointer.
  if (!board || !slot || !board->IsKnownSlot(slot) || !slot->isBlocked || slot->IsOccupied()) return false;
  // A negative cost is treated as 0, here and in the payment alike.
  return UnitPlacer::IsShopPhase() && GetPointsSafe() >= std::max(0, cost);
}

bool BoardObstacles::TrySellObstacle(BuildSlotUI* slot, int cost) {
  // Payment comes last among the tests, so a refused sale costs nothing, and a failed payment
  // leaves the cell blocked.
  if (!CanSellObstacle(slot, cost) || !TrySpendPointsSafe(std::max(0, cost))) return false;
  slot->SetBlocked(false);
  DropVisual(slot);
  RefreshObstacleVisuals();
  UnitPlacer* board = Board();
  board->SetSlotsInteractable(board->IsPlacing());
  // Sent once the cell is free and its picture gone, so listeners see the finished board.
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras});
  return true;
}

void ObstacleClickable::Bind(BoardObstacles& obstacles, BuildSlotUI& cell) {
  placer = Ref<BoardObstacles>(&obstacles);
  slot = Ref<BuildSlotUI>(&cell);
}

void ObstacleClickable::OnWorldPointerDown(const WorldPointer& /*pointer*/) {
  // Both references are tested at tap time, as the board or the cell may have gone since binding.
  if (placer && slot) placer->OpenObstacleSellUI(slot.get(), object().position());
}

}  // namespace keg
