// EngageGate: holds a wave's fighting back until its enemies have landed and every registered unit
// has reached its post. It has no time-out: what cannot report must not be registered.
//
//   gate.Begin();                 // the wave starts: closed, nobody ready
//   gate.RegisterUnits(count);    // 0 marks the units ready at once
//   gate.NotifyEnemiesReady();    // from the spawner
//   gate.NotifyOneUnitArrived();  // from each unit; opens once both sides are ready
#pragma once

namespace keg {

class EngageGate {
 public:
  bool engaged() const { return _engaged; }
  bool enemiesReady() const { return _enemiesReady; }
  bool unitsReady() const { return _unitsReady; }
  int unitsNeed() const { return _unitsNeed; }
  int unitsArrived() const { return _unitsArrived; }

  // Open with both sides ready: run start, reset and every shop entry.
  void Open();
  // Closed with nobody ready and nothing counted.
  void Begin();
  void RegisterUnits(int count);
  void NotifyEnemiesReady();
  void NotifyOneUnitArrived();
  void SetEngaged(bool on) { _engaged = on; }
  // The field was emptied: nothing is left to land, and nothing opens by it.
  void MarkEnemiesReady() { _enemiesReady = true; }
  // A restart in place also forgets the count.
  void ResetCounts() { _unitsNeed = _unitsArrived = 0; }

 private:
  void OpenIfBothReady();

  bool _engaged = true;
  bool _enemiesReady = true;
  bool _unitsReady = true;
  int _unitsNeed = 0;
  int _unitsArrived = 0;
};

}  // namespace keg
