// The account's pieces as the routed scenes place them: the save store and the ranking service,
// the first-nickname popup, the ranking panel, the withdrawal button and the hidden reset.
//
//   BuildAccountServices();                        // "Tutorial" and "Start", before their screens
//   BuildNicknamePopup(toast);                     // "Start"
//   BuildRankingPanel(&rankingButton);             // "Start"
//   BuildWithdrawButton(settingsColumn);           // "Start", with a confirm popup in the scene
//   BuildHiddenReset(avatar.object());             // "Start": five quick taps on the avatar
//
// The popup and the panel sit on canvases of their own, above the scene's screens and below the
// confirm popup and the toast.
#pragma once

namespace keg {

class AccountWithdrawalManager;
class Button;
class FirstLoginPlayerNameSetupUI;
class FloatingTextUI;
class RankingPanelUI;
class SceneObject;

// Each on its own root, surviving scene loads; a later scene's copies remove themselves, so the
// scene that comes first after the sign-in makes the ones that last.
void BuildAccountServices();

// `toast` floats the reason a typed name is refused.
FirstLoginPlayerNameSetupUI& BuildNicknamePopup(FloatingTextUI* toast);

// The panel opens from `openButton`, which the scene places. It shows the backend's rows only:
// when there are none, or they cannot be loaded, it says so.
RankingPanelUI& BuildRankingPanel(Button* openButton);

// A button under `parent` that asks, then withdraws.
AccountWithdrawalManager& BuildWithdrawButton(SceneObject& parent);

// Makes `control` (a picture that takes taps) the hidden reset: it looks the same when tapped, and
// it asks the store that outlives the scenes, not the copy a scene made and lost.
void BuildHiddenReset(SceneObject& control);

}  // namespace keg
