// The world's scene table and the loads asked for during a frame.
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace keg {

// Registering a known name again swaps its build function but keeps its position, so build indices
// already handed out stay valid.
void World::RegisterScene(std::string name, std::function<void()> build) {
  for (auto& entry : _sceneTable) {
    if (entry.name == name) {
      entry.build = std::move(build);
      return;
    }
  }
  _sceneTable.push_back({std::move(name), std::move(build)});
}

bool World::HasScene(std::string_view name) const {
  return std::any_of(_sceneTable.begin(), _sceneTable.end(),
                     [&](const SceneEntry& e) { return e.name == name; });
}

bool World::LoadScene(std::string_view name, LoadMode mode) {
  if (!HasScene(name)) {
    LogError("[Engine] unknown scene '" + std::string(name) + "'");
    return false;
  }
  // Only the name is queued. DoLoad looks up the build function when the load runs, so a
  // re-registration before then takes effect.
  _loads.push_back({std::string(name), mode, nullptr});
  return true;
}

bool World::LoadScene(int buildIndex, LoadMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(_sceneTable.size())) {
    LogError("[Engine] no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(_sceneTable[static_cast<size_t>(buildIndex)].name, mode);
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) {
    LogError("[Engine] unknown scene '" + std::string(name) + "'");
    return nullptr;
  }
  // The caller shares this object with the queue, so clearing allowActivation right after the call
  // still holds the load back.
  auto async = std::make_shared<AsyncLoad>();
  _loads.push_back({std::string(name), LoadMode::Single, async});
  return async;
}

void World::ProcessLoads() {
  if (_loads.empty()) return;
  // Emptying the queue first lets hooks and scene builders ask for further loads while this loop
  // runs; those wait for the next call.
  auto loads = std::move(_loads);
  _loads.clear();
  for (auto& load : loads) {
    if (load.async && !load.async->allowActivation) {
      load.async->progress = 0.9f;
      // A held load goes back in the queue and is checked again on each call, while loads queued
      // behind it go ahead.
      _loads.push_back(load);
      continue;
    }
    DoLoad(load);
  }
}

void World::DoLoad(const PendingLoad& load) {
  auto entry = std::find_if(_sceneTable.begin(), _sceneTable.end(),
                            [&](const SceneEntry& e) { return e.name == load.name; });
  // Unloaded scenes stay in memory until the notices about them have gone out.
  std::vector<std::unique_ptr<Scene>> unloaded;
  if (load.mode == LoadMode::Single) {
    // Index 0 is the persistent scene and stays. With persistent, A and B loaded, B is unloaded
    // first, then A.
    while (_scenes.size() > 1) {
      unloaded.push_back(std::move(_scenes.back()));
      _scenes.pop_back();
      Scene& old = *unloaded.back();
      DestroyRoots(old);
      old._loaded = false;
      sceneUnloaded.Emit(old);
    }
  }
  auto scene = std::make_unique<Scene>();
  scene->_name = load.name;
  scene->_buildIndex = static_cast<int>(entry - _sceneTable.begin());
  scene->_loaded = true;
  Scene& made = *scene;
  _scenes.push_back(std::move(scene));
  Scene* previous = _active;
  _active = &made;  // objects made by the builder land in the new scene
  if (load.mode == LoadMode::Single) activeSceneChanged.Emit(*previous, made);
  BuildDormant(entry->build);
  // An additive scene is active only while it is built; sceneLoaded handlers already see the
  // previous one active again.
  if (load.mode == LoadMode::Additive) _active = previous;
  sceneLoaded.Emit(made, load.mode);
  // Set last, so done is still false while sceneLoaded handlers run.
  if (load.async) {
    load.async->progress = 1;
    load.async->done = true;
  }
}

void World::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = object.root();
  if (root->_scene == _persistent || root->_prototype) return;
  // The root must leave its old scene's list, or DestroyRoots would still destroy it with that
  // scene.
  std::erase(root->_scene->_roots, root);
  _persistent->_roots.push_back(root);
  root->ForEachInHierarchy([this](SceneObject& o) { o._scene = _persistent; }, true);
}

}  // namespace keg
