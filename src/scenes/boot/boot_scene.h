// The boot scene, the first the game opens: the title, the keg and two of its keepers over the
// forest while the device signs in, and the retry panel when it cannot. It holds the start-up
// optimizer, the login manager (wired to the retry panel) and the login flag manager, each on a
// root of its own; the login routes on to the tutorial or the lobby.
#pragma once

#include <memory>

namespace keg {

struct AnimatorController;

inline constexpr const char* kBootSceneName = "Boot";

// `unitAnimator` moves the two keepers; without it they stand still.
void BuildBoot(const std::shared_ptr<const AnimatorController>& unitAnimator);
// The forest behind the title and the keg in its clearing with its two keepers, in the world.
void BuildForestClearing(const std::shared_ptr<const AnimatorController>& unitAnimator);

}  // namespace keg
