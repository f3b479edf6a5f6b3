/*
 * Chooses a merge effect in one pass over the profile's entries and spawns it at the unit, with an
 * optional timed removal.
 */
#include "board/highlight/unit_merge_vfx_profile.h"

#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {

// Fallbacks are only remembered, since an exact entry may come later; among equals the first
// listed wins. Asked for level 3, a same-rarity entry for level 2 never matches.
const UnitMergeVfxProfile::Entry* UnitMergeVfxProfile::TryGet(UnitRare rarity, int resultLevel) const {
  const Entry* anyLevel = nullptr;
  const Entry* otherRarity = nullptr;
  for (const Entry& entry : entries) {
    if (!entry.vfxPrefab) continue;
    if (entry.rarity == rarity) {
      if (entry.resultLevel > 0 && entry.resultLevel == resultLevel) return &entry;
      if (entry.resultLevel <= 0 && !anyLevel) anyLevel = &entry;
    } else if (entry.resultLevel == resultLevel && !otherRarity) {
      otherRarity = &entry;
    }
  }
  return anyLevel ? anyLevel : otherRarity;
}

void UnitMergeVfxProfile::Spawn(Vec3 unitPosition, UnitRare rarity, int resultLevel) const {
  const Template* effect = defaultVfxPrefab;
  Vec3 offset = defaultWorldOffset;
  float z = defaultZ;
  float lifeTime = defaultLifeTime;
  if (const Entry* entry = TryGet(rarity, resultLevel)) {
    effect = entry->vfxPrefab;
    offset = entry->worldOffset;
    z = entry->z;
    lifeTime = entry->lifeTime;
  }
  if (!effect) return;
  // The depth is z as given; the z of the unit and of the offset play no part.
  SceneObject* made =
      effect->Instantiate(nullptr, Vec3(unitPosition.x + offset.x, unitPosition.y + offset.y, z));
  // With a lifetime of 0 or less nothing here removes the effect.
  if (lifeTime > 0) World::Current().Destroy(*made, lifeTime);
}

}  // namespace keg
