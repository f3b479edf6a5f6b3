// UnitAdvance: the walk a unit makes from its slot at the start of a wave's combat, and its one
// arrival report to the run controller's engage gate.
//
// With the advance on, the unit steps back behind its slot (1.6 up by default), fans out sideways
// by its place in the line, and walks forward (3.2) to an end point kept inside the combat band,
// so that a unit on a low row or an edge column still arrives. Without it the unit jumps to its
// combat start at once. Either way it reports once, from an advance tick, never from the frame
// the phase changed: the gate may still be open from the shop then, and a report it ignores would
// hang the wave. Skill clones never report.
#pragma once

#include "engine/core/math.h"

namespace keg {

class Unit;

class UnitAdvance {
 public:
  enum class State { None = 0, Forward = 1, Done = 2 };

  explicit UnitAdvance(Unit& unit) : _unit(unit) {}

  // On the phase change into Combat.
  void Begin();
  // Every frame of Combat before the gate opens.
  void Tick();
  // Back home: no advance, no report this combat yet.
  void Reset();
  // Skill clones: nothing to walk, nothing to report.
  void MarkDoneAndReported();

  State state() const { return _state; }
  Vec3 finalPos() const { return _finalPos; }
  bool reportedArrivedThisWave() const { return _reportedArrivedThisWave; }

 private:
  void MoveToCombatStart();
  void ReportArrivedOnce();
  float SpreadX() const;

  Unit& _unit;
  State _state = State::None;
  Vec3 _finalPos{0, 0, 0};
  bool _reportedArrivedThisWave = false;
};

}  // namespace keg
