// The run view's pieces around the board and the shop: the sacrifice altar with its modal, the
// speed switch, the tower's HP at the keg, the board's type scores, the toast and the goal banner
// that every run start slams in; the army's and the enemies' HP in a fight.
#pragma once

#include "engine/scene/object.h"

namespace keg {

class RectTransform;
class SceneObject;
class SlotMachineFlow;

void BuildRunExtras(SceneObject& screen, SlotMachineFlow& flow);

// The summed HP of the army (units under `allies`) and of the enemies, a bar each by the keg.
SceneObject& BuildBattleHpSummary(SceneObject& screen, SceneObject& allies, SceneObject& enemies);

// A shield hung from a carved beam at each edge of the field above the board. The run's
// controller slides both out sideways for a fight, `slideOut` far (off the screen), and back in
// for the shop.
struct SideBacks {
  Ref<RectTransform> left, right;
  float slideOut = 0;
};
SideBacks BuildSideBacks(SceneObject& screen);

}  // namespace keg
