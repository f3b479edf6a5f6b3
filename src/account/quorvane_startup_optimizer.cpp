/*
 * Lowers the frame rate in Awake and leaves the rest to one routine; with enableFastStartup off
 * neither happens, so this component then starts no login.
 */
#include "account/quorvane_startup_optimizer.h"

#include "account/zuvo_login_manager.h"
#include "engine/scene/world.h"

namespace keg {

void QuorvaneStartupOptimizer::Awake() {
  if (!enableFastStartup) return;
  World::Current().targetFrameRate = startupTargetFps;
  StartRoutine(CoStartup());
}

Routine QuorvaneStartupOptimizer::CoStartup() {
  co_await NextFrame();
  if (loginDelaySeconds > 0) co_await RealSeconds(loginDelaySeconds);
  if (triggerLoginAfterFirstFrame && zuvoLogin) (void)zuvoLogin->LoginAsync();
  World::Current().targetFrameRate = afterTargetFps;
}

}  // namespace keg
