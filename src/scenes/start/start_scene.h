// The lobby, "Start": the home page (stage, best stage, mode tabs, the main start button, the
// currency counter and the side buttons), the stage picker with its rewards and the in-place
// start, the unit pre-pick, the mailbox and the shared result panel; and beside them the hidden
// game view that the picker's start switches to.
//
//   world.RegisterScene("Start", [] { BuildStartScene(); });
#pragma once

namespace keg {

void BuildStartScene();

}  // namespace keg
