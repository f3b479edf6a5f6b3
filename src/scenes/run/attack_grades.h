// The run's attack grades: the "강화" side button, shown in the shop only, and the panel it opens,
// a row a rarity with its level, what the next level gives and the price to buy it. The grades'
// levels (UpgradePo) are read by every unit's stats; a purchase the points cannot pay gets the
// shop's short-points word.
//
//   BuildAttackGrades(flow);
#pragma once

namespace keg {

class SlotMachineFlow;

void BuildAttackGrades(SlotMachineFlow& flow);

}  // namespace keg
