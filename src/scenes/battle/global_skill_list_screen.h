// The in-run row of the skills won for the whole army, and its detail pop-up:
//
//   GlobalSkillDetail     GlobalSkillDetailPanelUI; hidden until a slot is tapped
//     Backdrop            the whole screen, lightly dimmed; a tap closes the pop-up
//     Panel               a cream card placed beside the tapped slot: icon, title, description
//   GlobalSkills          GlobalUnlockedSkillListUI; a column down the left edge, over the backdrop
//     Slots               five slots, each a framed icon that can be tapped
#pragma once

#include "engine/core/math.h"

namespace keg {

class GlobalUnlockedSkillListUI;
class SceneObject;

// Builds both under `screen` (an overlay canvas), the column centred at `centre` in layout units
// from the top left, by default beside the board. The panel is built awake before the row's first
// refresh.
GlobalUnlockedSkillListUI& BuildGlobalSkillList(SceneObject& screen, Vec2 centre = {64, 864});

}  // namespace keg
