// The run view's pieces around the board and the shop strip: the sacrifice altar with its modal,
// the next-wave buff buttons, the speed switch, the tower's HP at the keg, and the board's type
// scores.
#pragma once

namespace keg {

class SceneObject;
class SlotMachineFlow;

void BuildRunExtras(SceneObject& screen, SlotMachineFlow& flow);

}  // namespace keg
