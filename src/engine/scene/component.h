// Component: behaviour attached to a SceneObject.
//
// Hooks, in the order an object's life calls them:
//   Awake      once, when the object is first active in the hierarchy (at once if it already is)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, before the first Update, in the first frame in which it is enabled
//   Update, LateUpdate   every frame while enabled on an active object; all Updates come before
//              all LateUpdates. Only components that override one of them are visited.
//   OnDisable  when it stops being enabled on an active object (deactivation, SetEnabled, destruction)
//   OnDestroy  at the end of the frame in which the component or its object was destroyed
// and, whenever they happen: OnParentChanged when its object is re-parented, OnChildrenChanged
// when a child of its object is re-parented in or out or moves among its siblings, and
// SettleTransform just before a re-parent reads the world pose of the object and its new parent.
// An exception escaping a hook is logged with the object's name, and the frame goes on.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class SceneObject;
class Collider;
class World;

// The argument and the answer of a call by name (SendMessage, animation events, bound clicks).
using MessageValue = std::variant<std::monostate, bool, int, float, std::string>;

class Component : public Object {
 public:
  SceneObject& object() const { return *_object; }
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, woken and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return _live; }
  bool woken() const { return _woken; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once to its first wait. On an inactive object nothing runs (a warning).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions tell the world that this class has no such hook, so it stops visiting it.
  virtual void Update() { _hooks &= ~kUpdates; }
  virtual void LateUpdate() { _hooks &= ~kLateUpdates; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnParentChanged() {}
  virtual void OnChildrenChanged() {}
  // A component that places its object lazily (a RectTransform) brings the transform up to date.
  virtual void SettleTransform() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // A call by name: answer std::nullopt when this component has no such receiver.
  virtual std::optional<MessageValue> OnMessage(std::string_view /*name*/, const MessageValue& /*arg*/) {
    return std::nullopt;
  }

 public:
  // A clone of a live object is a fresh instance of its template; this carries over the state
  // that should survive the copy. Called on the dormant copy, before it wakes.
  virtual void CopyStateFrom(const Component& /*source*/) {}

 private:
  friend class SceneObject;
  friend class World;
  friend class PhysicsWorld;
  friend struct Fiber;
  friend void WakeAddedComponent(Component& component);

  enum HookBits : uint8_t { kUpdates = 1, kLateUpdates = 2 };

  SceneObject* _object = nullptr;
  uint8_t _hooks = kUpdates | kLateUpdates;
  bool _enabled = true;
  bool _woken = false;
  bool _live = false;
  bool _started = false;
  bool _startQueued = false;
  int _updateSlot = -1;
  int _lateSlot = -1;
  // Routines of this component not yet ended; the world holds the routines themselves. A list
  // here would push every subclass's own fields onto another cache line of each frame's walk.
  int _routineCount = 0;
};

// The component as a T, or nullptr: dynamic_cast's answer. dynamic_cast walks the class's bases and
// compares their names as strings on every call, and components are looked up by kind many times
// a frame; a class's answer never changes, so it is kept (per thread, in a small table by class
// that a clash of two classes only makes ask again) as the distance from the component to its T.
template <class T>
T* ComponentAs(Component* component) {
  if (!component) return nullptr;
  constexpr ptrdiff_t kNotAT = PTRDIFF_MIN;
  constexpr size_t kSlots = 64;
  struct Known {
    const std::type_info* type = nullptr;
    ptrdiff_t offset = kNotAT;
  };
  thread_local Known known[kSlots];
  const std::type_info* type = &typeid(*component);
  Known& slot = known[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
  char* base = reinterpret_cast<char*>(component);
  if (slot.type != type) {
    T* t = dynamic_cast<T*>(component);
    slot = {type, t ? reinterpret_cast<char*>(t) - base : kNotAT};
  }
  return slot.offset == kNotAT ? nullptr : reinterpret_cast<T*>(base + slot.offset);
}

}  // namespace keg
