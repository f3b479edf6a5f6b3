// What the shop panel writes, as plain functions of the run's values.
#pragma once

#include <string>
#include <string_view>

#include "battle/run_controllers.h"

namespace keg::shop {

// The wave the panel speaks of: the coming one in the shop, the last one fought after the end.
int ShownWave(GamePhase phase, int wave);
// "3<color=#DEB377>/10</color>"; a maximum below 1 shows as 1.
std::string WaveReadout(int shownWave, int maxWave);
// Enemies down out of the planned total: "7/12". No plan yet counts as one enemy.
std::string EnemyCountReadout(int planned, int alive);
// "ATK +50%" from "ATK +{0}%" and 0.5, the percentage rounded half to even.
std::string BuffLabel(std::string_view format, float amount);
// Buys left of the run's limit: "2/3".
std::string BuffCountReadout(int boughtCount, int limit);
// "Lv1 : 85.0%": the fraction clamped to [0, 1], with 0, 1, 2 or (anything else) 3 decimals.
std::string ChanceLine(std::string_view label, float fraction, int decimals);
// Without a spawner to ask, every fifth wave is special; wave 0 and below never are.
bool IsSpecialWaveWithoutSpawner(int examinedWave);

}  // namespace keg::shop
