// The two ways out of a finished run, shared by both run controllers: play again (the restart
// counter goes up and is stored at once, "game_restart" is recorded, the scene reloads) and back to
// the lobby. Both set the time scale back to 1 first.
#pragma once

namespace keg {

// Returns the new restart count.
int RestartActiveScene(int replayCount);
void LoadLobbyScene();

}  // namespace keg
