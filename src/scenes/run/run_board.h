// The run's 4 x 3 board over the field: a cell picture per slot, each a drop target and a button
// that lands a click placement, with its obstacle rock; the board manager over them.
//
//   UnitPlacer& board = BuildRunBoard(screen, *unitContainer);
#pragma once

#include "scenes/kit/widget.h"

namespace keg {

class SceneObject;
class UnitPlacer;

// Spawned units go under `unitContainer`.
UnitPlacer& BuildRunBoard(kit::Widget screen, SceneObject& unitContainer);

// The centre of cell `index` (row by row from the top left), in layout units.
Vec2 RunBoardCellCentre(int index);

}  // namespace keg
