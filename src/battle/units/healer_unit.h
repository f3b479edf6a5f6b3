// HealerUnit: the healer of the older card-shop run. It keeps its own level and HP, walks in combat
// to the most hurt ally Unit (else the nearest) and heals it with heal shots, and otherwise stands
// at its home slot. It acts only under the card-shop controller; under the live one it does
// nothing at all, since there ordinary units heal in the HealRanged mode.
//
//   max HP = baseHP x (1 + hpMultPerLevel x (level - 1))       30, 39, 48 by default
//   heal   = baseHeal x (1 + healMultPerLevel x (level - 1))   6, 8, 9
//
// There is no engage gate, no arrival report and no revive: a dead healer is gone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/run_controllers.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Animator;
class HPbar;
class SceneObject;
class SpriteRenderer;
class Template;
class Unit;
class UnitVisualController;

class HealerUnit : public Component {
 public:
  float moveSpeed = 5;
  float stopEpsilon = 0.05f;
  float reacquireInterval = 0.12f;
  bool useHpRatio = true;
  bool ignoreFullHp = true;
  float healRange = 5;
  float healInterval = 0.9f;
  float attackStopDuration = 0.2f;
  int baseHeal = 6;
  float healMultPerLevel = 0.25f;
  int level = 1;
  Ref<SceneObject> projectileSpawn;
  const Template* healProjectilePrefab = nullptr;
  float projectileSpeed = 10;
  bool aimAtTarget = true;
  bool useCombatStartOffset = true;
  float combatStartYOffset = 1;
  bool clampToScreen = true;
  float screenPadding = 0.2f;
  Ref<Animator> animator;
  std::string attackTriggerName = "Attack";
  std::string moveBoolName = "IsMoving";
  Ref<SpriteRenderer> sprite;
  int baseHP = 30;
  int hp = 0;
  bool destroyOnDeath = true;
  std::function<void()> onDeath;
  Ref<HPbar> hpBar;
  float hpMultPerLevel = 0.3f;
  bool healToFullOnUpgrade = true;
  Ref<UnitVisualController> visualController;
  std::string unitId;
  bool useSeparation = true;
  float sepRadius = 0.6f;
  float sepStrength = 1.2f;
  float sepMaxOffset = 0.4f;
  bool returnHomeWhenNoTarget = true;

  // Run-time state.
  Ref<Unit> currentTarget;
  double nextAttackTime = 0;
  double stopMoveUntil = 0;
  double nextReacquireAt = 0;
  Vec3 homePos{0, 0, 0};
  std::optional<GamePhase> lastPhase;
  int hpRestored = 0;  // HP this healer's shots have given back

  // The enabled healers.
  static const std::vector<Ref<HealerUnit>>& All();

  int MaxHP() const;
  int HealAmount() const;
  void TakeDamage(int dmg);
  void Heal(int amount);
  bool TryUpgrade(int maxLevel);
  // Moving home works the board's link effects out again at once.
  void SetHomePosition(Vec3 home);
  bool IsMovingForFootstep() const { return _isMovingAnim; }
  void OnAttackHit();

  // The walk flag, as a unit's.
  void SetMoving(bool on);
  void RefreshSquares();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue& arg) override;

 private:
  void CombatTick();
  Unit* PickTarget() const;
  bool IsValidTarget(const Unit* unit) const;
  void TryHeal();
  void MoveTowards(Vec3 target);
  Vec2 SeparationOffset() const;
  void ClampToScreen();
  void TeleportHome();
  void PushRatio();
  void Die();

  float _healRangeSqr = 0;
  float _stopEpsilonSqr = 0;
  int _attackTriggerHash = 0;
  int _moveBoolHash = 0;
  bool _hasAttackTriggerParam = false;
  bool _hasMoveBoolParam = false;
  bool _isMovingAnim = false;
};

}  // namespace keg
