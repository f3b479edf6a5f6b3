#include "app/startup.h"

#include "account/startup_profiler.h"
#include "bridge/host_sdk_startup.h"

namespace keg {

void RunStartupHooks(World& world) {
  bridge::StartHostSdk(world);
  StartupProfiler::OnBeforeSceneLoad(world);
}

}  // namespace keg
