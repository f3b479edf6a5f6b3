/*
 * Leaves a run by loading a scene, after storing and recording a restart where those services
 * exist. The new count is returned even when there is no storage to keep it.
 */
#include "run/run_exits.h"

#include "engine/scene/world.h"
#include "platform/analytics.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

constexpr const char* kReplayKey = "REPLAY_COUNT";
constexpr const char* kLobbyScene = "Start";

}  // namespace

int RestartActiveScene(int replayCount) {
  replayCount += 1;
  if (DeviceStorage* storage = Platform().storage) {
    storage->SetInt(kReplayKey, replayCount);
    storage->Save();
  }
  if (Analytics* analytics = Platform().analytics) analytics->RecordEvent("game_restart");
  World& world = World::Current();
  world.SetTimeScale(1);
  // Loading by the active scene's name restarts whichever scene the run was in.
  world.LoadScene(world.activeScene().name());
  return replayCount;
}

void LoadLobbyScene() {
  World::Current().SetTimeScale(1);
  World::Current().LoadScene(kLobbyScene);
}

}  // namespace keg
