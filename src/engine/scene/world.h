// World: the frame loop, its clocks, scenes, destruction and searches.
//
// One frame, World::Step:
//   1. clocks advance (the time scale applies to game time only)
//   2. systems: physics (then routines waiting for the physics step), then input
//   3. Start for every component enabled since the last frame
//   4. Update, then routines and tasks, then LateUpdate
//   5. scene loads asked for during the frame, then destruction asked for during it
// Drawing is not part of the frame: whoever has a screen asks the renderer after Step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/signal.h"
#include "engine/scene/task.h"

namespace keg {

struct FrameClock {
  float deltaTime = 0;          // game seconds of this frame: unscaled * timeScale
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // game seconds since start
  double unscaledTime = 0;      // real seconds since start
  float timeScale = 1;
  int64_t frameCount = 0;
};

enum class LoadMode { Single = 0, Additive = 1 };
const char* LoadModeName(LoadMode mode);

enum class ScreenOrientation { Unknown = 0, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
const char* OrientationName(ScreenOrientation orientation);

struct ScreenState {
  int width = 0;  // pixels
  int height = 0;
  ScreenOrientation orientation = ScreenOrientation::Unknown;
};

class Scene {
 public:
  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }
  const std::vector<SceneObject*>& roots() const { return _roots; }
  bool isLoaded() const { return _loaded; }

 private:
  friend class World;
  friend class SceneObject;
  std::string _name;
  int _buildIndex = -1;
  bool _loaded = false;
  std::vector<SceneObject*> _roots;
};

// A scene load started with LoadSceneAsync. Progress stops at 0.9 while activation is held.
struct AsyncLoad {
  float progress = 0;
  bool allowActivation = true;
  bool done = false;
};

struct Diagnostics {
  int hookExceptions = 0;
  int deadRefs = 0;
  std::string lastError;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The newest world still alive; throws when there is none.
  static World& Current() {
    if (!s_current) ThrowNoWorld();
    return *s_current;
  }
  static World* CurrentOrNull() { return s_current; }

  const FrameClock& clock() const { return _clock; }
  void SetTimeScale(float scale) { _clock.timeScale = scale < 0 ? 0 : scale; }
  // Runs one frame that lasted `unscaledSeconds` of real time.
  void Step(float unscaledSeconds);

  // Systems run each frame before Start and Update, in stage order, then in order of adding.
  enum class Stage { Physics = 0, Input = 1 };
  int AddSystem(Stage stage, std::function<void()> run);
  void RemoveSystem(int id);
  // Called by the physics system when its step and trigger callbacks are done.
  void ResumePhysicsWaiters();

  // Scenes. A scene is built by a function that creates its objects; they all wake once it returns.
  void RegisterScene(std::string name, std::function<void()> build);
  bool HasScene(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(_sceneTable.size()); }
  // Deferred to the end of the frame. False, with an error logged, for an unknown name.
  bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  // nullptr, with an error logged, for an unknown name.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  Scene& activeScene() { return *_active; }
  Scene& persistentScene() { return *_persistent; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
  // Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(SceneObject& object);
  Signal<const Scene&, LoadMode> sceneLoaded;
  Signal<const Scene&> sceneUnloaded;
  Signal<const Scene&, const Scene&> activeSceneChanged;

  // Objects made inside fn stay dormant (no Awake) until fn returns; then they wake in order.
  void BuildDormant(const std::function<void()>& fn);
  bool buildingDormant() const { return _dormantDepth > 0; }

  // Ends the target at the end of this frame, or after `delaySeconds` of game time.
  void Destroy(Object& target, float delaySeconds = 0);
  // Ends it now, hooks included. For teardown and tests, never from a hook of the target.
  void DestroyImmediate(Object& target);

  // Searches in hierarchy order over the loaded scenes, the persistent one last. Without
  // includeInactive, only objects active in the hierarchy (disabled components included).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  template <class T>
  T* FindObjectOfType(bool includeInactive = false);
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
  SceneObject* FindObjectWithTag(std::string_view tag);
  SceneObject* FindObjectByName(std::string_view name, bool includeInactive = false);
  void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive);

  // Application events.
  void SetFocus(bool focused);
  bool focused() const { return _focused; }
  void Quit();
  bool quitRequested() const { return _quitRequested; }
  Signal<> quitting;
  // Raised by the platform when the system runs short of memory.
  Signal<> lowMemory;
  int targetFrameRate = 60;
  // The screen as the window last reported it.
  const ScreenState& screen() const { return _screen; }
  void SetScreen(const ScreenState& screen) { _screen = screen; }

  Diagnostics& diagnostics() { return _diagnostics; }
  // Runs fn as a hook of `component`: an escaping exception is logged and counted.
  void Guard(const Component* component, const char* hook, const std::function<void()>& fn);

  // Internal, for components and scene objects.
  void OnCreated(SceneObject& object);
  void Wake(SceneObject& object);
  void DisableTree(SceneObject& root);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void AdoptRoutine(const std::shared_ptr<Fiber>& fiber);
  void AdoptTask(std::shared_ptr<Fiber> fiber);
  void StopFiber(Fiber& fiber);
  void StopRoutinesOf(const Component& owner);
  size_t liveFiberCount() const { return _routines.size() + _tasks.size(); }

 private:
  struct System {
    int id;
    Stage stage;
    std::shared_ptr<std::function<void()>> run;
  };
  struct PendingDestroy {
    Ref<Object> target;
    double atTime;
  };
  struct PendingLoad {
    std::string name;
    LoadMode mode;
    std::shared_ptr<AsyncLoad> async;
  };
  struct SceneEntry {
    std::string name;
    std::function<void()> build;
  };

  void RunSystems();
  void RunStarts();
  void RunUpdates(std::vector<Component*>& list, bool late);
  static void Prefetch(const std::vector<Component*>& list, size_t i, size_t count);
  void RunFibers(std::vector<std::shared_ptr<Fiber>>& fibers, bool physicsOnly);
  bool WaitOver(const Wait& wait, bool physicsStage) const;
  void Resume(Fiber& fiber);
  void ProcessLoads();
  void DoLoad(const PendingLoad& load);
  void ProcessDestroys();
  void DestroyRoots(Scene& scene);
  void DestroyNow(Object& target);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component, bool detach);
  void Unlist(Component& component);
  void Compact(std::vector<Component*>& list, bool late);

  FrameClock _clock;
  std::vector<System> _systems;
  int _nextSystemId = 1;
  std::vector<Component*> _updaters;
  std::vector<Component*> _lateUpdaters;
  bool _updatersDirty = false;
  std::vector<Ref<Component>> _pendingStarts;
  std::vector<std::shared_ptr<Fiber>> _routines;
  std::vector<std::shared_ptr<Fiber>> _tasks;
  std::vector<PendingDestroy> _destroys;
  std::vector<PendingLoad> _loads;
  std::vector<SceneEntry> _sceneTable;
  std::vector<std::unique_ptr<Scene>> _scenes;  // loaded scenes; the persistent one first
  Scene* _active = nullptr;
  Scene* _persistent = nullptr;
  int _dormantDepth = 0;
  std::vector<Ref<SceneObject>> _dormantRoots;
  bool _focused = true;
  bool _quitRequested = false;
  ScreenState _screen;
  Diagnostics _diagnostics;
  World* _previous = nullptr;

  static inline World* s_current = nullptr;
  [[noreturn]] static void ThrowNoWorld();
};

// Shorthands for the current world.
inline void Destroy(Object& target, float delaySeconds = 0) {
  World::Current().Destroy(target, delaySeconds);
}
inline void Destroy(Object* target, float delaySeconds = 0) {
  if (target) World::Current().Destroy(*target, delaySeconds);
}
inline const FrameClock& Time() {
  return World::Current().clock();
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  ForEachObject(
      [&](SceneObject& o) {
        auto here = o.GetComponents<T>();
        found.insert(found.end(), here.begin(), here.end());
      },
      includeInactive);
  return found;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
  T* first = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        if (!first) first = o.GetComponent<T>();
      },
      includeInactive);
  return first;
}

}  // namespace keg
