// The shared screen pieces every scene places: the toast, the confirm popup, the goal banner, the
// player's name label, the unit card popup and the font applier. Each is built with the kit, on
// its own canvas where it must sit above the scene's screens.
//
//   BuildToast();          // every playable scene
//   BuildConfirmPopup();   // every playable scene
//   BuildGoalIntro();      // run scenes, before the run starts
//   BuildFontManager();    // in the first routed scene; it survives scene loads
#pragma once

#include <string>

namespace keg {

class ConfirmPopup;
class FloatingTextUI;
class GoalIntroCanvasUI;
class PlayerNameTextUI;
class RuntimeFontAutoManager;
class SceneObject;
class UnitSpecPopupUI;

// Canvas orders: the banner over the scene's screens, popups over the banner, the toast over
// everything the game draws (a popup's answer often floats a message), below the test services.
constexpr int kGoalIntroSortOrder = 10000;
constexpr int kPopupSortOrder = 20000;
constexpr int kToastSortOrder = 21000;

// The font library key of the game's one font.
inline constexpr const char* kGameFontKey = "game";

FloatingTextUI& BuildToast();
ConfirmPopup& BuildConfirmPopup();
GoalIntroCanvasUI& BuildGoalIntro();
UnitSpecPopupUI& BuildUnitSpecPopup();
// A label of the player's name under `parent`, in the top bar's look.
PlayerNameTextUI& BuildPlayerNameLabel(SceneObject& parent, std::string name = "PlayerName");
// Registers the game's font in the font library when it is not there yet.
RuntimeFontAutoManager& BuildFontManager();

}  // namespace keg
