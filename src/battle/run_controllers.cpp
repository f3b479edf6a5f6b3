/*
 * Routes calls from battle and board to whichever controllers have published themselves, through
 * one static slot per kind. With no controller published, notices and reports do nothing, and
 * questions get an empty or false answer.
 */
#include "battle/run_controllers.h"

namespace keg {

// A second controller of the same kind takes over the slot from the first.
void RunController::Publish() {
  RunControllers::Slot(_kind) = Ref<RunController>(this);
}

// The kind's number is the array index, so a new Kind needs a larger array as well.
Ref<RunController>& RunControllers::Slot(RunController::Kind kind) {
  static Ref<RunController> slots[2];
  return slots[static_cast<int>(kind)];
}

RunController* RunControllers::Get(RunController::Kind kind) {
  return Slot(kind).get();
}

RunController* RunControllers::Live() {
  if (RunController* live = SlotMachine()) return live;
  return CardShop();
}

// The list is built anew for each call, so a slot that changes during a notice does not disturb
// the loop running over it.
std::vector<RunController*> RunControllers::Present() {
  std::vector<RunController*> present;
  if (RunController* live = SlotMachine()) present.push_back(live);
  if (RunController* older = CardShop()) present.push_back(older);
  return present;
}

void RunControllers::NotifyBoardChanged() {
  for (RunController* controller : Present()) controller->NotifyBoardChanged();
}

void RunControllers::OnUnitPlaced() {
  for (RunController* controller : Present()) controller->OnUnitPlaced();
}

void RunControllers::ApplyRunBonusesTo(SceneObject* unitObject) {
  for (RunController* controller : Present()) controller->ApplyRunBonusesTo(unitObject);
}

// An empty result means no controller is present, which callers can tell apart from
// GamePhase::Shop, the phase a controller starts in.
std::optional<GamePhase> RunControllers::Phase() {
  if (RunController* live = Live()) return live->phase;
  return std::nullopt;
}

void RunControllers::OnEnemyKilled() {
  if (RunController* live = Live()) live->OnEnemyKilled();
}

void RunControllers::OnWaveCleared() {
  if (RunController* live = Live()) live->OnWaveCleared();
}

void RunControllers::TakeDamage(int dmg) {
  if (RunController* live = Live()) live->TakeDamage(dmg);
}

void RunControllers::AddPoints(int amount) {
  if (RunController* live = Live()) live->AddPoints(amount);
}

bool RunControllers::TrySpend(int cost) {
  RunController* live = Live();
  return live && live->TrySpend(cost);
}

}  // namespace keg
