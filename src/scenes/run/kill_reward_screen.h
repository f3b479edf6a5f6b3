// The kill reward choice over the run, and its bar of kills on the run's screen:
//
//   KillRewardScreen    a canvas of its own above the field's numbers and the banners
//   KillRewardPanel     KillRewardPanelUI, always active; its root is shown for a choice
//     Root              the whole screen dimmed, so nothing behind takes a press
//       Window          the heading and three cards side by side, popped as a whole
//         Card0..2      a cream card: icon, title, level line, description; a press picks it
//   KillRewardBar       KillRewardProgressBarUI under the top bar: a read-only slider and "3/10"
//   KillRewardSystem    the choice itself, wired to the panel, the catalogue's reward skills and
//                       the run controller
#pragma once

#include <memory>

namespace keg {

class KillRewardSystem;
class SceneObject;
class SkillDatabase;
class SlotMachineFlow;

// `screen` is the run's overlay canvas, which takes the bar.
KillRewardSystem& BuildKillRewardScreen(SceneObject& screen, SlotMachineFlow& flow,
                                        const std::shared_ptr<const SkillDatabase>& skills);

// The choice alone, with no bar and wired to no controller: for the card shop's run.
KillRewardSystem& BuildKillRewardChoice(const std::shared_ptr<const SkillDatabase>& skills);

}  // namespace keg
