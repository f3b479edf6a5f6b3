// The rewarded ads as the scenes place them: the two ad managers, each on its own root object
// that outlives its scene; the lobby's reward-ad button with its count and the result panel it
// fills; and the ad log overlay of the test scenes.
//
//   PlaceAdManagers();                                  // in the first lobby scene
//   RewardAdButton& ad = BuildRewardAdButton(screen, resultPanel);
//   ToggleAdDebugOverlay();                             // the Workshop's test tools
#pragma once

#include "scenes/kit/widget.h"

namespace keg {

class AdDebugOverlay;
class RewardAdButton;
class RewardResultCanvasUI;

// Places whichever of the two managers is not alive yet.
void PlaceAdManagers();
// A round button with a TV on it, "골드 1500" under it and the views left on a badge; place it
// with Widget(button.object()).
RewardAdButton& BuildRewardAdButton(kit::Widget screen, RewardResultCanvasUI& result);
// The last lines of the ads' log in a corner, above every screen and kept across scene loads.
AdDebugOverlay& BuildAdDebugOverlay();
// Builds the overlay the first time, then hides or shows it again.
void ToggleAdDebugOverlay();

}  // namespace keg
