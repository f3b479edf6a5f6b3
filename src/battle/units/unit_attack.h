// UnitAttack: a unit's attack and heal module. Once the engage gate is open, the unit hands it one
// tick a frame: CombatTick_Attack for fighters, CombatTick_Healer in healer mode.
//
// A fighter targets the nearest enemy, whatever its mode, walks until it is in range and starts an
// attack on a cooldown. Each hit lands on a timer (code-driven, the default), on the attack clip's
// hit event, or on a fallback timer when a clip may send no event; then by mode:
//   Melee, Tanker   a direct hit            MeleeMulti   up to maxHitsPerAttack hits on one target
//   MeleeAOE        a circle around the target, or a spawned hitbox
//   Ranged          a homing shot (plus the skills' extra shots in a fan)
//   RangedAOE       a homing shot that explodes (plus extra shots along its line)
// A healer picks the ally most in need (never another healer), walks to it and heals it on its
// own interval: one heal shot, a shot at each of the neediest few, or an instant heal around it.
// Every hit tells the unit's skills what it did.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class AttackHitbox2D;
class Enemy;
class SceneObject;
class Unit;
struct HealerSettings;

// The healer's effect on an ally it has just healed (unit_heal.cpp); nothing without its template.
void SpawnHealVfx(const HealerSettings& healer, Unit& ally);

class UnitAttack : public Component {
 public:
  // Settings.
  bool useCodeDrivenAttackHit = true;
  float attackHitDelay = 0.18f;  // seconds from attack start to the code-driven hit, before speed
  float extraProjectileDelay = 0.1f;
  int maxExtraProjectilePerAttack = 6;

  // Run-time state.
  Ref<Unit> owner;
  double nextAttackTime = 0;  // game time
  Ref<Enemy> pendingEnemyTarget;
  Ref<Enemy> pendingAttackTarget;
  Ref<Enemy> attackStartTarget;
  int hitsThisAttack = 0;
  double lastHitTime = -999;
  bool attackHitScheduled = false;
  double attackHitTime = 0;
  bool attackHitReceivedThisAttack = false;
  bool fallbackArmed = false;
  Ref<Unit> currentHealTarget;
  double nextReacquireAt = 0;

  void CombatTick_Attack();
  void CombatTick_Healer();
  void ResetAttackCycle();
  void OnPhaseExitCombat();
  bool HasPendingAttackTarget() const { return static_cast<bool>(pendingEnemyTarget); }
  // The hit entry point: the clip's hit event (through UnitAnimationEventRelay), an attack start
  // without an animator, and the fallback timer.
  void OnAttackHit();
  void FallbackAttackHit_Invoke();

  // The live enemies, taken once a frame for every unit.
  static const std::vector<Ref<Enemy>>& EnemySnapshot();

 private:
  // Fighters (unit_attack.cpp).
  void TryStartAttack(Enemy& target);
  void ArmFallback(int hits);
  void CancelFallback();
  void LandScheduledHit();
  void HandleAttackHit();
  void ClearPendingTargets();
  int BaseDamage();
  bool RollCritical();
  void DirectDamage(Enemy& target, bool allowCrit);
  void DamageAndReport(Enemy& target, int finalDamage, bool isCrit, int baseDamage);
  void CircleArea(Enemy& primary, float radius);
  void DamageArea(std::vector<Ref<Enemy>>& targets, int baseDamage);
  void HitboxArea(Enemy& primary);
  Routine CoHitboxDamage(Ref<AttackHitbox2D> hitbox, Ref<Enemy> primary, int baseDamage);
  Routine CoFallbackCall(float delay);

  // Shots and effects (unit_attack_shots.cpp).
  Vec3 FiringPoint(bool forHeal) const;
  Vec2 ShotDirection(Vec3 from, Vec3 target, bool aimAtTarget) const;
  void FireShot(Enemy& target, float angleOffsetDeg);
  void FireAreaShot(Enemy& target);
  Routine CoExtraShots(Ref<Enemy> target, int extraCount, float spread);
  Routine CoExtraAreaShots(Ref<Enemy> target, int extraCount);
  void FireHealShot(Unit& ally, int amount);
  void SpawnMeleeEffect(Enemy& target);

  // Healers (unit_heal.cpp).
  bool IsValidHealTarget(const Unit* ally) const;
  bool IsStrictlyValidHealTarget(const Unit* ally) const;
  Unit* FindHealTarget() const;
  void TryStartHeal(Unit& target);
  void HandleHealHit();
  int HealAmountFor(const Unit* ally) const;
  void InstantHeal(Unit& ally, int amount);

  std::vector<RoutineHandle> _fallbackCalls;
  // While a fallback hit lands: when it was due, which its multi-hit gap is judged by.
  std::optional<double> _fallbackDue;
};

}  // namespace keg
