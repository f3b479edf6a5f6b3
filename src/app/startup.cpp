/*
 * Calls the host SDK, profiler, lobby and store start hooks one after another, in this fixed
 * order.
 */
#include "app/startup.h"

#include "account/startup_profiler.h"
#include "bridge/host_sdk_startup.h"
#include "meta/lobby_hooks.h"
#include "store/store_hooks.h"

namespace keg {

void RunStartupHooks(World& world) {
  bridge::StartHostSdk(world);
  StartupProfiler::OnBeforeSceneLoad(world);
  InstallLobbyHooks();
  InstallStoreHooks();
}

}  // namespace keg
