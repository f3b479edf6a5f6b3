// The shots a unit fires and the effect its melee hits leave.
#include <algorithm>
#include <cmath>

#include "battle/enemies/enemy.h"
#include "battle/units/attack_math.h"
#include "battle/units/heal_projectile.h"
#include "battle/units/homing_projectile.h"
#include "battle/units/unit.h"
#include "battle/units/unit_attack.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "ui/vfx_pool.h"

namespace keg {
namespace {

// Below this length ShotDirection takes a direction as missing.
constexpr float kMinDirLength = 0.01f;
constexpr float kMinAngle = 0.001f;
constexpr float kExtraAreaShotGap = 0.08f;

// A positive angle turns counterclockwise with y up: (1, 0) by 90 degrees becomes (0, 1). The
// length is kept, so a normalized direction stays normalized.
Vec2 Rotated(Vec2 v, float degrees) {
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Active(const Enemy* enemy) {
  return enemy && enemy->object().activeInHierarchy();
}

}  // namespace

// A heal shot tries the healer's spawn point, then the projectile's, then the unit's own position;
// other shots start at the second step. A name that is set but not found under the unit falls
// through like an empty one.
Vec3 UnitAttack::FiringPoint(bool forHeal) const {
  const Unit& unit = *owner;
  const SceneObject& self = unit.object();
  const UnitSettingGroups& cfg = unit.cfg();
  if (forHeal && !cfg.healer.healProjectileSpawn.empty())
    if (const SceneObject* spawn = self.Find(cfg.healer.healProjectileSpawn)) return spawn->position();
  if (!cfg.proj.projectileSpawn.empty())
    if (const SceneObject* spawn = self.Find(cfg.proj.projectileSpawn)) return spawn->position();
  return self.position();
}

Vec2 UnitAttack::ShotDirection(Vec3 from, Vec3 to, bool aimAtTarget) const {
  Vec2 dir;
  if (aimAtTarget) {
    dir = Vec2(to.x - from.x, to.y - from.y);
  } else {
    // A figure is turned to face right exactly when its target lies to the right, and it faces
    // left otherwise: an unaimed shot leaves the way the figure looks.
    dir = owner->facingRight() ? Vec2(1, 0) : Vec2(-1, 0);
  }
  // With shooter and target almost on the same spot there is no usable direction, and normalizing
  // a zero vector would divide by zero. Such a shot leaves to the right, whichever way the figure
  // faces.
  if (glm::length(dir) < kMinDirLength) dir = Vec2(1, 0);
  return glm::normalize(dir);
}

// The offset turns the shot away from its base direction, which is how CoExtraShots lays out its
// fan. Without a projectile template it returns before any critical roll is made.
void UnitAttack::FireShot(Enemy& target, float angleOffsetDeg) {
  Unit* unit = owner.get();
  const UnitSettingGroups& cfg = unit->cfg();
  const Template* prefab = TemplateLibrary::Find(cfg.proj.projectilePrefab);
  if (!prefab) return;
  Vec3 from = FiringPoint(false);
  Vec2 dir = ShotDirection(from, target.object().position(), cfg.proj.useRangedAimAtTarget);
  if (std::abs(angleOffsetDeg) > kMinAngle) dir = Rotated(dir, angleOffsetDeg);

  SceneObject* shot = prefab->Instantiate(nullptr, from);
  int base = BaseDamage();
  int damage = cfg.proj.projectileInheritUnitDamageMult ? base : std::max(1, unit->Damage());
  // The roll stands last, so it is made only when both switches are on. One result serves both the
  // popup payload and the shot's damage.
  bool crit = cfg.crit.enableCritical && cfg.crit.critAffectsProjectiles && RollCritical();
  if (crit) damage = CriticalDamage(damage, cfg.crit);
  if (auto* homing = shot->GetComponent<HomingProjectile>()) {
    if (cfg.popup.notifyPopupPayloadToEnemy)
      homing->OnProjectilePopup(
          {damage, base, crit, cfg.card.grade, unit, &target, target.object().position()});
    homing->Init(&target, cfg.proj.projectileSpeed, damage, dir, unit);
  }
  unit->ApplySortingToProjectile_Public(shot, from.y);
}

// Each area shot makes its own roll. The area multiplier comes first and the critical is applied
// to its result; both damage arguments of InitAoe get that final figure.
void UnitAttack::FireAreaShot(Enemy& target) {
  Unit* unit = owner.get();
  const UnitSettingGroups& cfg = unit->cfg();
  const Template* prefab = TemplateLibrary::Find(cfg.proj.projectilePrefab);
  if (!prefab) return;
  Vec3 from = FiringPoint(false);
  Vec2 dir = ShotDirection(from, target.object().position(), cfg.proj.useRangedAimAtTarget);

  SceneObject* shot = prefab->Instantiate(nullptr, from);
  int base = BaseDamage();
  int area = AreaDamage(base, cfg.aoe.aoeDamageMultiplier);
  // Only the shared roll reaches an area shot: with per-target rolls it never crits.
  const CriticalSettings& critCfg = cfg.crit;
  bool crit =
      critCfg.enableCritical && critCfg.critAffectsAoe && !critCfg.critRollPerTargetInAoe && RollCritical();
  if (crit) area = CriticalDamage(area, critCfg);
  if (auto* homing = shot->GetComponent<HomingProjectile>()) {
    if (cfg.popup.notifyPopupPayloadToEnemy)
      homing->OnProjectilePopup(
          {area, base, crit, cfg.card.grade, unit, &target, target.object().position()});
    homing->InitAoe(&target, cfg.proj.projectileSpeed, area, dir, cfg.aoe.aoeRadiusRanged, area,
                    cfg.aoe.aoeMaxTargets, cfg.aoe.aoeEnemyLayer, unit, true);
  }
  unit->ApplySortingToProjectile_Public(shot, from.y);
}

// The target is held as a Ref because it can disappear during the waits. The cap applies before
// the angles are worked out: with extraCount 8 and a cap of 6 the fan is laid out for 6 shots, and
// at a delay of 0.1 s the last leaves 0.5 s after the first.
Routine UnitAttack::CoExtraShots(Ref<Enemy> target, int extraCount, float spread) {
  if (!target || extraCount <= 0 || maxExtraProjectilePerAttack <= 0) co_return;
  int n = std::min(extraCount, maxExtraProjectilePerAttack);
  for (int i = 0; i < n; ++i) {
    if (!owner || !Active(target.get())) co_return;
    FireShot(*target, ExtraShotAngle(i, n, spread));
    if (extraProjectileDelay > 0 && i + 1 < n) co_await Seconds(extraProjectileDelay);
  }
}

Routine UnitAttack::CoExtraAreaShots(Ref<Enemy> target, int extraCount) {
  for (int i = 0; i < extraCount; ++i) {
    if (!owner || !Active(target.get())) co_return;
    FireAreaShot(*target);
    if (i + 1 < extraCount) co_await Seconds(kExtraAreaShotGap);
  }
}

// An amount of 0 or less still heals 1. The callback holds its own copy of the healer settings,
// since the shot can land after the unit that owns them is gone.
void UnitAttack::FireHealShot(Unit& ally, int amount) {
  Unit* unit = owner.get();
  const HealerSettings& healer = unit->cfg().healer;
  const Template* prefab = TemplateLibrary::Find(healer.healProjectilePrefab);
  if (!prefab) return;
  Vec3 from = FiringPoint(true);
  Vec2 dir = ShotDirection(from, ally.object().position(), healer.healAimAtTarget);
  SceneObject* shot = prefab->Instantiate(nullptr, from);
  if (auto* heal = shot->GetComponent<HealProjectile>()) {
    heal->Init(&ally, dir, healer.healProjectileSpeed, std::max(1, amount));
    // The shot shows the same effect on its ally as a heal on the spot.
    heal->onHealed = [healer](Unit& healed) { SpawnHealVfx(healer, healed); };
  }
  unit->ApplySortingToProjectile_Public(shot, from.y);
}

void UnitAttack::SpawnMeleeEffect(Enemy& target) {
  const VfxSettings& vfx = owner->cfg().vfx;
  const Template* prefab = TemplateLibrary::Find(vfx.meleeAttackVfxPrefab);
  if (!prefab) return;
  Vec3 at = target.object().position();
  if (VfxPool* pool = VfxPool::I.get()) {
    // The lifetime is set after each spawn, because a pooled object can still carry the value of
    // an earlier use.
    SceneObject* effect = pool->Spawn(prefab, at, 0);
    if (auto* pooled = effect ? effect->GetComponent<PooledVfx>() : nullptr)
      pooled->lifeTime = vfx.meleeVfxLifeTime;
    return;
  }
  Destroy(*prefab->Instantiate(nullptr, at), vfx.meleeVfxLifeTime);
}

}  // namespace keg
