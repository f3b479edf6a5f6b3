/*
 * Turns layer names into ranks, and a component's place in the scene tree into a SortKey.
 * MakeSortKey climbs from the owner to the root gathering active groups and puts the owner's own
 * level last; OutermostSortPlace reads the first level of that key. Layer ids are indices into one
 * shared list, so the list has to be set before ids are taken and stored.
 */
#include "engine/render/sorting.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace keg {
namespace {

std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Background", "Default", "Units", "FX", "UI"};
  return names;
}

}  // namespace

const std::vector<std::string>& SortingLayers::Names() {
  return LayerNames();
}

void SortingLayers::Set(std::vector<std::string> names) {
  // Inserting at the front moves the other ranks up by one: {"Units", "FX"} becomes Default 0,
  // Units 1, FX 2.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  LayerNames() = std::move(names);
}

int SortingLayers::Id(std::string_view name) {
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  LogError("[Render] unknown sorting layer '" + std::string(name) + "'");
  // Ends the recursion below if the list itself lacks "Default".
  if (name == "Default") return 0;
  return Id("Default");
}

bool operator<(const SortKey& a, const SortKey& b) {
  int n = std::min(a.depth, b.depth);
  for (int i = 0; i < n; ++i) {
    if (a.levels[i] != b.levels[i]) return a.levels[i] < b.levels[i];
  }
  return a.depth < b.depth;
}

SortPlace OutermostSortPlace(const Component& owner, int sortingLayer, int sortingOrder) {
  SortKey key = MakeSortKey(owner, sortingLayer, sortingOrder);
  return {key.levels[0].layer, key.levels[0].order};
}

SortKey MakeSortKey(const Component& owner, int sortingLayer, int sortingOrder) {
  // Collected innermost first, then reversed.
  std::array<SortLevel, 16> groups;
  int count = 0;
  for (const SceneObject* o = &owner.object(); o; o = o->parent()) {
    for (Component* c : o->components()) {
      auto* group = ComponentAs<SortingGroup>(c);
      if (!group || !group->isActiveAndEnabled()) continue;
      if (count < int(groups.size()))
        groups[count++] = {group->sortingLayer, group->sortingOrder, group->id()};
      // One group per object counts, the first active one; a disabled group is passed over and the
      // search goes on.
      break;
    }
  }
  SortKey key;
  // One level stays reserved for the owner, so the append at the end cannot run past the array.
  constexpr int kMaxGroups = SortKey::kMaxDepth - 1;
  if (count > kMaxGroups) {
    static bool reported = false;
    if (!reported)
      LogWarning("[Render] sorting groups nested deeper than 3 on '" + owner.object().path() + "'");
    reported = true;
    // The outermost groups decide placement among everything else; the innermost ones are folded.
    for (int i = 0; i < kMaxGroups; ++i) key.levels[i] = groups[count - 1 - i];
    key.depth = kMaxGroups;
  } else {
    // With two groups, levels[0] is groups[1], the outer one, levels[1] is groups[0], and the
    // owner lands in levels[2], giving depth 3.
    for (int i = 0; i < count; ++i) key.levels[i] = groups[count - 1 - i];
    key.depth = uint8_t(count);
  }
  key.levels[key.depth++] = {sortingLayer, sortingOrder, owner.id()};
  return key;
}

}  // namespace keg
