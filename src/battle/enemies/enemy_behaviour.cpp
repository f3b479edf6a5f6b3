// What an enemy does in each frame of a fight: drawing order and perspective, target choice by
// role priority, the chase with avoidance and separation, melee hits and missiles, the walk to the
// tower, siege strikes and the boss's push.
#include <algorithm>
#include <cmath>

#include "audio/audio_flow.h"
#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_projectile.h"
#include "battle/enemies/enemy_registry.h"
#include "battle/enemies/tower_registry.h"
#include "battle/feedback/hp_bar.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "battle/units/unit_registry.h"
#include "engine/core/random.h"
#include "engine/core/rounding.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr int kNoPriority = 999999;
constexpr float kStillSqr = 0.000001f;
constexpr float kMinMoveLength = 0.00001f;
constexpr float kAvoidRadius = 0.85f;
constexpr float kAvoidAheadDot = 0.35f;
constexpr float kAvoidAheadWeight = 1.5f;
constexpr float kAvoidAlong = 0.6f;
constexpr float kAvoidSideways = 2.2f;
constexpr float kPerspectiveStep = 0.01f;
constexpr float kMinFallbackDelay = 0.05f;
constexpr int kMissileExtraOrder = 5;
const Vec2 kDown{0, -1};

Vec2 Flat(Vec3 p) {
  return {p.x, p.y};
}

float DistSqr(Vec3 a, Vec3 b) {
  Vec2 d = Flat(a) - Flat(b);
  return glm::dot(d, d);
}

Vec2 NormalizedOrZero(Vec2 v, float minLength) {
  float length = glm::length(v);
  return length > minLength ? v / length : Vec2(0, 0);
}

Vec2 ClampLength(Vec2 v, float maxLength) {
  float length = glm::length(v);
  return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

bool Alive(const Unit* unit) {
  return unit && unit->object().activeInHierarchy() && !unit->IsDead() && unit->hp() > 0;
}

}  // namespace

// Squares the ranges once so that per-frame tests can compare squared distances without a root. A
// range changed later does not affect those tests until this runs again. A prioritySearchRadius
// above zero replaces aggroRadius, both for finding a target and for keeping it.
void Enemy::CacheSqr() {
  float radius = prioritySearchRadius > 0 ? prioritySearchRadius : aggroRadius;
  _aggroSqr = radius * radius;
  _meleeSqr = meleeAttackRange * meleeAttackRange;
  _rangedSqr = rangedAttackRange * rangedAttackRange;
  _siegeSqr = siegeAttackRange * siegeAttackRange;
  _aoeSqr = aoeRadius * aoeRadius;
  _sepActivateSqr = sepActivateDist * sepActivateDist;
  _sepSqr = sepRadius * sepRadius;
}

float Enemy::CurrentAttackRangeSqr() const {
  switch (attackMode) {
    case AttackMode::Ranged:
      return _rangedSqr;
    case AttackMode::SiegeAoe:
      return _siegeSqr;
    default:
      return _meleeSqr;
  }
}

// Fills one of two outlets for ApplyOrder: the sorting group when there is one, otherwise the list
// of single sprites. With a group the list stays empty, because the group's one number places what
// is under it.
void Enemy::CacheDrawingTargets() {
  _renderers.clear();
  _sortingGroup = object().GetComponentInChildren<SortingGroup>(false);
  if (!_sortingGroup)
    for (SpriteRenderer* sr : object().GetComponentsInChildren<SpriteRenderer>(true))
      _renderers.emplace_back(sr);
}

// Runs the frame as a chain of gates: dead, unbound or out of combat, stunned, not engaged, and
// only then one of three behaviours. The stunned and unengaged branches still refresh sorting, so
// draw order follows position while the enemy does not act.
void Enemy::Update() {
  if (isDead) return;
  ApplyLockedZ();
  ResolveBinding();
  if (_flowKind == FlowKind::None || BoundPhase() != GamePhase::Combat) return;
  if (isStunned) {
    // Dropping the pending target cancels a melee or ranged swing already begun: a hit that
    // arrives after the stun finds nothing to strike.
    pendingAttackTarget.Reset();
    if (useYSortingInCombat) UpdateSortingAndPerspective();
    return;
  }
  if (!BoundCombatEngaged()) {
    pendingAttackTarget.Reset();
    targetAny.Reset();
    stopMoveUntil = 0;
    if (useYSortingInCombat) UpdateSortingAndPerspective();
    return;
  }
  if (useYSortingInCombat) UpdateSortingAndPerspective();
  if (attackMode == AttackMode::SiegeAoe) {
    SiegeStep();
  } else if (enemyType == EnemyType::Boss && bossPushTower) {
    BossStep();
  } else {
    AcquireTarget();
    if (targetAny) {
      ChaseOrAttack();
    } else {
      WalkToTowerGoal();
    }
  }
}

// A lower y gives a higher order: with sortingScale 100 and no bias, y = -1.25 gives 125 and y = 2
// gives -200. The tie breaker appends a digit taken from x in tenths, so at x = 1.37 the 125
// becomes 1253, and enemies level in y can still differ.
int Enemy::ComputeOrder(float y) const {
  int base = FloorToInt(-y * float(sortingScale));
  if (!useTieBreaker) return sortingBias + base;
  int digit = std::abs(FloorToInt(object().position().x * 10)) % 10;
  return (sortingBias + base) * 10 + digit;
}

void Enemy::ApplyOrder(int order) {
  if (_sortingGroup) {
    _sortingGroup->sortingOrder = order;
  } else {
    for (const Ref<SpriteRenderer>& sr : _renderers)
      if (sr) sr->sortingOrder = order;
  }
}

void Enemy::ApplyHpBarOrder(int order) {
  if (!hpBar) return;
  if (!_hpBarGroup && !_hpBarRenderer) {
    _hpBarGroup = hpBar->object().GetComponentInChildren<SortingGroup>(true);
    _hpBarRenderer = hpBar->object().GetComponentInChildren<SpriteRenderer>(true);
  }
  if (_hpBarGroup) {
    _hpBarGroup->sortingOrder = order;
  } else if (_hpBarRenderer) {
    _hpBarRenderer->sortingOrder = order;
  }
}

void Enemy::UpdateSortingAndPerspective() {
  Vec3 position = object().position();
  int order = ComputeOrder(position.y);
  // Orders are written only when the number changes, and a locked hp bar gets its fixed order just
  // once.
  if (order != _lastSortingOrder) {
    ApplyOrder(order);
    if (!lockHpBarOrder) {
      ApplyHpBarOrder(order + hpBarExtraOrder);
    } else if (!_hpBarOrderAppliedOnce) {
      ApplyHpBarOrder(lockedHpBarOrder);
      _hpBarOrderAppliedOnce = true;
    }
    _lastSortingOrder = order;
  }
  if (!usePerspectiveScale || std::abs(position.y - _lastPerspectiveY) <= kPerspectiveStep) return;
  // t runs from 0 at perspectiveYMax to 1 at perspectiveYMin. With limits 4 and -4 and scales 0.8
  // and 1, y = 2 gives t = -2 / -8 = 0.25 and s = 0.85. Equal limits give t = 0 instead of a
  // division by zero.
  float span = perspectiveYMin - perspectiveYMax;
  float t = span == 0 ? 0 : Clamp01((position.y - perspectiveYMax) / span);
  float s = scaleAtTop + t * (scaleAtBottom - scaleAtTop);
  if (visualRoot) visualRoot->SetLocalScale(Vec3(s, s, 1));
  _lastPerspectiveY = position.y;
}

Vec2 Enemy::AimPoint(const Unit& unit) const {
  return Flat(unit.object().position() + unitAttackTargetOffset);
}

bool Enemy::RolePriorityInForce() const {
  return !(enemyType == EnemyType::Boss && !applyRolePriorityToBoss);
}

// Looks the unit's role up in a map built from rolePriorities on first use; later edits to the
// list go unseen while _rolePriorityMapBuilt is set. A role listed twice keeps its last entry, and
// negative priorities count as 0.
int Enemy::PriorityOf(const Unit* unit) const {
  if (!useRolePriority || !RolePriorityInForce() || !unit || unit->unitId.empty()) return kNoPriority;
  const UnitDatabase* catalogue = const_cast<Enemy*>(this)->Catalogue();
  const UnitDef* def = catalogue ? catalogue->GetById(unit->unitId) : nullptr;
  if (!def) return kNoPriority;
  if (!_rolePriorityMapBuilt) {
    _rolePriorityMap.clear();
    for (const RolePriority& entry : rolePriorities)
      _rolePriorityMap[entry.role] = std::max(0, entry.priority);
    _rolePriorityMapBuilt = true;
  }
  auto found = _rolePriorityMap.find(def->role);
  return found == _rolePriorityMap.end() ? kNoPriority : found->second;
}

Unit* Enemy::SearchTarget(float radiusSqr) const {
  Vec3 self = object().position();
  bool byRole = RolePriorityInForce();
  Unit* best = nullptr;
  int bestPriority = kNoPriority;
  float bestDist = std::numeric_limits<float>::infinity();
  for (const Ref<Unit>& entry : UnitRegistry::Units()) {
    Unit* unit = entry.get();
    if (!Alive(unit)) continue;
    float dist = DistSqr(unit->object().position(), self);
    if (dist > radiusSqr) continue;
    int priority = byRole ? PriorityOf(unit) : kNoPriority;
    // The smaller priority number wins and distance only breaks ties: a unit of priority 1 at
    // distance 3 beats one of priority 2 at distance 1. With role priority out of force all units
    // tie, so the nearest is taken.
    if (!best || priority < bestPriority || (priority == bestPriority && dist < bestDist)) {
      best = unit;
      bestPriority = priority;
      bestDist = dist;
    }
  }
  return best;
}

// Besides storing the target, this picks a random spot near it, so that enemies chasing one unit
// do not all head for the same point.
void Enemy::SetTarget(Unit* unit) {
  targetAny = unit;
  if (!unit && !lastTarget) return;
  lastTarget = unit;
  if (!unit) {
    targetOffset = Vec3(0, 0, 0);
    return;
  }
  Vec2 d = AimPoint(*unit) - Flat(object().position());
  d = glm::dot(d, d) < 0.0001f ? kDown : glm::normalize(d);
  Random& rng = GameRandom();
  float angle = rng.Range(-90, 90) * kDegToRad;
  // Turns the direction towards the unit by up to 90 degrees either way. For a unit straight
  // below, the turned vector does not point up, so the clamp of y to zero leaves a sideways
  // offset.
  Vec2 rotated{d.x * std::cos(angle) - d.y * std::sin(angle), d.x * std::sin(angle) + d.y * std::cos(angle)};
  float m = rng.Range(0.4f * targetOffsetRadius, targetOffsetRadius);
  targetOffset = Vec3(m * rotated.x, std::max(0.0f, m * rotated.y), 0);
}

void Enemy::AcquireTarget() {
  double now = Time().time;
  Vec2 self = Flat(object().position());
  Unit* target = targetAny.get();
  if (target && now >= nextOffsetRefreshTime) {
    Vec2 toAim = AimPoint(*target) - self;
    // Only an enemy still out of reach gets a new offset; within range, a jump of the goal could
    // put it out of reach between strikes.
    if (glm::dot(toAim, toAim) > CurrentAttackRangeSqr()) {
      nextOffsetRefreshTime = now + offsetRefreshInterval;
      Random& rng = GameRandom();
      Vec2 dir = NormalizedOrZero(rng.InsideUnitCircle(), 0);
      float m = rng.Range(0.4f * targetOffsetRadius, targetOffsetRadius);
      targetOffset = Vec3(dir.x * m, std::max(0.0f, dir.y * m), 0);
    }
  }
  // A live target within the aggro radius is kept. At the refresh interval it gives way only to a
  // strictly better priority, not to a merely nearer unit, which stops the enemy from switching
  // back and forth between equals.
  if (Alive(target)) {
    Vec2 toAim = AimPoint(*target) - self;
    if (glm::dot(toAim, toAim) <= _aggroSqr) {
      if (now < nextPriorityRefreshTime) return;
      nextPriorityRefreshTime = now + priorityRefreshInterval;
      if (!RolePriorityInForce()) return;
      Unit* found = SearchTarget(_aggroSqr);
      if (found && PriorityOf(found) < PriorityOf(target)) SetTarget(found);
      return;
    }
    // A dead or escaped target is dropped first; the search below then runs in this same call if
    // its own interval has passed.
    SetTarget(nullptr);
  }
  if (now < nextTargetSearchTime) return;
  nextTargetSearchTime = now + targetSearchInterval;
  SetTarget(SearchTarget(_aggroSqr));
}

void Enemy::ChaseOrAttack() {
  Unit* target = targetAny.get();
  if (!Alive(target)) {
    SetTarget(nullptr);
    return;
  }
  if (Time().time < stopMoveUntil) return;
  Vec2 position = Flat(object().position());
  // The goal is the aim point plus the enemy's own offset, and the attack range is measured to
  // that goal, not to the unit's position.
  Vec2 v = AimPoint(*target) + Flat(targetOffset) - position;
  float distSqr = glm::dot(v, v);
  if (distSqr <= CurrentAttackRangeSqr()) {
    if (distSqr > kStillSqr) Face(v);
    TryAttackUnit(target);
    return;
  }
  Vec2 dir = distSqr <= kStillSqr ? kDown : v / std::sqrt(distSqr);
  // Neighbours bend the heading, and the sum is normalised again so that they change the direction
  // but not the speed. If they cancel the heading, the enemy stands still for the frame.
  Vec2 move = dir + Avoidance(dir);
  if (useSeparation) move += Separation() * goalSepBlend;
  move = NormalizedOrZero(move, kMinMoveLength);
  Face(move);
  StepTo(position + move * GetCurrentMoveSpeed() * Time().deltaTime);
}

// Keeps a tower that is still active and otherwise asks the registry at most once per
// towerReacquireInterval. Callers must be ready for a null tower: WalkToTowerGoal then heads
// straight down, and SiegeStep hands over to it.
void Enemy::ReacquireTower() {
  bool usable = towerTarget && towerTarget->activeInHierarchy();
  if (usable || Time().time < nextTowerSearchTime) return;
  nextTowerSearchTime = Time().time + towerReacquireInterval;
  towerTarget = TowerRegistry::Nearest(towerTag, object().position());
}

void Enemy::WalkToTowerGoal() {
  if (Time().time < stopMoveUntil) return;
  ReacquireTower();
  Vec2 position = Flat(object().position());
  Vec2 dir = kDown;
  if (towerTarget) {
    Vec2 toTower = Flat(towerTarget->position()) - position;
    if (glm::length(toTower) > 0.001f) dir = glm::normalize(toTower);
  }
  if (useSeparation) {
    Vec2 sep = Separation();
    if (glm::length(sep) > 0.001f) dir = NormalizedOrZero(dir + sep * goalSepBlend, kMinMoveLength);
  }
  Face(dir);
  StepTo(position + dir * GetCurrentMoveSpeed() * Time().deltaTime);
}

// Walks until the tower is within siegeAttackRange, then strikes once per unitAttackInterval. With
// an animator the damage waits for OnAttackHit; without one it falls at once.
void Enemy::SiegeStep() {
  double now = Time().time;
  if (now < stopMoveUntil) return;
  ReacquireTower();
  if (!towerTarget || !towerTarget->activeInHierarchy()) {
    WalkToTowerGoal();
    return;
  }
  if (DistSqr(towerTarget->position(), object().position()) > _siegeSqr) {
    WalkToTowerGoal();
    return;
  }
  if (now < nextUnitAttackTime) return;
  nextUnitAttackTime = now + unitAttackInterval;
  stopMoveUntil = now + attackStopDuration;
  if (animator) {
    animator->SetTrigger(attackTriggerName);
  } else {
    OnAttackHit();
  }
}

// Pushes on towards the tower first, then strikes the nearest live unit in range without chasing
// it. A strike sets stopMoveUntil, which pauses the push; once that runs out the boss walks on
// even while the next strike is cooling down.
void Enemy::BossStep() {
  if (Time().time < stopMoveUntil) return;
  WalkToTowerGoal();
  Vec3 self = object().position();
  float searchSqr = bossAttackSearchRadius * bossAttackSearchRadius;
  Unit* nearest = nullptr;
  float nearestSqr = 0;
  for (const Ref<Unit>& entry : UnitRegistry::Units()) {
    Unit* unit = entry.get();
    if (!Alive(unit)) continue;
    float dist = DistSqr(unit->object().position(), self);
    if (dist > searchSqr || (nearest && dist >= nearestSqr)) continue;
    nearest = unit;
    nearestSqr = dist;
  }
  if (nearest && nearestSqr <= CurrentAttackRangeSqr()) TryAttackUnit(nearest);
}

void Enemy::TryAttackUnit(Unit* unit) {
  double now = Time().time;
  if (!Alive(unit) || isDead || isStunned || now < nextUnitAttackTime) return;
  // This test stands before the cooldown is set, so a ranged enemy without a missile neither stops
  // nor spends its interval.
  if (attackMode == AttackMode::Ranged && !projectilePrefab) return;
  stopMoveUntil = now + attackStopDuration;
  pendingAttackTarget = unit;
  nextUnitAttackTime = now + unitAttackInterval;
  // Each swing gets a new number; a timer left over from an earlier swing sees a different one and
  // does nothing.
  int sequence = ++pendingAttackSequence;
  if (!animator) {
    OnAttackHit();
    return;
  }
  animator->SetTrigger(attackTriggerName);
  // An animator on a child sends its hit event to the child, never here: strike on a timer.
  if (&animator->object() != &object())
    StartRoutine(CoFallbackHit(sequence, std::max(kMinFallbackDelay, unitAttackInterval * 0.5f)));
}

Routine Enemy::CoFallbackHit(int sequence, float delay) {
  co_await Seconds(delay);
  // OnAttackHit clears the pending target, so if the swing has already struck, the timer ends here
  // and the blow lands once. With an attack interval of 1 second the timer waits 0.5; with 0.06
  // the wait is raised to 0.05.
  if (isDead || isStunned || pendingAttackSequence != sequence || !pendingAttackTarget) co_return;
  OnAttackHit();
}

void Enemy::OnAttackHit() {
  if (isDead || isStunned) return;
  if (attackMode == AttackMode::SiegeAoe) {
    SiegeHit();
    return;
  }
  Unit* target = pendingAttackTarget.get();
  if (!target) return;
  // The target may have died between swing and hit; then no damage is dealt, but the pending
  // target is still cleared below.
  if (Alive(target)) {
    if (attackMode == AttackMode::Melee) {
      AudioFlow::PlayEnemyAttack();
      target->TakeDamage(damageToUnit);
      if (!Alive(target)) SetTarget(nullptr);
    } else if (attackMode == AttackMode::Ranged && projectilePrefab) {
      FireAt(*target);
    }
  }
  pendingAttackTarget.Reset();
}

void Enemy::SiegeHit() {
  if (!towerTarget) return;
  AudioFlow::PlayEnemyAttack();
  if (DistSqr(towerTarget->position(), object().position()) <= _aoeSqr)
    DamagePlayer(std::max(0, aoeDamageToPlayer));
}

void Enemy::FireAt(Unit& unit) {
  Vec3 start = projectileSpawn ? projectileSpawn->position() : object().position();
  Vec2 aim = projectileAimAtTarget ? AimPoint(unit) : Flat(start) + fallbackShootDir;
  Vec2 dir = aim - Flat(start);
  // A target within 0.01 units of the start point gives no usable direction, so the fallback takes
  // over.
  if (glm::dot(dir, dir) < 0.0001f) dir = fallbackShootDir;
  dir = NormalizedOrZero(dir, 0);
  SceneObject* missile = projectilePrefab->Instantiate(nullptr, start);
  if (EnemyProjectile* shot = missile->GetComponent<EnemyProjectile>()) {
    shot->Init(Vec3(dir, 0), projectileSpeed, damageToUnit, this);
    shot->SetSortingLikeOwner(this, object().position().y, kMissileExtraOrder);
  } else if (Rigidbody* body = missile->GetComponent<Rigidbody>()) {
    body->velocity = dir * projectileSpeed;
  }
  AudioFlow::PlayEnemyAttack();
}

void Enemy::Face(Vec2 dir) {
  if (!flipByMoveDirection || !sprite || std::abs(dir.x) < 0.001f) return;
  // The art faces left; it is mirrored to walk right.
  sprite->flipX = dir.x > 0;
}

void Enemy::StepTo(Vec2 next) {
  Vec3 at = object().position();
  EnemyRegistry::NoteStep(glm::length(next - Flat(at)));
  object().SetPosition(Vec3(next, at.z));
}

Vec2 Enemy::Avoidance(Vec2 desired) const {
  Vec2 self = Flat(object().position());
  Vec2 sum{0, 0};
  int n = 0;
  for (const Enemy* other : EnemyRegistry::Near(self, kAvoidRadius)) {
    if (other == this) continue;
    Vec2 toOther = Flat(other->object().position()) - self;
    float d = glm::length(toOther);
    if (d <= 0.001f || d > kAvoidRadius) continue;
    Vec2 toward = toOther / d;
    float w = 1 - d / kAvoidRadius;
    if (glm::dot(desired, toward) > kAvoidAheadDot) w *= kAvoidAheadWeight;
    sum -= toward * w;
    ++n;
  }
  if (n == 0) return {0, 0};
  Vec2 a = sum / float(n);
  // The whole push counts at 0.6 and its part across the heading is added at 2.2, so the enemy
  // slips round a neighbour more than it backs away from it.
  Vec2 result = a * kAvoidAlong + (a - desired * glm::dot(desired, a)) * kAvoidSideways;
  return ClampLength(result, 1);
}

Vec2 Enemy::Separation() const {
  if (!useSeparation) return {0, 0};
  Vec2 self = Flat(object().position());
  Vec2 sum{0, 0};
  int n = 0;
  for (const Enemy* other : EnemyRegistry::Near(self, std::min(sepActivateDist, sepRadius))) {
    if (other == this) continue;
    Vec2 away = self - Flat(other->object().position());
    float dSqr = glm::dot(away, away);
    if (dSqr <= kStillSqr || dSqr > _sepActivateSqr || dSqr > _sepSqr) continue;
    float d = std::sqrt(dSqr);
    // The push fades linearly to 0 at sepRadius; at half that distance the weight is 0.5.
    // Averaging keeps a crowd from adding up to an ever larger push, and sepMaxDir caps the scaled
    // result.
    sum += away / d * (1 - d / std::max(sepRadius, 0.0001f));
    ++n;
  }
  if (n == 0) return {0, 0};
  return ClampLength(sum / float(n) * sepStrength, sepMaxDir);
}

}  // namespace keg
