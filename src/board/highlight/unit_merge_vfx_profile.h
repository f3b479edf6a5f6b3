// UnitMergeVfxProfile: which effect plays where a merge or level-up leaves a unit of a rarity at a
// level. An exact rarity and level wins, then the rarity at any level, then the level of another
// rarity; with none of them the profile's default plays.
#pragma once

#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"

namespace keg {

class Template;

struct UnitMergeVfxProfile {
  struct Entry {
    UnitRare rarity = UnitRare::normal;
    int resultLevel = 0;  // 0 or less: any level of that rarity
    const Template* vfxPrefab = nullptr;
    float lifeTime = 2;
    float z = 0.4f;
    Vec3 worldOffset{0, 0, 0};
  };

  const Template* defaultVfxPrefab = nullptr;
  float defaultLifeTime = 2;
  float defaultZ = 0.4f;
  Vec3 defaultWorldOffset{0, 0, 0};
  std::vector<Entry> entries;

  // Entries without a template are passed over.
  const Entry* TryGet(UnitRare rarity, int resultLevel) const;
  // The effect for a unit at `unitPosition`: the entry's, else the default; nothing without one.
  void Spawn(Vec3 unitPosition, UnitRare rarity, int resultLevel) const;
};

}  // namespace keg
