// The tutorial scene: a full run on the tutorial's stage, built as the game's run is, with the
// services of a first routed scene and the tutorial's screen over it.
//
//   world.RegisterScene("Tutorial", [] { BuildTutorialScene(); });
#pragma once

namespace keg {

void BuildTutorialScene();
// The lobby's tutorial: it only continues a hand-over from the tutorial scene.
void BuildLobbyTutorial();

}  // namespace keg
