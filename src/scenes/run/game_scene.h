// The run scene: the field with its backdrop, the keg behind the goal line and the wave spawner's
// lanes; the 4 x 3 board; the shop strip under it; and the live run controller wired to them.
//
//   world.RegisterScene("Game", [] { BuildGameScene("Game"); });
//
// `stageList` names the stage table the spawner and the controller resolve their stage from. Opened
// on its own, the scene also places the save store and the ad managers. The tutorial's run leaves
// out the attack grades, which none of its steps teaches.
#pragma once

#include <string_view>

#include "scenes/run/run_end_screens.h"

namespace keg {

RunEndScreens BuildGameScene(std::string_view stageList, bool withAttackGrades = true);

}  // namespace keg
