// Fills the account code's hooks with the lobby's answers: spent gold counts for the daily
// quests, pending rewards go to the active scene's result panel, and the account reset clears what
// the lobby keeps on the device (the attendance page's day, the mail, the used coupons). Run once
// before the first scene.
#pragma once

namespace keg {

void InstallLobbyHooks();

}  // namespace keg
