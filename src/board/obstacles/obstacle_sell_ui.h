// ObstacleSellUIController: the small panel beside a tapped obstacle with its price, a sell
// button (enabled only when the run can pay and the cell can be cleared) and a close button that
// wakes a moment after the panel opens, so that the tap that opened it cannot close it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class BoardObstacles;
class BuildSlotUI;
class Button;
class Canvas;
class Label;
class RectTransform;

class ObstacleSellUIController : public Component {
 public:
  static inline Ref<ObstacleSellUIController> I;

  Ref<RectTransform> panelRoot;
  Ref<Button> sellButton;
  Ref<Button> closeButton;
  Ref<Label> priceText;
  Ref<Canvas> overlayCanvas;
  Vec2 screenOffset{0, 80};  // layout units, up from the obstacle
  float closeEnableDelay = 0.05f;

  Ref<BoardObstacles> currentPlacer;
  Ref<BuildSlotUI> currentSlot;
  int currentCost = 0;

  static bool IsOpen();
  void Open(BoardObstacles* placer, BuildSlotUI* slot, int cost, Vec3 worldPosition);
  void CloseCurrent();
  void OnClickSell();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine CoCloseGuard();
  void Hide();

  RoutineHandle _closeGuard;
};

}  // namespace keg
