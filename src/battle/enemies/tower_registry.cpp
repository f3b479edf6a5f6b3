/*
 * Caches tower objects by tag, so repeated searches for the nearest tower need not scan the world.
 * Nearest goes through GetTowers, which prunes the cached list and calls Refresh when nothing is
 * left in it.
 */
#include "battle/enemies/tower_registry.h"

#include "engine/scene/world.h"

namespace keg {

std::map<std::string, TowerRegistry::List, std::less<>>& TowerRegistry::CacheByTag() {
  static std::map<std::string, List, std::less<>> cache;
  return cache;
}

const TowerRegistry::List* TowerRegistry::GetTowers(std::string_view tag) {
  if (tag.empty()) return nullptr;
  auto& cache = CacheByTag();
  if (auto found = cache.find(tag); found != cache.end()) {
    Compact(found->second);
    // An empty list falls through to a new search, so a tag without towers searches the world on
    // every call.
    if (!found->second.empty()) return &found->second;
  }
  return &Refresh(tag);
}

const TowerRegistry::List& TowerRegistry::Refresh(std::string_view tag) {
  List towers;
  if (World* world = World::CurrentOrNull())
    for (SceneObject* object : world->FindObjectsWithTag(tag)) towers.emplace_back(object);
  // Without a world this stores an empty list. The returned reference lasts until Invalidate
  // erases the entry.
  auto& slot = CacheByTag()[std::string(tag)];
  slot = std::move(towers);
  return slot;
}

void TowerRegistry::Compact(List& list) {
  EraseDead(list);
}

void TowerRegistry::Invalidate(std::string_view tag) {
  auto& cache = CacheByTag();
  if (tag.empty()) {
    cache.clear();
    return;
  }
  if (auto found = cache.find(tag); found != cache.end()) cache.erase(found);
}

SceneObject* TowerRegistry::Nearest(std::string_view tag, Vec3 from) {
  const List* towers = GetTowers(tag);
  if (!towers) return nullptr;
  SceneObject* best = nullptr;
  float bestSqr = 0;
  for (const Ref<SceneObject>& tower : *towers) {
    if (!tower || !tower->activeInHierarchy()) continue;
    Vec2 d = Vec2(tower->position()) - Vec2(from);
    float sqr = glm::dot(d, d);
    // The strict comparison keeps the earlier tower on a tie.
    if (!best || sqr < bestSqr) {
      best = tower.get();
      bestSqr = sqr;
    }
  }
  return best;
}

}  // namespace keg
