// The run view's pieces around the board and the shop: the sacrifice altar with its modal, the
// speed switch, the tower's HP at the keg, the board's type scores, the toast and the goal banner
// that every run start slams in.
#pragma once

namespace keg {

class SceneObject;
class SlotMachineFlow;

void BuildRunExtras(SceneObject& screen, SlotMachineFlow& flow);

}  // namespace keg
