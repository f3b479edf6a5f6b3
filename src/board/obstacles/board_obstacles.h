// BoardObstacles: the obstacles on blocked cells, beside UnitPlacer on the board's object. Each
// blocked cell gets a picture (shown only in the shop phase) that the player taps to open the
// sell panel; paying the price clears the cell for the rest of the run and tells the board
// (Notify, then Auras: nothing else changed on the board).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"

namespace keg {

class BuildSlotUI;
class SceneObject;
class Template;
class UnitPlacer;

class BoardObstacles : public Component {
 public:
  int obstacleSellCost = 10;
  const Template* obstacleVisualPrefab = nullptr;
  Ref<SceneObject> obstacleVisualRoot;  // none: the board's own object
  Vec3 obstacleVisualOffset{0, 0, -0.1f};

  static BoardObstacles* Of(const UnitPlacer* board);

  void RefreshObstacleVisuals();
  void RefreshObstaclePhaseVisibility(bool force);
  void ClearAllBlockedSlots();
  void SetRandomBlockedSlots(int count);
  void OpenObstacleSellUI(BuildSlotUI* slot, Vec3 worldPosition);
  bool CanSellObstacle(BuildSlotUI* slot, int cost);
  bool TrySellObstacle(BuildSlotUI* slot, int cost);

  // The picture on a cell, or nullptr.
  SceneObject* VisualOf(const BuildSlotUI* slot) const;

 protected:
  void Start() override;
  void Update() override { RefreshObstaclePhaseVisibility(false); }
  void OnDestroy() override;

 private:
  UnitPlacer* Board() const;
  void DropVisual(const BuildSlotUI* slot);

  std::vector<std::pair<Ref<BuildSlotUI>, Ref<SceneObject>>> _visuals;
  bool _lastObstacleVisibleState = true;
};

// On each obstacle picture: a tap opens the sell panel for its cell.
class ObstacleClickable : public Component, public IWorldPointerHandler {
 public:
  Ref<BoardObstacles> placer;
  Ref<BuildSlotUI> slot;

  void Bind(BoardObstacles& obstacles, BuildSlotUI& cell);
  void OnWorldPointerDown(const WorldPointer& pointer) override;
};

// Points the run has: the live controller's, else the older one's, else 0.
int GetPointsSafe();
// Spends from the live controller, else the older one; false with neither. Nothing to pay passes.
bool TrySpendPointsSafe(int amount);

}  // namespace keg
