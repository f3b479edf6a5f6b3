// The values scripted play reads of a run (engine/core/probes.h), published alike by both run
// controllers: "phase" by its enum name, "wave", "hp", "points", "units", "enemies", "board" and
// the battle readings below.
//
//   _probes = PublishRunProbes(*this, [this] { return hp; });
//
// The board reads a cell a word: "id:level" for a unit or a healer, "?" for an occupant that is
// neither (a totem), "#" for an obstacle and "-" for an empty cell.
//
// Of the units on the cells: "lowestHp", the HP share (0..1) of the most hurt, fallen ones at 0
// (null on an empty board); "fallen", how many are down; "regained", the HP heals and
// regeneration have given them back in this wave. Of the enemies: "slowed", how many are slowed now;
// "chasingTank", "chasingMelee", "chasingRanged" and "chasingSupport", how many of the living are
// after a unit of that role.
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
