// The screens around the end of a run, on a canvas of their own above the board and the shop: the
// revive offer, the result with its reward cards, the stage-clear popup over it, and the pause
// panel with the pause button that opens it. All start hidden; the run controller shows them.
#pragma once

#include "engine/scene/object.h"
#include "scenes/kit/widget.h"

namespace keg {

class Button;
class PausePanelUI;
class SlotMachineFlow;

struct RunEndScreens {
  Ref<PausePanelUI> pause;
  // The pause panel's way out: it ends the run as failed until a scene that holds a lobby beside
  // the run gives it another listener.
  Ref<Button> pauseExit;
};

// `hud` is the run screen whose top right corner takes the pause button.
RunEndScreens BuildRunEndScreens(kit::Widget hud, SlotMachineFlow& flow);

}  // namespace keg
