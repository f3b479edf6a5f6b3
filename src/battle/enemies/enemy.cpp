#include "battle/enemies/enemy.h"

#include <algorithm>

#include "battle/units/unit.h"

namespace keg {

int Enemy::TakeDamage(int dmg, Unit* attacker) {
  if (dmg <= 0 || hp <= 0) return 0;
  int removed = std::min(dmg, hp);
  hp -= removed;
  if (attacker) attacker->AddDamageDealt(removed);
  _pendingPopup.reset();
  if (hp <= 0) EnemyRegistry::Unregister(this);
  return removed;
}

bool Enemy::ReceivePopupPayload(std::string_view handlerName, const DamagePopupPayload& payload) {
  if (handlerName != kDamagePopupHandler) return false;
  _pendingPopup = payload;
  return true;
}

void Enemy::OnEnable() {
  if (hp > 0) EnemyRegistry::Register(this);
}

void Enemy::OnDisable() {
  EnemyRegistry::Unregister(this);
}

std::vector<Ref<Enemy>>& EnemyRegistry::List() {
  static std::vector<Ref<Enemy>> enemies;
  return enemies;
}

void EnemyRegistry::Register(Enemy* enemy) {
  if (!enemy) return;
  auto& enemies = List();
  EraseDead(enemies);
  if (std::find(enemies.begin(), enemies.end(), enemy) == enemies.end()) enemies.emplace_back(enemy);
}

void EnemyRegistry::Unregister(Enemy* enemy) {
  if (!enemy) return;
  std::erase_if(List(), [&](const Ref<Enemy>& e) { return e.id() == enemy->id(); });
}

std::vector<Ref<Enemy>> EnemyRegistry::GetAliveSnapshot() {
  auto& enemies = List();
  EraseDead(enemies);
  return enemies;
}

int EnemyRegistry::Count() {
  EraseDead(List());
  return static_cast<int>(List().size());
}

}  // namespace keg
