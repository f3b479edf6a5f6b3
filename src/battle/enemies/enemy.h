// Enemy: an enemy actor as the units meet it. Its HP, the damage it takes from a unit (which feeds
// that unit's damage meter) and the popup payload it applies to its next damage number.
//
// EnemyRegistry holds every enemy that is enabled and alive. Whoever walks it takes
// GetAliveSnapshot(), a new list, since damage inside the loop can remove enemies.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "battle/units/damage_popup_payload.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Unit;

class Enemy : public Component, public DamagePopupReceiver {
 public:
  int maxHp = 100;
  int hp = 100;

  bool IsAlive() const { return hp > 0; }
  // The HP actually removed: never more than the enemy had, 0 when it is dead or dmg <= 0. It is
  // added to the attacker's damage meter; reaching 0 ends the enemy.
  int TakeDamage(int dmg, Unit* attacker);

  // The payload of the hit about to land, for its damage number.
  bool ReceivePopupPayload(std::string_view handlerName, const DamagePopupPayload& payload) override;
  const std::optional<DamagePopupPayload>& pendingPopup() const { return _pendingPopup; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<DamagePopupPayload> _pendingPopup;
};

class EnemyRegistry {
 public:
  static void Register(Enemy* enemy);
  static void Unregister(Enemy* enemy);
  // A new list of the live enemies, in the order they were registered.
  static std::vector<Ref<Enemy>> GetAliveSnapshot();
  static int Count();

 private:
  static std::vector<Ref<Enemy>>& List();
};

}  // namespace keg
