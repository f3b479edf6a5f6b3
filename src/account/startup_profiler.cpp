/*
 * Logs timing and memory lines while the app starts and its scenes load. The static hook records
 * the base time and creates one persistent object, whose Awake subscribes to the world's scene
 * signals. Each scene load then resets the scene timer and restarts a timed series of follow-up
 * lines, and all the lines get their text from BuildLog. Times come from the unscaled clock, so
 * changes to the game's time scale do not distort them.
 */
#include "account/startup_profiler.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/memory_stats.h"

namespace keg {
namespace {

constexpr std::string_view kObjectName = "[StartupProfiler]";
constexpr double kBytesPerMegabyte = 1048576.0;

double RealNow() {
  return World::Current().clock().unscaledTime;
}

}  // namespace

void StartupProfiler::OnBeforeSceneLoad(World& world) {
  // Set before the instance check, so a repeated call moves the base time but makes no second
  // object.
  appStartTime = static_cast<float>(world.clock().unscaledTime);
  LogInfo(Format("[Startup] BeforeSceneLoad appStart={0:F3}s", appStartTime));
  if (initialized()) return;
  SceneObject* object = SceneObject::Create(std::string(kObjectName));
  world.DontDestroyOnLoad(*object);
  s_instance = Ref<StartupProfiler>(&object->AddComponent<StartupProfiler>());
}

void StartupProfiler::Awake() {
  World& world = World::Current();
  world.sceneLoaded.Connect(*this, &StartupProfiler::OnSceneLoaded);
  world.activeSceneChanged.Connect(*this, &StartupProfiler::OnActiveSceneChanged);
  LogInfo(BuildLog("Awake", world.activeScene().name()));
}

void StartupProfiler::Start() {
  LogInfo(BuildLog("Start", World::Current().activeScene().name()));
}

void StartupProfiler::OnSceneLoaded(const Scene& scene, LoadMode mode) {
  // Taken before the line is built, so the SceneLoaded line itself shows a scene time of about
  // zero.
  sceneStartTime = static_cast<float>(RealNow());
  LogInfo(BuildLog(Format("SceneLoaded mode={0}", LoadModeName(mode)), scene.name()));
  // A scene that loads within five seconds of the last one ends the older series, so lines for two
  // scenes never interleave.
  if (_warmUp) StopRoutine(_warmUp);
  _warmUp = StartRoutine(CoWarmUp(scene.name()));
}

void StartupProfiler::OnActiveSceneChanged(const Scene& previous, const Scene& next) {
  LogInfo(BuildLog("ActiveSceneChanged " + previous.name() + "->" + next.name(), next.name()));
}

// Takes the name by value because the routine runs on after the signal's scene reference is gone.
// The waits add up: 1, then 1 + 2 = 3, then 3 + 2 = 5 seconds.
Routine StartupProfiler::CoWarmUp(std::string sceneName) {
  co_await NextFrame();
  LogInfo(BuildLog("After 1 frame", sceneName));
  co_await RealSeconds(1);
  LogInfo(BuildLog("After 1s", sceneName));
  co_await RealSeconds(2);
  LogInfo(BuildLog("After 3s", sceneName));
  co_await RealSeconds(2);
  LogInfo(BuildLog("After 5s", sceneName));
}

std::string StartupProfiler::BuildLog(std::string_view label, std::string_view sceneName) const {
  const World& world = World::Current();
  const float now = static_cast<float>(world.clock().unscaledTime);
  // Stays 0 until a scene load has been recorded, for example in a line written from Awake before
  // that.
  const float sinceScene = sceneStartTime > 0 ? now - sceneStartTime : 0;
  std::string line = "[Startup] " + std::string(label);
  line += " scene=" + (sceneName.empty() ? std::string("(none)") : std::string(sceneName));
  line += " " + Format("app={0:F3}s ", now - appStartTime);
  line += Format("scene={0:F3}s ", sinceScene);
  line += Format("frame={0} ", world.clock().frameCount);
  line += "alloc=" + FormatBytes(AllocatedMemoryBytes()) + " reserved=" + FormatBytes(ReservedMemoryBytes());
  return line;
}

// Divides by 1048576, so 43200000 bytes gives "41.2MB". A positive size too small to show gives
// "0.0MB", unlike the "0MB" for zero or less.
std::string StartupProfiler::FormatBytes(int64_t bytes) {
  if (bytes <= 0) return "0MB";
  return Format("{0:F1}MB", static_cast<float>(bytes / kBytesPerMegabyte));
}

}  // namespace keg
