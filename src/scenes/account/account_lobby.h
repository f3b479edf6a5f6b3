// A plain lobby of the account's own pieces, opened as "Start" while the game has no lobby of
// its own: the player's avatar (the hidden reset) and name, gold and gems, the best wave, the
// ranking, the withdrawal and the first-nickname screen, over the keg's clearing.
#pragma once

#include <memory>

namespace keg {

struct AnimatorController;

void BuildAccountLobby(std::shared_ptr<const AnimatorController> unitAnimator);

}  // namespace keg
