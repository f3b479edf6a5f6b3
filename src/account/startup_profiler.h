// StartupProfiler: start-up diagnostics. Its hook runs once before the first scene loads and
// makes a hidden object that lives as long as the app; from then on one log line per scene event
// gives real time since start, time since the scene loaded, the frame and the heap, and every
// scene load is followed by a short series of warm-up lines. It changes nothing in the game.
//
//   [Startup] SceneLoaded mode=Single scene=Boot app=0.412s scene=0.000s frame=3 alloc=41.2MB reserved=64.0MB
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace keg {

class Scene;
class World;
enum class LoadMode;

class StartupProfiler : public Component {
 public:
  static inline float appStartTime = 0;  // real seconds since start when the hook ran
  float sceneStartTime = 0;              // real seconds since start at the last scene load

  // The hook, run by the app before its first scene loads.
  static void OnBeforeSceneLoad(World& world);
  static bool initialized() { return static_cast<bool>(s_instance); }

  std::string BuildLog(std::string_view label, std::string_view sceneName) const;
  // "0MB" for nothing, else megabytes with one decimal.
  static std::string FormatBytes(int64_t bytes);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnSceneLoaded(const Scene& scene, LoadMode mode);
  void OnActiveSceneChanged(const Scene& previous, const Scene& next);
  Routine CoWarmUp(std::string sceneName);

  static inline Ref<StartupProfiler> s_instance;
  RoutineHandle _warmUp;
};

}  // namespace keg
