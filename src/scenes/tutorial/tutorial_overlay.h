// The tutorial's screen and its controller, shared by the scenes that run tutorial steps: a tap
// overlay, the holes that let one control through, the dialogue box (also a tap area), the
// pointing finger and, where the scene has one, the skip button. The steps come from
// data/tutorial.json under the scene's name, resolved against the scene built so far, so build
// this last.
//
//   TutorialController& tutorial = BuildTutorialOverlay({.script = "Tutorial", .skip = true});
//
// The overlay's canvas sits above the scene's own screens and below the panels that must stay
// usable over it: the run's pause, revive and result screens, the lobby's reward results, the
// nickname screen and the toast with its refusal message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace keg {

class TutorialController;

struct TutorialOverlayOptions {
  std::string_view script;      // the scene's name in data/tutorial.json
  bool skip = false;            // a skip button, for the tutorial scene only
  int sortOrder = 900;          // below the run's end screens
  float dialogueFromTop = 340;  // the dialogue's centre
  Vec2 dialogueSize{1000, 230};
  // Placed on the 9:16 drawing from the top, but kept at its distance from the bottom edge on a
  // taller screen, beside the controls that stand on the bottom (the lobby's start button).
  bool dialogueKeepsToBottom = false;
  Vec2 boardHintAt{540, 865};  // "BoardHint", where the finger shows a board cell
  // Objects named by the steps as hole targets: a full-screen overlay is made for each, named
  // "Hole" + the target's own name, that lets touches through only over that target.
  std::vector<std::string> holeTargets;
};

// The controller is built enabled; a scene that only continues a hand-over disables it.
// Nullptr when the script cannot be read or names what the scene lacks (logged).
TutorialController* BuildTutorialOverlay(const TutorialOverlayOptions& options);

}  // namespace keg
