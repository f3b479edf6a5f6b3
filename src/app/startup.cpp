#include "app/startup.h"

#include "bridge/host_sdk_startup.h"

namespace keg {

void RunStartupHooks(World& world) {
  bridge::StartHostSdk(world);
}

}  // namespace keg
