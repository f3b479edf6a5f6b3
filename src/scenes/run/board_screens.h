// The board's screens in the run, built in one call over the board the scene made: drag and drop
// with the merge glow, merge effects and the board count; the unit panel with its stats, range
// circle and floating sell button; the obstacle sell panel; the synergy icon row and its details,
// the type-synergy modal behind its HUD button; the link icons and their tooltip; the fusion badge
// on the merge button and the fusion panel. The run controller's late step recalculates the link
// effects and re-homes the obstacle pictures.
//
//   BuildBoardScreens({.data = &*data, .board = &board, .flow = &flow});
#pragma once

#include <vector>

#include "engine/scene/object.h"

namespace keg {

class RectTransform;
class SlotMachineFlow;
class UnitPlacer;
struct BattleData;

struct BoardScreensSettings {
  const BattleData* data = nullptr;
  UnitPlacer* board = nullptr;
  SlotMachineFlow* flow = nullptr;
  // Readouts of the run's screen that the unit panel's floating sell button must leave in view.
  std::vector<Ref<RectTransform>> sellKeepsClearOf;
  // Order of the board's own screen among the run's canvases: above the shop strip.
  int screenOrder = 3;
};

// False, with the reason logged, when the board's data cannot be read; the board then plays
// without its screens.
bool BuildBoardScreens(const BoardScreensSettings& settings);

}  // namespace keg
