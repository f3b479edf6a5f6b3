/*
 * Drives one shared panel. Opening it stores the obstacle owner, the cell and the price, moves the
 * panel near the tapped point and starts a short guard during which the close button is off. A
 * sell click hands the stored values back to the owner, which decides: success closes the panel,
 * refusal leaves it open.
 */
#include "board/obstacles/obstacle_sell_ui.h"

#include "board/obstacles/board_obstacles.h"
#include "board/slots/build_slot_ui.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {

bool ObstacleSellUIController::IsOpen() {
  return I && I->panelRoot && I->panelRoot->object().activeSelf();
}

void ObstacleSellUIController::Awake() {
  if (I && I.get() != this) {
    World::Current().Destroy(object());
    return;
  }
  I = Ref<ObstacleSellUIController>(this);
  if (sellButton) sellButton->onClick.AddListener([this] { OnClickSell(); });
  if (closeButton) closeButton->onClick.AddListener([this] { CloseCurrent(); });
  Hide();
}

void ObstacleSellUIController::OnDestroy() {
  if (I.get() == this) I.Reset();
}

void ObstacleSellUIController::Open(BoardObstacles* placer, BuildSlotUI* slot, int cost, Vec3 worldPosition) {
  if (!placer || !slot) return;
  currentPlacer = Ref<BoardObstacles>(placer);
  currentSlot = Ref<BuildSlotUI>(slot);
  currentCost = cost;
  if (priceText) priceText->SetText(std::to_string(cost));
  if (sellButton) sellButton->SetInteractable(placer->CanSellObstacle(slot, cost));
  if (panelRoot && overlayCanvas) {
    const Camera& camera = Camera::Main() ? *Camera::Main() : Canvas::screen();
    // Layout space runs y down; the offset is up the screen.
    const Vec2 layout = camera.WorldToLayout(Vec2(worldPosition)) + Vec2(screenOffset.x, -screenOffset.y);
    if (RectTransform* parent = panelRoot->parentRect())
      panelRoot->SetAnchoredPosition(parent->LayoutToLocal(layout));
  }
  if (panelRoot) panelRoot->object().SetActive(true);
  // An older guard still waiting would wake the close button too early for this opening.
  if (_closeGuard) StopRoutine(_closeGuard);
  _closeGuard = StartRoutine(CoCloseGuard());
}

Routine ObstacleSellUIController::CoCloseGuard() {
  if (closeButton) closeButton->SetInteractable(false);
  // This wait applies even when closeEnableDelay is 0 or less.
  co_await NextFrame();
  if (closeEnableDelay > 0) co_await Seconds(closeEnableDelay);
  if (closeButton) closeButton->SetInteractable(true);
  _closeGuard.Reset();
}

void ObstacleSellUIController::OnClickSell() {
  if (!currentPlacer || !currentSlot) {
    CloseCurrent();
    return;
  }
  if (currentPlacer->TrySellObstacle(currentSlot.get(), currentCost)) {
    CloseCurrent();
    return;
  }
  // The cell and price stay stored after a refusal, so only the button state is asked for again.
  if (sellButton) sellButton->SetInteractable(currentPlacer->CanSellObstacle(currentSlot.get(), currentCost));
}

void ObstacleSellUIController::CloseCurrent() {
  currentPlacer.Reset();
  currentSlot.Reset();
  currentCost = 0;
  // Stopped along with the panel, since a waiting guard would enable the close button that Hide
  // turns off.
  if (_closeGuard) StopRoutine(_closeGuard);
  _closeGuard.Reset();
  Hide();
}

void ObstacleSellUIController::Hide() {
  if (panelRoot) panelRoot->object().SetActive(false);
  if (closeButton) closeButton->SetInteractable(false);
}

}  // namespace keg
