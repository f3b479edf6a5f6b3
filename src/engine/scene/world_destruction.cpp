// Destruction asked for during a frame or due after a delay, and the hooks it runs.
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Rounds of destruction that hooks may cause by destroying or making more: past this, a loop.
constexpr int kMaxDestroyRounds = 64;

}  // namespace

void World::Destroy(Object& target, float delaySeconds) {
  if (target._released) return;
  if (delaySeconds <= 0) {
    if (target._destroyRequested) return;
    target._destroyRequested = true;
    if (auto* object = dynamic_cast<SceneObject*>(&target))
      object->ForEachInHierarchy([](SceneObject& o) { o._destroyRequested = true; }, true);
  }
  _destroys.push_back({Ref<Object>(target), delaySeconds <= 0 ? -1.0 : _clock.time + delaySeconds});
}

void World::DestroyImmediate(Object& target) {
  DestroyNow(target);
}

void World::ProcessDestroys() {
  // A destroy hook may ask for more destruction; it happens in this same pass.
  for (int pass = 0; pass < kMaxDestroyRounds; ++pass) {
    std::vector<Ref<Object>> due;
    std::erase_if(_destroys, [&](const PendingDestroy& d) {
      if (!d.target) return true;
      if (d.atTime > _clock.time) return false;
      due.push_back(d.target);
      return true;
    });
    if (due.empty()) return;
    for (auto& target : due)
      if (Object* o = target.get()) DestroyNow(*o);
  }
}

void World::DestroyRoots(Scene& scene) {
  // A destroy hook may make new objects in the scene that is going; they go with it, within reason.
  for (int round = 0; round < kMaxDestroyRounds && !scene._roots.empty(); ++round) {
    // Taken out first, so that each root does not have to be searched for and erased.
    auto roots = std::move(scene._roots);
    scene._roots.clear();
    for (SceneObject* root : roots) DestroyObjectNow(*root);
  }
  if (!scene._roots.empty())
    LogError("[Engine] destroy hooks in scene '" + scene._name + "' keep making objects");
}

void World::DestroyNow(Object& target) {
  if (target._released) return;
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    DestroyObjectNow(*object);
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    DestroyComponentNow(*component, true);
  }
}

void World::DestroyComponentNow(Component& c, bool detach) {
  c._destroyRequested = true;
  c.StopAllRoutines();
  Deactivate(c);
  if (c._woken) Guard(&c, "OnDestroy", [&c] { c.OnDestroy(); });
  Unlist(c);
  if (detach) std::erase(c._object->_components, &c);
  ObjectTable::Release(&c);
}

void World::DestroyObjectNow(SceneObject& object) {
  if (object._released) return;
  object.ForEachInHierarchy([](SceneObject& o) { o._destroyRequested = true; }, true);
  if (object._activeInHierarchy) {
    DisableTree(object);
    object.ClearActiveFlags();
  }
  object.ForEachInHierarchy(
      [this](SceneObject& o) {
        auto components = o._components;
        for (Component* c : components) {
          c->StopAllRoutines();
          if (c->_woken && !c->_released) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
      },
      true);
  object.DetachFromParent();
  object._parent = nullptr;
  std::vector<SceneObject*> all;
  object.ForEachInHierarchy([&](SceneObject& o) { all.push_back(&o); }, true);
  for (SceneObject* o : all) {
    for (Component* c : o->_components) {
      Unlist(*c);
      c->_live = false;
      ObjectTable::Release(c);
    }
    o->_components.clear();
    o->_children.clear();
  }
  for (SceneObject* o : all) ObjectTable::Release(o);
}

}  // namespace keg
