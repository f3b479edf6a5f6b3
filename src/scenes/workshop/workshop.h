// The Workshop: every widget and effect of the engine on one screen, in working order, for the
// people who make the game (never reached from a player's screen). An animated viking with sparks
// and a trail, outlined Korean text with colour tags, a scrolling grid of cards, a card to drag
// onto a slot, a check box, a slider, a text field, buttons in every state, a modal, and sound.
#pragma once

#include <memory>

namespace keg {

struct AnimatorController;

// Builds the scene's objects; register it as a scene:
//   world.RegisterScene("Workshop", [&] { BuildWorkshop(assets.FindController("unit")); });
void BuildWorkshop(std::shared_ptr<const AnimatorController> unitController);

}  // namespace keg
