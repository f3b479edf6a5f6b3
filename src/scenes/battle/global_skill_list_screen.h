// The in-run row of the skills won for the whole army, and its detail pop-up:
//
//   GlobalSkillDetail     GlobalSkillDetailPanelUI; hidden until a slot is tapped
//     Backdrop            the whole screen, lightly dimmed; a tap closes the pop-up
//     Panel               a cream card placed below the tapped slot: icon, title, description
//   GlobalSkills          GlobalUnlockedSkillListUI; a strip under the top edge, over the backdrop
//     Slots               five slots in a row, each a framed icon that can be tapped
#pragma once

namespace keg {

class GlobalUnlockedSkillListUI;
class SceneObject;

// Builds both under `screen` (an overlay canvas), the row centred `top` layout units below its top
// edge. The panel is built awake before the row's first refresh.
GlobalUnlockedSkillListUI& BuildGlobalSkillList(SceneObject& screen, float top = 260);

}  // namespace keg
