/*
 * Picks the nearest enemy, walks the unit into range and turns each attack into hits.
 * CombatTick_Attack steers and calls TryStartAttack, which stores the target and then leaves the
 * hit to a timer, to the clip's event with a timed fallback behind it, or lands it at once. These
 * ways meet in HandleAttackHit, which limits the hits per attack and branches by attack mode;
 * direct and area damage end in DamageAndReport. The pending targets and the hit counter link the
 * steps, so a new attack has to reset them before its first hit.
 */
#include "battle/units/unit_attack.h"

#include <algorithm>

#include "audio/audio_flow.h"
#include "battle/enemies/enemy.h"
#include "battle/run_controllers.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/attack_hitbox.h"
#include "battle/units/attack_math.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinMultiHitGap = 0.02f;
constexpr int kMaxFallbackHits = 8;
// An area no wider than this hits just the primary target.
constexpr float kDirectHitRadius = 0.01f;
// Fallback hits are timed from the attack start, but land on frame boundaries: the gap between
// two of them is judged by when they were due, with a hair of slack for the sums.
constexpr double kGapSlack = 1e-6;

// One enemy list for all attack modules, so that they do not each fetch their own every frame.
struct EnemySnapshot {
  const World* world = nullptr;
  int64_t frame = -1;
  std::vector<Ref<Enemy>> enemies;
};
EnemySnapshot s_enemySnap;

// Says nothing about HP: an enemy at 0 HP that is still in the scene passes here, but not in
// ActiveAndAlive.
bool Active(const Enemy* enemy) {
  return enemy && enemy->object().activeInHierarchy();
}

bool ActiveAndAlive(const Enemy* enemy) {
  return Active(enemy) && enemy->hp > 0;
}

float DistanceSqr(Vec3 a, Vec3 b) {
  Vec2 d{a.x - b.x, a.y - b.y};
  return glm::dot(d, d);
}

// Hits need a live run controller. A unit without stats counts as alive as long as its dead flag
// is off.
bool LiveAndAlive(const Unit* unit) {
  if (!unit || !RunControllers::Live() || unit->IsDead()) return false;
  const UnitStats* stats = unit->stats.get();
  return !stats || stats->hp > 0;
}

}  // namespace

const std::vector<Ref<Enemy>>& UnitAttack::EnemySnapshot() {
  const World* world = World::CurrentOrNull();
  int64_t frame = Time().frameCount;
  // The list is fetched once per frame and world. Enemies may leave the scene later in the same
  // frame, so users of the list check each entry again.
  if (s_enemySnap.frame != frame || s_enemySnap.world != world) {
    s_enemySnap.enemies = EnemyRegistry::GetAliveSnapshot();
    s_enemySnap.frame = frame;
    s_enemySnap.world = world;
  }
  return s_enemySnap.enemies;
}

void UnitAttack::CombatTick_Attack() {
  Unit* unit = owner.get();
  if (!unit) return;
  // Goes first, as an attack started further down overwrites the pending target this hit needs.
  LandScheduledHit();

  Vec3 at = unit->object().position();
  Enemy* target = nullptr;
  float best = 0;
  for (const Ref<Enemy>& ref : EnemySnapshot()) {
    Enemy* enemy = ref.get();
    if (!Active(enemy)) continue;
    float d = DistanceSqr(enemy->object().position(), at);
    // On equal distances the earlier enemy in the list stays the target.
    if (!target || d < best) {
      target = enemy;
      best = d;
    }
  }
  if (!target) {
    unit->SetMoving(false);
    unit->ReturnHomeTick();
    return;
  }

  Vec3 targetPos = target->object().position();
  unit->FaceToTarget(targetPos);
  // Both sides are squared: an enemy 3 across and 4 up gives 25, which is just within a range of
  // 5.
  if (best <= unit->GetRangeSqr()) {
    if (unit->cfg().sep.useSeparation) {
      // A unit in range no longer walks, so half the separation push is applied here to keep
      // fighters from standing on one another.
      Vec2 push = unit->GetUnitSeparationOffset_Throttled() * 0.5f;
      unit->object().SetPosition(at + Vec3(push, 0));
    }
    unit->SetMoving(false);
    TryStartAttack(*target);
    return;
  }
  // An attack holds the unit in place for its stop duration, even if the target has moved out of
  // range.
  if (Time().time < unit->StopMoveUntil()) {
    unit->SetMoving(false);
    return;
  }
  unit->SetMoving(true);
  unit->MoveTowards(targetPos);
}

void UnitAttack::TryStartAttack(Enemy& target) {
  Unit* unit = owner.get();
  double now = Time().time;
  if (!unit || now < nextAttackTime) return;
  const UnitSkillTrigger* trigger = unit->SkillTrigger();
  AttackTiming timing =
      AttackTimingFor(unit->GetInterval(), trigger ? trigger->GetAttackSpeedMultiplier() : 1, attackHitDelay);
  // The cooldown runs from the start of the attack, whether or not a hit lands later.
  nextAttackTime = now + timing.cooldown;

  attackStartTarget = &target;
  unit->SetStopMoveUntil(now + std::max(0.0f, unit->GetStopDuration()));
  hitsThisAttack = 0;
  // Far enough back for the first hit of the attack to pass the gap check.
  lastHitTime = -999;
  pendingEnemyTarget = &target;
  pendingAttackTarget = &target;
  attackHitReceivedThisAttack = false;
  unit->SetMoving(false);
  fallbackArmed = false;

  if (useCodeDrivenAttackHit) {
    attackHitScheduled = true;
    attackHitTime = now + timing.hitDelay;
    CancelFallback();
  }
  // Only a controller with the trigger can play the clip that sends the hit event. Without one the
  // hit lands at once further down, unless the timer already has it.
  if (unit->animator() && unit->HasAttackTriggerParam_Public()) {
    unit->TriggerAttackAnim_Public();
    if (!useCodeDrivenAttackHit) ArmFallback(unit->attackMode() == Unit::AttackMode::MeleeMulti ? 0 : 1);
    return;
  }
  if (!useCodeDrivenAttackHit) OnAttackHit();
}

void UnitAttack::ArmFallback(int hits) {
  const Unit* unit = owner.get();
  if (!unit || !unit->settings.useAttackHitFallback) return;
  // Has to come before the flag is set, because it clears that flag too.
  CancelFallback();
  fallbackArmed = true;
  // 0 asks for the multi-hit count.
  if (hits == 0) hits = std::clamp(unit->settings.fallbackMaxHitsForMeleeMulti, 1, kMaxFallbackHits);
  // With a delay of 0.3, a gap of 0.1 and three hits, the calls are due 0.3, 0.4 and 0.5 seconds
  // after the attack starts.
  float delay = std::max(0.0f, unit->settings.attackHitFallbackDelay);
  float gap = std::max(kMinMultiHitGap, unit->cfg().multi.multiHitMinGap);
  for (int i = 0; i < hits; ++i)
    _fallbackCalls.push_back(StartRoutine(CoFallbackCall(delay + gap * static_cast<float>(i))));
}

Routine UnitAttack::CoFallbackCall(float delay) {
  // Taken before the wait, since the routine may resume late. Hits due at 0.30 and 0.35 that run
  // at 0.32 and 0.36 still count as 0.05 apart, and the second is not dropped.
  double due = Time().time + delay;
  co_await Seconds(delay);
  _fallbackDue = due;
  FallbackAttackHit_Invoke();
  _fallbackDue.reset();
}

void UnitAttack::CancelFallback() {
  for (RoutineHandle& call : _fallbackCalls)
    if (call) StopRoutine(call);
  _fallbackCalls.clear();
  fallbackArmed = false;
}

void UnitAttack::FallbackAttackHit_Invoke() {
  if (!fallbackArmed) return;
  // A real event makes the remaining fallback hits needless. Fallback hits leave this flag alone,
  // or the first of a multi-hit series would cancel the others.
  if (attackHitReceivedThisAttack) {
    CancelFallback();
    return;
  }
  Unit* unit = owner.get();
  if (!unit) return;
  LogWarning("[UnitAttack] Fallback hit used: " + unit->object().name());
  if (!LiveAndAlive(unit)) return;
  if (unit->IsHealerMode())
    HandleHealHit();
  else
    HandleAttackHit();
}

void UnitAttack::OnAttackHit() {
  Unit* unit = owner.get();
  // Fighters with code-driven hits ignore the clip's events.
  if (useCodeDrivenAttackHit && !(unit && unit->IsHealerMode())) return;
  // Set before the alive check, so that an event which deals no damage also holds off the
  // fallback.
  attackHitReceivedThisAttack = true;
  if (!LiveAndAlive(unit)) return;
  if (unit->IsHealerMode())
    HandleHealHit();
  else
    HandleAttackHit();
}

void UnitAttack::LandScheduledHit() {
  if (!useCodeDrivenAttackHit || !attackHitScheduled || Time().time < attackHitTime) return;
  attackHitScheduled = false;
  Unit* unit = owner.get();
  if (!LiveAndAlive(unit)) return;
  // If the target died before the hit was due, the attack is lost; no other enemy is chosen and
  // the cooldown runs on.
  if (!ActiveAndAlive(pendingAttackTarget.get())) {
    ClearPendingTargets();
    return;
  }
  // HandleAttackHit reads pendingEnemyTarget, so the target stored with the timer is copied there.
  pendingEnemyTarget = pendingAttackTarget;
  attackHitReceivedThisAttack = true;
  HandleAttackHit();
  const MultiHitSettings& multi = unit->cfg().multi;
  // Multi-hit attacks book one further hit at a time, counted from now, until the maximum is
  // reached or the target is gone.
  if (unit->attackMode() == Unit::AttackMode::MeleeMulti && hitsThisAttack < multi.maxHitsPerAttack &&
      ActiveAndAlive(pendingEnemyTarget.get())) {
    attackHitScheduled = true;
    attackHitTime = Time().time + std::max(kMinMultiHitGap, multi.multiHitMinGap);
  }
}

void UnitAttack::ClearPendingTargets() {
  pendingEnemyTarget.Reset();
  pendingAttackTarget.Reset();
}

// Lands one hit of the current attack on the pending target. Modes with a single hit clear the
// target afterwards; MeleeMulti keeps it until its last hit, so that the next event or timer still
// finds it.
void UnitAttack::HandleAttackHit() {
  Unit* unit = owner.get();
  Enemy* target = pendingEnemyTarget.get();
  if (!unit || !ActiveAndAlive(target)) {
    ClearPendingTargets();
    attackHitScheduled = false;
    attackHitTime = 0;
    return;
  }
  using Mode = Unit::AttackMode;
  const Mode mode = unit->attackMode();
  const UnitSettingGroups& cfg = unit->cfg();
  // One hit is all these modes get, so waiting fallback calls can go. MeleeMulti still needs its
  // own.
  if (unit->settings.useAttackHitFallback && mode != Mode::MeleeMulti) CancelFallback();

  if (mode == Mode::MeleeMulti) {
    if (hitsThisAttack >= cfg.multi.maxHitsPerAttack) {
      ClearPendingTargets();
      CancelFallback();
      return;
    }
    double now = _fallbackDue.value_or(Time().time);
    // A hit that comes too early is dropped without being counted, and the target stays pending
    // for the next one.
    if (now - lastHitTime + kGapSlack < cfg.multi.multiHitMinGap) return;
    if (cfg.multi.multiHitRequireSameTarget && pendingEnemyTarget != attackStartTarget) return;
    lastHitTime = now;
    ++hitsThisAttack;
  } else {
    // A clip that sends its event twice still deals one hit.
    if (hitsThisAttack > 0) return;
    hitsThisAttack = 1;
  }

  // Damage may remove the enemy, so what runs after it, here or in a routine, goes through this
  // reference and not the raw pointer.
  Ref<Enemy> hit = target;
  switch (mode) {
    case Mode::Melee:
    case Mode::Tanker:
      SpawnMeleeEffect(*target);
      DirectDamage(*target, true);
      AudioFlow::PlayAttack();
      break;
    case Mode::Ranged: {
      FireShot(*target, 0);
      int extra = 0;
      float spread = 0;
      if (UnitSkillTrigger* trigger = unit->SkillTrigger();
          trigger && trigger->TryGetExtraProjectileAttack(extra, spread))
        StartRoutine(CoExtraShots(hit, extra, spread));
      break;
    }
    case Mode::MeleeMulti:
      SpawnMeleeEffect(*target);
      DirectDamage(*target, true);
      AudioFlow::PlayAttack();
      if (!Active(hit.get())) {
        ClearPendingTargets();
        CancelFallback();
      }
      if (hitsThisAttack < cfg.multi.maxHitsPerAttack) return;
      ClearPendingTargets();
      CancelFallback();
      return;
    case Mode::MeleeAOE: {
      AudioFlow::PlayAttack();
      // Needs both the setting and an existing template, since HitboxArea uses the template
      // without checking it; otherwise the circle is used.
      bool useHitbox = cfg.aoe.meleeAoeUseHitboxPrefab && TemplateLibrary::Find(cfg.aoe.meleeAoeHitboxPrefab);
      if (useHitbox)
        HitboxArea(*target);
      else
        CircleArea(*target, cfg.aoe.aoeRadiusMelee);
      break;
    }
    case Mode::RangedAOE: {
      FireAreaShot(*target);
      int extra = 0;
      float spread = 0;
      if (UnitSkillTrigger* trigger = unit->SkillTrigger();
          trigger && trigger->TryGetExtraProjectileAttack(extra, spread))
        StartRoutine(CoExtraAreaShots(hit, extra));
      break;
    }
    case Mode::HealRanged:
      break;
  }
  ClearPendingTargets();
}

// Damage before crits and area scaling, from at least 1. The clone's factor comes first; the
// global factor is 1 without a live controller, and the skill factors are 1 without a trigger. The
// random factor is asked for on every call, so area attacks call this once and share the result
// among their targets.
int UnitAttack::BaseDamage() {
  Unit* unit = owner.get();
  int base = std::max(1, unit->Damage());
  if (unit->isSkillClone()) base = CloneBaseDamage(base, unit->SkillCloneStatMultiplier());
  const RunController* live = RunControllers::SlotMachine();
  float global = live ? live->globalUnitDamageMult : 1;
  UnitSkillTrigger* trigger = unit->SkillTrigger();
  float skill = trigger ? trigger->GetAttackDamageMultiplier() : 1;
  float random = trigger ? trigger->GetRandomAttackDamageMultiplier() : 1;
  return ScaledDamage(base, random, global, skill);
}

bool UnitAttack::RollCritical() {
  float p = CriticalChance(owner->cfg().crit);
  // With a chance of 0.25 a draw of 0.24 is a crit and one of 0.25 is not. At 0 no random number
  // is drawn.
  return p > 0 && GameRandom().FloatBelowOne() < p;
}

void UnitAttack::DirectDamage(Enemy& target, bool allowCrit) {
  int base = BaseDamage();
  bool crit = allowCrit && RollCritical();
  DamageAndReport(target, crit ? CriticalDamage(base, owner->cfg().crit) : base, crit, base);
}

void UnitAttack::DamageAndReport(Enemy& target, int finalDamage, bool isCrit, int baseDamage) {
  Unit* unit = owner.get();
  Ref<Enemy> hit = &target;
  // Read before the damage, to tell a kill from a hit on an enemy already at 0. From 5 HP a hit of
  // 8 reports a kill; from 0 HP it reports just the hit.
  int hpBefore = target.hp;
  // The payload goes first, so that the number of this very hit shows the grade and the crit.
  unit->NotifyPopupPayload(&target, finalDamage, isCrit, baseDamage);
  int dealt = target.TakeDamage(finalDamage, unit);
  UnitSkillTrigger* trigger = unit->SkillTrigger();
  if (!trigger || !hit) return;
  trigger->OnHitEnemy(target, dealt);
  if (hpBefore <= 0 || target.hp > 0) return;
  // The hit's own skills may have swapped the trigger out.
  trigger = unit->SkillTrigger();
  if (trigger) trigger->OnKillEnemy(target);
}

void UnitAttack::CircleArea(Enemy& primary, float radius) {
  if (radius <= kDirectHitRadius) {
    DirectDamage(primary, true);
    return;
  }
  int base = BaseDamage();
  Vec3 center = primary.object().position();
  std::vector<Ref<Enemy>> targets;
  for (Collider* collider :
       PhysicsWorld::OverlapCircle({center.x, center.y}, radius, owner->cfg().aoe.aoeEnemyLayer)) {
    // An enemy may have several colliders, on child objects too; it is listed once.
    Enemy* enemy = collider->object().GetComponentInParent<Enemy>();
    if (!Active(enemy) || std::find(targets.begin(), targets.end(), enemy) != targets.end()) continue;
    targets.emplace_back(enemy);
  }
  // The primary target is hit even if the overlap query did not return it.
  if (std::find(targets.begin(), targets.end(), &primary) == targets.end()) targets.emplace_back(&primary);

  // Goes by the enemy's position, not the edge of its collider: with radius 2, one standing 2.5
  // away is dropped (6.25 against 4) although its collider reaches into the circle.
  std::erase_if(targets, [&](const Ref<Enemy>& e) {
    return Active(e.get()) && DistanceSqr(e->object().position(), center) > radius * radius;
  });
  DamageArea(targets, base);
}

void UnitAttack::DamageArea(std::vector<Ref<Enemy>>& targets, int baseDamage) {
  const UnitSettingGroups& cfg = owner->cfg();
  const CriticalSettings& crit = cfg.crit;
  int area = AreaDamage(baseDamage, cfg.aoe.aoeDamageMultiplier);
  bool critsOnAreas = crit.enableCritical && crit.critAffectsAoe;
  // One roll for the whole area, drawn only when targets do not roll for themselves.
  bool sharedRoll = critsOnAreas && !crit.critRollPerTargetInAoe && RollCritical();
  int damaged = 0;
  for (const Ref<Enemy>& ref : targets) {
    Enemy* enemy = ref.get();
    // An earlier hit in this loop may have taken this enemy out of the scene; it then does not
    // count towards the target limit.
    if (!Active(enemy)) continue;
    bool isCrit = critsOnAreas && (crit.critRollPerTargetInAoe ? RollCritical() : sharedRoll);
    DamageAndReport(*enemy, isCrit ? CriticalDamage(area, crit) : area, isCrit, baseDamage);
    ++damaged;
    // A limit of 0 or less means no limit. Otherwise list order decides who is hit.
    if (cfg.aoe.aoeMaxTargets > 0 && damaged >= cfg.aoe.aoeMaxTargets) break;
  }
}

void UnitAttack::HitboxArea(Enemy& primary) {
  Unit* unit = owner.get();
  const AoeSettings& aoe = unit->cfg().aoe;
  const Template* prefab = TemplateLibrary::Find(aoe.meleeAoeHitboxPrefab);
  Vec3 p = primary.object().position();
  Vec3 at{p.x + aoe.meleeAoeHitboxTargetOffset.x, p.y + aoe.meleeAoeHitboxTargetOffset.y, 0};
  float rotation = unit->object().rotation();
  // Fitted and given its life while still dormant, and armed only then.
  SceneObject* object = prefab->Instantiate(nullptr, at, [&](SceneObject& dormant) {
    dormant.SetRotation(rotation);
    if (aoe.meleeAoeScaleHitboxToUnit) unit->FitMeleeHitboxToUnit_Public(&dormant);
    if (auto* hitbox = dormant.GetComponent<AttackHitbox2D>()) {
      hitbox->lifeTime = aoe.meleeAoeHitboxLifeTime;
      hitbox->enemyLayer = aoe.meleeAoeEnemyLayer;
    }
  });
  AttackHitbox2D* hitbox = object->GetComponent<AttackHitbox2D>();
  if (hitbox) hitbox->Arm();
  // The damage is fixed now, though it lands after the wait. Without a hitbox component the
  // routine still runs and can damage the primary target.
  StartRoutine(CoHitboxDamage(hitbox, &primary, BaseDamage()));
}

Routine UnitAttack::CoHitboxDamage(Ref<AttackHitbox2D> hitbox, Ref<Enemy> primary, int baseDamage) {
  // The trigger contacts of the next physics step are in by then.
  co_await NextPhysicsStep();
  std::vector<Ref<Enemy>> targets;
  if (AttackHitbox2D* box = hitbox.get())
    for (const Ref<Enemy>& enemy : box->GetHitsSnapshot())
      if (Active(enemy.get()) && std::find(targets.begin(), targets.end(), enemy) == targets.end())
        targets.push_back(enemy);
  bool listed = std::find(targets.begin(), targets.end(), primary) != targets.end();
  // Unless the settings are strict, the primary target is added even if the box missed it. It
  // comes last, so a target limit may be used up before it. The owner is checked because it may
  // have gone during the wait.
  if (owner && !owner->cfg().aoe.meleeAoeStrictHitboxOnly && Active(primary.get()) && !listed)
    targets.push_back(primary);
  if (owner) DamageArea(targets, baseDamage);
}

// Leaves nextAttackTime alone, so a running cooldown goes on.
void UnitAttack::ResetAttackCycle() {
  pendingEnemyTarget.Reset();
  attackStartTarget.Reset();
  pendingAttackTarget.Reset();
  attackHitReceivedThisAttack = false;
  attackHitScheduled = false;
  hitsThisAttack = 0;
  lastHitTime = -999;
  attackHitTime = 0;
  CancelFallback();
}

// Stops every hit still waiting, so that none lands after combat. The hit counter and the start
// target stay as they are until the next attack overwrites them.
void UnitAttack::OnPhaseExitCombat() {
  pendingEnemyTarget.Reset();
  pendingAttackTarget.Reset();
  currentHealTarget.Reset();
  attackHitScheduled = false;
  attackHitTime = 0;
  CancelFallback();
}

}  // namespace keg
