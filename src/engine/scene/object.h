// Object is the base of everything that lives in a scene: scene objects and their components.
// Ref<T> is the only kind of stored reference to one. It tests false once its target has been
// destroyed (at the end of the frame in which Destroy was asked for), and using a dead Ref throws
// DeadRefError in every build.
#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace keg {

// Unique, never reused and increasing in creation order, so sorting by it is deterministic.
using InstanceId = int32_t;

class DeadRefError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void ThrowDeadRef(const std::type_info& type);

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  InstanceId id() const { return _id; }
  // True from the Destroy call on, while the object still lives until the end of the frame.
  bool IsDestroyRequested() const { return _destroyRequested; }

  // A pinned object's memory outlives its destruction until the last pin goes (tasks do this).
  void Pin() { ++_pins; }
  void Unpin();

 protected:
  Object();

 private:
  friend class ObjectTable;
  friend class World;
  template <class T>
  friend class Ref;

  InstanceId _id;
  uint32_t _slot;
  int _pins = 0;
  bool _destroyRequested = false;
  bool _released = false;
};

// The table that Refs consult. One per process; a slot holds the id of its current object.
class ObjectTable {
 public:
  static bool Alive(uint32_t slot, InstanceId id) {
    return slot < Slots().size() && Slots()[slot].id == id && id != 0;
  }
  // Ends the object's life for every Ref; frees its memory now or when the last pin goes.
  static void Release(Object* object);
  static size_t LiveCount();

 private:
  friend class Object;
  struct Slot {
    InstanceId id = 0;
  };
  static std::vector<Slot>& Slots();
  static uint32_t Register(Object* object, InstanceId id);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) Bind(target);
  }
  Ref(T& target) { Bind(&target); }
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : _ptr(other._ptr), _slot(other._slot), _id(other._id) {}

  bool alive() const { return _ptr && ObjectTable::Alive(_slot, _id); }
  explicit operator bool() const { return alive(); }
  // The target, or nullptr once it is destroyed.
  T* get() const { return alive() ? _ptr : nullptr; }
  T* operator->() const {
    if (!alive()) ThrowDeadRef(typeid(T));
    return _ptr;
  }
  T& operator*() const { return *operator->(); }

  // Identity of the target, kept after its death so that a dead Ref can still be found and erased.
  InstanceId id() const { return _id; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) {
    if (!a.alive() && !b.alive()) return true;
    return a._ptr == b._ptr && a._id == b._id;
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
  friend bool operator==(const Ref& a, const T* b) { return b ? a.get() == b : !a.alive(); }
  // Orders by creation, never by address.
  friend bool operator<(const Ref& a, const Ref& b) { return a._id < b._id; }

 private:
  template <class U>
  friend class Ref;

  void Bind(T* target) {
    const Object* base = target;
    _ptr = target;
    _slot = base->_slot;
    _id = base->_id;
  }

  T* _ptr = nullptr;
  uint32_t _slot = 0;
  InstanceId _id = 0;
};

// Drops dead entries from a list of Refs, keeping the order of the rest.
template <class T>
void EraseDead(std::vector<Ref<T>>& refs) {
  std::erase_if(refs, [](const Ref<T>& r) { return !r.alive(); });
}

}  // namespace keg
