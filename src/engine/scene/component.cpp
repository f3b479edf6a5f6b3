/*
 * Turns enable changes and routine requests on a component into calls on the current World, which
 * holds the routine fibers, while the component keeps only its flags and a count of routines not
 * yet ended.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace keg {

const std::string& Component::name() const {
  return _object->name();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Before Awake, or under an inactive object, only the flag changes and the world is not told.
  if (!_woken || !_object->activeInHierarchy()) return;
  if (enabled) {
    World::Current().Activate(*this);
  } else {
    World::Current().Deactivate(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!_object->activeInHierarchy()) {
    LogWarning("[Engine] routine not started: '" + _object->name() + "' is inactive");
    return {};
  }
  auto fiber = std::make_shared<Fiber>();
  auto handle = routine.Release();
  handle.promise().fiber = fiber.get();
  fiber->root = handle;
  fiber->leaf = handle;
  fiber->owner = this;
  ++_routineCount;  // the fiber counts itself out when it ends
  World::Current().AdoptRoutine(fiber);
  return RoutineHandle(fiber);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // A handle whose fiber is gone, or whose routine another component started, is ignored.
  if (auto fiber = handle.fiber(); fiber && fiber->owner == this) World::Current().StopFiber(*fiber);
}

void Component::StopAllRoutines() {
  if (_routineCount > 0) World::Current().StopRoutinesOf(*this);
}

}  // namespace keg
