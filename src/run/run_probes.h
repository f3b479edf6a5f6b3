// The values scripted play reads of a run (engine/core/probes.h), published alike by both run
// controllers: "phase" by its enum name, "wave", "hp", "points", "units", "enemies" and "board".
//
//   _probes = PublishRunProbes(*this, [this] { return hp; });
//
// The board reads a cell a word: "id:level" for a unit or a healer, "?" for an occupant that is
// neither (a totem), "#" for an obstacle and "-" for an empty cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/probes.h"

namespace keg {

class RunController;
class UnitPlacer;

std::string DescribeBoard(UnitPlacer& board);

std::vector<ProbeHandle> PublishRunProbes(const RunController& run, std::function<int()> towerHp);

}  // namespace keg
