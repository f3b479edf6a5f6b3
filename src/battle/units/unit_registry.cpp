/*
 * Keeps one process-wide list of units in the order they registered, and drops destroyed entries
 * when the list is searched or handed out.
 */
#include "battle/units/unit_registry.h"

#include <algorithm>

#include "battle/units/unit.h"
#include "engine/scene/scene_object.h"

namespace keg {
namespace {

void DropDestroyed(std::vector<Ref<Unit>>& units) {
  // Walks backwards, so an erase does not shift entries still to be visited.
  for (size_t i = units.size(); i-- > 0;)
    if (!units[i]) units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

std::vector<Ref<Unit>>& UnitRegistry::List() {
  static std::vector<Ref<Unit>> units;
  return units;
}

void UnitRegistry::Register(Unit* unit) {
  if (!unit || unit->isSkillClone()) return;
  auto& units = List();
  if (std::find(units.begin(), units.end(), unit) != units.end()) return;
  units.emplace_back(unit);
}

void UnitRegistry::Unregister(Unit* unit) {
  if (!unit) return;
  auto& units = List();
  // Matches by id instead of by pointer.
  std::erase_if(units, [&](const Ref<Unit>& u) { return u.id() == unit->id(); });
}

Unit* UnitRegistry::FindNearest(Vec3 from, float maxRadius) {
  auto& units = List();
  DropDestroyed(units);
  Unit* best = nullptr;
  float bestSqr = maxRadius * maxRadius;
  // Entries are followed without a null test because DropDestroyed has just run. Going backwards
  // with a strict comparison gives ties to the unit registered last.
  for (size_t i = units.size(); i-- > 0;) {
    Unit* unit = units[i].get();
    Vec3 d = unit->object().position() - from;
    float sqr = glm::dot(d, d);
    if (sqr < bestSqr) {
      bestSqr = sqr;
      best = unit;
    }
  }
  return best;
}

const std::vector<Ref<Unit>>& UnitRegistry::GetAliveSnapshot() {
  DropDestroyed(List());
  return List();
}

}  // namespace keg
