// What the app sets up for the purchases before its first scene: the limited offer starts
// unqueued, and the run reaches it through its hooks.
#pragma once

namespace keg {

void InstallStoreHooks();

}  // namespace keg
