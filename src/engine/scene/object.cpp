#include "engine/scene/object.h"

#include <string>

namespace keg {
namespace {

InstanceId g_nextId = 1;
size_t g_liveCount = 0;

// Never freed: templates held in statics release their prototypes after main returns.
std::vector<uint32_t>& FreeSlots() {
  static auto* slots = new std::vector<uint32_t>();
  return *slots;
}

}  // namespace

void ThrowDeadRef(const std::type_info& type) {
  throw DeadRefError(std::string("dead Ref used: ") + type.name());
}

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static auto* slots = new std::vector<Slot>();
  return *slots;
}

uint32_t ObjectTable::Register(Object*, InstanceId id) {
  ++g_liveCount;
  if (!FreeSlots().empty()) {
    uint32_t slot = FreeSlots().back();
    FreeSlots().pop_back();
    Slots()[slot].id = id;
    return slot;
  }
  Slots().push_back({id});
  return static_cast<uint32_t>(Slots().size() - 1);
}

void ObjectTable::Release(Object* object) {
  if (object->_released) return;
  object->_released = true;
  Slots()[object->_slot].id = 0;
  FreeSlots().push_back(object->_slot);
  --g_liveCount;
  if (object->_pins == 0) delete object;
}

size_t ObjectTable::LiveCount() {
  return g_liveCount;
}

Object::Object() : _id(g_nextId++) {
  _slot = ObjectTable::Register(this, _id);
}

Object::~Object() {
  // Deleting without Release (a stack object in a test, an owner freeing children) still ends the Refs.
  if (!_released) {
    _released = true;
    ObjectTable::Slots()[_slot].id = 0;
    FreeSlots().push_back(_slot);
    --g_liveCount;
  }
}

void Object::Unpin() {
  if (--_pins == 0 && _released) delete this;
}

}  // namespace keg
