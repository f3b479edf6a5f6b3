#include "battle/enemies/enemy_registry.h"

#include <algorithm>

#include "battle/enemies/enemy.h"

namespace keg {

std::vector<Ref<Enemy>>& EnemyRegistry::List() {
  static std::vector<Ref<Enemy>> list;
  return list;
}

void EnemyRegistry::Register(Enemy* enemy) {
  if (!enemy) return;
  auto& list = List();
  EraseDead(list);
  if (std::find(list.begin(), list.end(), enemy) == list.end()) list.emplace_back(enemy);
}

void EnemyRegistry::Unregister(Enemy* enemy) {
  if (!enemy) return;
  auto& list = List();
  std::erase_if(list, [enemy](const Ref<Enemy>& entry) { return !entry || entry.get() == enemy; });
}

const std::vector<Ref<Enemy>>& EnemyRegistry::Alive() {
  EraseDead(List());
  return List();
}

int EnemyRegistry::AliveCount() {
  return static_cast<int>(Alive().size());
}

std::vector<Ref<Enemy>> EnemyRegistry::GetAliveSnapshot() {
  return Alive();
}

void EnemyRegistry::ClearAll() {
  List().clear();
}

void EnemyRegistry::DamageAll(int dmg, Unit* attacker) {
  if (dmg <= 0) return;
  for (const Ref<Enemy>& enemy : GetAliveSnapshot())
    if (enemy) enemy->TakeDamage(dmg, attacker);
}

}  // namespace keg
