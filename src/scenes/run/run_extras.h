// The run view's pieces around the board and the shop: the sacrifice altar with its modal, the
// speed switch, the tower's HP at the keg, the board's type scores, the toast and the goal banner
// that every run start slams in; the army's and the enemies' HP in a fight.
#pragma once

namespace keg {

class SceneObject;
class SlotMachineFlow;

void BuildRunExtras(SceneObject& screen, SlotMachineFlow& flow);

// The summed HP of the army (units under `allies`) and of the enemies, a bar each by the keg.
SceneObject& BuildBattleHpSummary(SceneObject& screen, SceneObject& allies, SceneObject& enemies);

}  // namespace keg
