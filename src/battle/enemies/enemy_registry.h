// EnemyRegistry: the live enemies, in the order they were enabled. An enemy is listed while its
// component is enabled and it has not died, so a falling enemy (drop-in) is not listed.
//
// Damage can remove enemies, and a kill can end the wave and clear the field, so whoever hurts
// enemies in a loop walks a snapshot:
//   for (Enemy* enemy : EnemyRegistry::GetAliveSnapshot()) enemy->TakeDamage(dmg, attacker);
#pragma once

#include <vector>

#include "engine/scene/object.h"

namespace keg {

class Enemy;
class Unit;

class EnemyRegistry {
 public:
  // Both ignore nullptr; registering twice lists once.
  static void Register(Enemy* enemy);
  static void Unregister(Enemy* enemy);
  static const std::vector<Ref<Enemy>>& Alive();
  static int AliveCount();
  // A new list of the live entries.
  static std::vector<Ref<Enemy>> GetAliveSnapshot();
  static void ClearAll();
  // Nothing for dmg <= 0; otherwise every enemy of a snapshot takes the hit.
  static void DamageAll(int dmg, Unit* attacker);

 private:
  static std::vector<Ref<Enemy>>& List();
};

}  // namespace keg
