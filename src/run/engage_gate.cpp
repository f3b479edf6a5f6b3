/*
 * Opens combat once both readiness flags are set, whichever side reports last.
 */
#include "run/engage_gate.h"

#include <algorithm>

namespace keg {

void EngageGate::Open() {
  _engaged = _enemiesReady = _unitsReady = true;
}

void EngageGate::Begin() {
  _enemiesReady = _unitsReady = false;
  _unitsNeed = _unitsArrived = 0;
  _engaged = false;
}

void EngageGate::RegisterUnits(int count) {
  _unitsArrived = 0;
  _unitsNeed = std::max(count, 0);
  // A positive count leaves _unitsReady as it was, so Begin has to clear it first or the arrivals
  // are ignored.
  if (count > 0) return;
  _unitsReady = true;
  OpenIfBothReady();
}

void EngageGate::NotifyEnemiesReady() {
  _enemiesReady = true;
  OpenIfBothReady();
}

void EngageGate::NotifyOneUnitArrived() {
  if (_unitsReady) return;
  const int raised = _unitsArrived + 1;
  _unitsArrived = std::min(raised, _unitsNeed);
  // With 3 registered, raised runs 1, 2, 3 and the third arrival falls through to mark the units
  // ready.
  if (raised < _unitsNeed) return;
  _unitsReady = true;
  OpenIfBothReady();
}

void EngageGate::OpenIfBothReady() {
  if (!_engaged && _enemiesReady && _unitsReady) _engaged = true;
}

}  // namespace keg
