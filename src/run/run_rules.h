// The run's small rules as plain functions on values: point gains, the damage multiplier's two
// sources, and which board cells are free or may take an obstacle.
#pragma once

#include <span>
#include <vector>

namespace keg {

class Random;

// A gain of run points under the point-gain multiplier, rounded half to even; 0 for an amount of
// 0 or less and for a result that is negative or out of range.
int PointGain(int amount, float multiplier);

// The unit damage multiplier is the kill-reward source times the board source; a source that is
// not a number, or is 0 or less, counts as 1.
struct DamageMultipliers {
  float killReward = 1;
  float board = 1;

  float Global();
  void AddKillReward(float add);
  void SetBoard(float mult);
  void Reset() { killReward = board = 1; }
};

struct CellState {
  bool exists = true;
  bool blocked = false;
  bool occupied = false;
};

// Existing, unblocked, unoccupied cells, in board order.
std::vector<int> EmptyCellIndices(std::span<const CellState> cells);
// Up to `count` cells without a unit, drawn by an in-place shuffle of the candidates.
std::vector<int> PickObstacleCells(std::span<const CellState> cells, int count, Random& rng);

}  // namespace keg
