/*
 * Supplies the default target order: tanks first, then melee, ranged and support.
 */
#include "battle/enemies/enemy_settings.h"

namespace keg {

std::vector<RolePriority> DefaultRolePriorities() {
  return {{UnitRole::Tank, 0}, {UnitRole::Melee, 1}, {UnitRole::Ranged, 2}, {UnitRole::Support, 3}};
}

}  // namespace keg
