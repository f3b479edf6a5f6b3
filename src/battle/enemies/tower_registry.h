// TowerRegistry: the scene's tower objects by tag, looked up once and kept until the list runs
// empty. Towers that go inactive stay listed; the nearest-tower search skips them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class SceneObject;

class TowerRegistry {
 public:
  using List = std::vector<Ref<SceneObject>>;

  // nullptr for an empty tag. The cached list when it still has live entries, else a fresh search.
  static const List* GetTowers(std::string_view tag);
  // Every active object with the tag, stored under it.
  static const List& Refresh(std::string_view tag);
  // Drops destroyed entries.
  static void Compact(List& list);
  // An empty tag clears everything.
  static void Invalidate(std::string_view tag);
  // The nearest listed tower that exists and is active (x and y only); the first wins ties.
  static SceneObject* Nearest(std::string_view tag, Vec3 from);

 private:
  static std::map<std::string, List, std::less<>>& CacheByTag();
};

}  // namespace keg
