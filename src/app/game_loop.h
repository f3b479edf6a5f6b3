// kegkeeper's run: a window on the desktop, real time, sound, and frames until the player quits.
#pragma once

#include "app/settings.h"

namespace keg {

// The process's exit code: 0 after a quit in good order; 1, with one message on standard error,
// when the game cannot start (no display, a data folder in use, a broken asset folder).
int RunGame(const LaunchOptions& options);

}  // namespace keg
