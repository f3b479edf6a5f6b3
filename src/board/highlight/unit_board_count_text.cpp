/*
 * Writes the occupied and usable cell counts of the board into a label. The counts are rebuilt on
 * enabling and whenever the board reports a change, while visibility is tested again in every
 * update, so a phase change shows without a board event.
 */
#include "board/highlight/unit_board_count_text.h"

#include "battle/run_controllers.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

// Without any run controller the label shows.
bool ShopOrNoRun() {
  // A slot machine run decides alone when there is one; the card shop run is asked only in its
  // absence.
  if (RunController* live = RunControllers::SlotMachine()) return live->phase == GamePhase::Shop;
  if (RunController* older = RunControllers::CardShop()) return older->phase == GamePhase::Shop;
  return true;
}

}  // namespace

void UnitBoardCountTextUI::Awake() {
  if (!unitPlacer) unitPlacer = UnitPlacer::I;
  if (!tmpText) tmpText = Ref<Label>(GetComponent<Label>());
}

void UnitBoardCountTextUI::OnEnable() {
  UnitPlacer::BoardStateChanged.Connect(*this, &UnitBoardCountTextUI::Refresh);
  Refresh();
}

void UnitBoardCountTextUI::OnDisable() {
  UnitPlacer::BoardStateChanged.Disconnect(*this, &UnitBoardCountTextUI::Refresh);
}

UnitPlacer* UnitBoardCountTextUI::Board() {
  // Looked up again on each refresh, as the board may not have existed at Awake.
  if (!unitPlacer) unitPlacer = UnitPlacer::I;
  return unitPlacer.get();
}

void UnitBoardCountTextUI::Refresh() {
  int occupied = 0, counted = 0;
  if (UnitPlacer* board = Board()) {
    for (const Ref<BuildSlotUI>& slot : board->slots) {
      BuildSlotUI* cell = slot.get();
      // Skipped cells enter neither number: 12 cells with 2 blocked and 3 units elsewhere read
      // 3/10.
      if (!cell || (excludeBlockedSlotsFromTotal && cell->isBlocked)) continue;
      ++counted;
      if (cell->IsOccupied()) ++occupied;
    }
  }
  if (Label* label = tmpText.get()) label->SetText(Format(textFormat, occupied, counted));
  ApplyVisibility();
}

void UnitBoardCountTextUI::ApplyVisibility() {
  const bool show = !showOnlyInShopPhase || ShopOrNoRun();
  // Only the label is switched, not its object, so this component keeps updating and can show it
  // again.
  if (Label* label = tmpText.get(); label && label->enabled() != show) label->SetEnabled(show);
}

}  // namespace keg
