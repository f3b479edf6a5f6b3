// UnitRegistry: the live battle units, in the order they were enabled. A unit registers itself
// when enabled and leaves when disabled; skill clones are never listed. Searches for allies walk
// this list instead of the scene.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class Unit;

class UnitRegistry {
 public:
  // Ignores nullptr, skill clones and units already listed.
  static void Register(Unit* unit);
  static void Unregister(Unit* unit);
  // The unit nearest to `from` (3D distance) strictly within maxRadius; nullptr when none is.
  static Unit* FindNearest(Vec3 from, float maxRadius);
  // The live list itself, destroyed entries dropped: hits that create or remove units while a
  // caller walks it change it under that caller.
  static const std::vector<Ref<Unit>>& GetAliveSnapshot();
  // As it stands; entries may be dead.
  static const std::vector<Ref<Unit>>& Units() { return List(); }

 private:
  static std::vector<Ref<Unit>>& List();
};

}  // namespace keg
