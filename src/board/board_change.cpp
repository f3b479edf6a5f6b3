/*
 * Runs the listed steps one after another, so the order of the caller's list is the order of the
 * effects. A step named twice runs twice, and an empty list does nothing.
 */
#include "board/board_change.h"

#include "battle/run_controllers.h"
#include "board/slots/unit_placer.h"

namespace keg {

void BoardChange::Run(std::initializer_list<Step> steps) {
  for (Step step : steps) {
    switch (step) {
      // The run controllers are told before BoardStateChanged is emitted.
      case Notify:
        RunControllers::NotifyBoardChanged();
        UnitPlacer::BoardStateChanged.Emit();
        break;
      case Auras:
        BoardChangeSteps::rebuildTeamAuras.Emit();
        break;
      case Synergies:
        BoardChangeSteps::recalculateSynergies.Emit();
        break;
      case Panel:
        BoardChangeSteps::refreshUnitPanel.Emit();
        break;
      case Placed:
        RunControllers::OnUnitPlaced();
        break;
    }
  }
}

void BoardChange::Signal(std::string_view key, SceneObject* unit) {
  BoardChangeSteps::tutorialSignal.Emit(key, unit);
}

}  // namespace keg
