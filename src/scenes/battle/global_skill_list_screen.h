// The in-run row of the skills won for the whole army, and its detail pop-up:
//
//   GlobalSkillDetail     GlobalSkillDetailPanelUI; hidden until a slot is tapped
//     Backdrop            the whole screen, lightly dimmed; a tap closes the pop-up
//     Panel               a cream card placed right of the tapped slot: icon, title, description
//   GlobalSkills          GlobalUnlockedSkillListUI; a column down the left edge, over the backdrop
//     Slots               five slots, one below the other, each a framed icon with its name below
#pragma once

namespace keg {

class GlobalUnlockedSkillListUI;
class SceneObject;

// Builds both under `screen` (an overlay canvas), the column's top `top` layout units below the
// screen's top edge. The panel is built awake before the column's first refresh.
GlobalUnlockedSkillListUI& BuildGlobalSkillList(SceneObject& screen, float top = 440);

}  // namespace keg
