// Draw order. Every renderer sorts by (sorting layer, order, creation id); a SortingGroup makes
// everything beneath it sort as one unit at its own layer and order, and inside the group its
// members sort among themselves. Groups nest.
//
// A SortKey holds one level per enclosing group, outermost first, and the renderer's own level
// last; keys compare level by level. Creation ids make ties deterministic: never addresses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

// Named sorting layers; a layer's rank is its place in the list. Unknown names are reported and
// fall back to "Default".
class SortingLayers {
 public:
  static const std::vector<std::string>& Names();
  // Replaces the list (the game sets its own once at start). Must contain "Default".
  static void Set(std::vector<std::string> names);
  static int Id(std::string_view name);
  static int Default() { return Id("Default"); }
};

struct SortLevel {
  int32_t layer = 0;
  int32_t order = 0;
  int32_t id = 0;
  auto operator<=>(const SortLevel&) const = default;
};

struct SortKey {
  // Three nested groups and the renderer. Deeper groups are folded into the third (reported once).
  static constexpr int kMaxDepth = 4;
  std::array<SortLevel, kMaxDepth> levels{};
  uint8_t depth = 0;

  static SortKey Single(int layer, int order, int32_t id) {
    SortKey key;
    key.levels[0] = {layer, order, id};
    key.depth = 1;
    return key;
  }
};

// Strict weak order: a group's level decides first; a renderer that shares its group level with
// another compares on the next one. A shorter key (the group itself) sorts before its members.
bool operator<(const SortKey& a, const SortKey& b);
inline bool operator==(const SortKey& a, const SortKey& b) {
  return !(a < b) && !(b < a);
}

// Makes everything beneath its object draw as one unit (a unit's body parts, a popup).
class SortingGroup : public Component {
 public:
  int sortingLayer = SortingLayers::Default();
  int sortingOrder = 0;
};

// The key of a renderer on `owner`'s object, with its enclosing active groups. A group on the
// renderer's own object counts as enclosing it.
SortKey MakeSortKey(const Component& owner, int sortingLayer, int sortingOrder);

// The layer and order at which a renderer takes its place among everything else: those of its
// outermost active group, else its own. Something drawn beside it outside every group and given
// these draws where it draws.
struct SortPlace {
  int layer = 0;
  int order = 0;
};
SortPlace OutermostSortPlace(const Component& owner, int sortingLayer, int sortingOrder);

}  // namespace keg
