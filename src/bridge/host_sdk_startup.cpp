#include "bridge/host_sdk_startup.h"

#include "bridge/qrv_performance_logger.h"
#include "bridge/qrv_version.h"
#include "bridge/qrv_visibility_helper.h"

namespace keg::bridge {

// Called from the app, not run by static initialisers: those of an unreferenced object file in a
// static library would never be linked in.
void StartHostSdk(World& world) {
  QRVPerformanceLogger::Initialize(world);
  QRVVisibilityHelper::Initialize();
  QRVVersion::Initialize();
}

}  // namespace keg::bridge
