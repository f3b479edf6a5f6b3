/*
 * Flies a damage shot from launch to impact. Init or InitAoe sets the kind of shot and passes the
 * rest to Begin; Update then steers, sweeps the path and moves. An enemy found by the sweep or by
 * OnTriggerEnter goes to HitEnemy, where hasHit lets just one hit through, and from there to
 * DamageOne directly or by way of Explode. One of the two Init methods must run before the first
 * Update, since dieAt starts at 0, and a popup payload must be handed over before the hit to have
 * any effect.
 */
#include "battle/units/homing_projectile.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/enemy.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/unit.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinDirSqr = 0.0001f;
constexpr float kSteerMinDistance = 0.01f;
constexpr float kDirectHitRadius = 0.01f;
constexpr int kRandomSpriteTries = 8;
constexpr int kMinRingSegments = 16;
constexpr int kMaxRingSegments = 256;
constexpr float kRingWidth = 0.03f;
constexpr float kMinRingLife = 0.01f;
constexpr float kMinRingDiameter = 0.0001f;
constexpr int kIgnoredLayer = 2;  // the layer shots never test against by default

Vec2 Xy(Vec3 v) {
  return {v.x, v.y};
}

// The cross product over the dot product gives the turn with its sign, counterclockwise positive,
// whatever the lengths: from (1, 0) to (0, 1) is 90. Rotated turns the same way, so the two can be
// combined.
float SignedAngleDeg(Vec2 from, Vec2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)) * kRadToDeg;
}

Vec2 Rotated(Vec2 v, float degrees) {
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float SpriteForwardOffset(HomingProjectile::SpriteForward forward) {
  switch (forward) {
    case HomingProjectile::SpriteForward::Up:
      return 90;
    case HomingProjectile::SpriteForward::Left:
      return 180;
    case HomingProjectile::SpriteForward::Down:
      return -90;
    case HomingProjectile::SpriteForward::Right:
      break;
  }
  return 0;
}

// HP is not looked at: an enemy at 0 HP still counts while its object is active.
bool ActiveEnemy(const Enemy* enemy) {
  return enemy && enemy->object().activeInHierarchy();
}

}  // namespace

Enemy* EnemyOf(const Collider& collider) {
  return collider.object().GetComponentInParent<Enemy>(true);
}

void HomingProjectile::Awake() {
  // With a sorting group _srs stays empty, so ApplyTopmostOrder sets either the group's order or
  // that of each renderer, not both.
  _sg = object().GetComponentInChildren<SortingGroup>(false);
  if (!_sg)
    for (SpriteRenderer* renderer : object().GetComponentsInChildren<SpriteRenderer>(true))
      _srs.emplace_back(renderer);
  if (!spriteTarget) spriteTarget = object().GetComponentInChildren<SpriteRenderer>(true);
}

void HomingProjectile::OnEnable() {
  Vec3 p = object().position();
  object().SetPosition(Vec3(p.x, p.y, FIXED_Z));
  // The first sweep starts here. Begin sets it again, so a shot moved between being enabled and
  // launched does not sweep the stretch in between.
  _prevPos = Xy(p);
  hasHit = false;
}

void HomingProjectile::Begin(Enemy* newTarget, float newSpeed, int newDamage, Vec2 initialDir,
                             Unit* shooter) {
  target = newTarget;
  attacker = shooter;
  speed = newSpeed;
  damage = newDamage;
  velocityDir = glm::dot(initialDir, initialDir) > kMinDirSqr ? glm::normalize(initialDir) : Vec2(1, 0);
  dieAt = Time().time + lifeTime;
  ApplyRandomSprite();
  if (forceTopmost) ApplyTopmostOrder();
  ApplyFacing();
  Vec3 p = object().position();
  object().SetPosition(Vec3(p.x, p.y, FIXED_Z));
  _prevPos = Xy(p);
}

void HomingProjectile::Init(Enemy* newTarget, float newSpeed, int newDamage, Vec2 initialDir, Unit* shooter) {
  useAoe = false;
  Begin(newTarget, newSpeed, newDamage, initialDir, shooter);
}

void HomingProjectile::InitAoe(Enemy* newTarget, float newSpeed, int newDamage, Vec2 initialDir, float radius,
                               int areaDamage, int maxTargets, LayerMask layer, Unit* shooter,
                               bool centerOnHitPoint) {
  useAoe = true;
  aoeDamage = areaDamage;
  // 0 means no limit in Explode, so a negative count also lifts the limit.
  aoeMaxTargets = std::max(0, maxTargets);
  aoeRadius = std::max(0.0f, radius);
  aoeEnemyLayer = layer;
  aoeCenterOnHitPoint = centerOnHitPoint;
  Begin(newTarget, newSpeed, newDamage, initialDir, shooter);
}

void HomingProjectile::Update() {
  if (hasHit) return;
  float dt = Time().deltaTime;
  if (Time().time > dieAt) {
    Destroy(object());
    return;
  }
  Vec2 position = Xy(object().position());
  if (const Enemy* aim = target.get(); ActiveEnemy(aim)) {
    Vec2 to = Xy(aim->object().position()) - position;
    // Almost on top of the target the direction to it is unreliable, so the shot keeps its course.
    if (glm::length(to) > kSteerMinDistance) {
      float angle = SignedAngleDeg(velocityDir, to);
      // At 720 degrees a second and a frame of 0.02 s the limit is 14.4 degrees, so a target 90
      // degrees off to the side takes seven frames of turning. Normalizing afterwards keeps
      // rounding errors from building up and changing the speed.
      float limit = turnRateDeg * dt;
      velocityDir = glm::normalize(Rotated(velocityDir, std::clamp(angle, -limit, limit)));
    }
  }
  Vec2 next = position + velocityDir * speed * dt;
  Enemy* hit = nullptr;
  Vec2 point{0, 0};
  if (SweepForHit(_prevPos, next, hit, point)) {
    HitEnemy(*hit, point);
    return;
  }
  object().SetPosition(Vec3(next, FIXED_Z));
  ApplyFacing();
  _prevPos = next;
}

bool HomingProjectile::SweepForHit(Vec2 from, Vec2 to, Enemy*& hit, Vec2& point) const {
  LayerMask mask = enemyLayer != 0 ? enemyLayer : ~LayerBit(kIgnoredLayer);
  Vec2 path = to - from;
  float length = glm::length(path);
  // A path this short, as in a frame with deltaTime 0, has no usable direction, and dividing by
  // its length would fail. The shot then tests the circle where it stands, which is why
  // minSweepDistance has to be above 0.
  if (length < minSweepDistance) {
    for (Collider* collider : PhysicsWorld::OverlapCircle(from, hitRadius, mask)) {
      Enemy* enemy = EnemyOf(*collider);
      if (!ActiveEnemy(enemy)) continue;
      hit = enemy;
      point = PhysicsWorld::ClosestPoint(*collider, from);
      return true;
    }
    return false;
  }
  // Results come nearest along the path first.
  for (const CastHit& cast : PhysicsWorld::CircleCastAll(from, hitRadius, path / length, length, mask)) {
    Enemy* enemy = EnemyOf(*cast.collider);
    if (!ActiveEnemy(enemy)) continue;
    hit = enemy;
    point = cast.point;
    return true;
  }
  return false;
}

void HomingProjectile::OnTriggerEnter(Collider& other) {
  if (hasHit) return;
  Enemy* enemy = EnemyOf(other);
  if (!ActiveEnemy(enemy)) return;
  HitEnemy(*enemy, PhysicsWorld::ClosestPoint(other, Xy(object().position())));
}

void HomingProjectile::HitEnemy(Enemy& enemy, Vec2 point) {
  if (hasHit) return;
  // Set before any damage is dealt, so a touch reported while the damage is being worked out, or
  // before the object is gone, cannot hit again.
  hasHit = true;
  Vec2 center = point;
  // The sweep may have met another enemy first, so this centre can lie away from the point of
  // impact. If the target is gone, the hit point stays the centre.
  if (!aoeCenterOnHitPoint)
    if (const Enemy* aim = target.get()) center = Xy(aim->object().position());
  if (useAoe) {
    if (showAoeRadiusOnAoeHit && aoeRadius > kDirectHitRadius) ShowRing(center, aoeRadius);
    Explode(center);
  } else {
    if (showHitRadiusOnSingleHit && hitRadius > kDirectHitRadius) ShowRing(point, hitRadius);
    DamageOne(enemy, damage, false);
  }
  Destroy(object());
}

void HomingProjectile::Explode(Vec2 center) {
  // aoeDamage 0 with damage 5 gives 5; with both at 0 the amount is still 1.
  int amount = std::max(1, aoeDamage > 0 ? aoeDamage : damage);
  if (aoeRadius <= kDirectHitRadius) {
    if (Enemy* aim = target.get(); ActiveEnemy(aim)) DamageOne(*aim, amount, true);
    return;
  }
  // Collected before any damage and held as Refs, because damage can remove enemies while the loop
  // below runs. An enemy with several colliders is entered once, so it is not damaged once per
  // collider.
  std::vector<Ref<Enemy>> candidates;
  if (aoeEnemyLayer != 0) {
    for (Collider* collider : PhysicsWorld::OverlapCircle(center, aoeRadius, aoeEnemyLayer)) {
      Enemy* enemy = EnemyOf(*collider);
      if (enemy && std::find(candidates.begin(), candidates.end(), enemy) == candidates.end())
        candidates.emplace_back(enemy);
    }
  } else {
    candidates = EnemyRegistry::GetAliveSnapshot();
  }
  int damaged = 0;
  for (const Ref<Enemy>& ref : candidates) {
    Enemy* enemy = ref.get();
    if (!ActiveEnemy(enemy)) continue;
    // The overlap test finds colliders that merely reach into the circle, while this measures to
    // the enemy's position. With radius 2, an enemy at 2.3 whose collider reaches in is left out,
    // just as it would be from the alive list.
    if (glm::distance(Xy(enemy->object().position()), center) > aoeRadius) continue;
    DamageOne(*enemy, amount, true);
    ++damaged;
    // Only damaged enemies use up the limit. They are taken in list order, not nearest first.
    if (aoeMaxTargets > 0 && damaged >= aoeMaxTargets) break;
  }
}

void HomingProjectile::DamageOne(Enemy& enemy, int amount, bool reportFullAmount) {
  // Watches whether the enemy still exists after TakeDamage; the skills below are skipped if it
  // does not.
  Ref<Enemy> hit = &enemy;
  int hpBefore = enemy.hp;
  Unit* source = _popupPayload ? _popupPayload->source.get() : nullptr;
  // Handed over just before the damage, as a direct hit does, so the number shows its grade.
  if (_popupPayload) {
    // An explosion calls this for several enemies, so each gets its own copy with its own target
    // and position, and the stored payload stays as it was handed over.
    DamagePopupPayload copy = *_popupPayload;
    copy.target = &enemy;
    Vec3 at = enemy.object().position();
    copy.worldPos = Vec3(at.x, at.y, FIXED_Z);
    std::string_view handler = source ? std::string_view(source->cfg().popup.popupPayloadMessageName)
                                      : std::string_view(kDamagePopupHandler);
    DeliverPopupPayload(enemy.object(), handler, copy);
  }
  int dealt = enemy.TakeDamage(amount, attacker.get());
  if (!source || !hit) return;
  UnitSkillTrigger* trigger = source->SkillTrigger();
  if (!trigger) return;
  // An area hit reports the amount it set out to deal, a single hit what TakeDamage returned.
  trigger->OnHitEnemy(enemy, reportFullAmount ? amount : dealt);
  // A kill counts only if this hit took the enemy from above 0 HP to 0 or below, so hitting one
  // already at 0 does not report a second kill.
  if (hpBefore <= 0 || enemy.hp > 0) return;
  // The hit's own skills may have swapped the trigger out.
  trigger = source->SkillTrigger();
  if (trigger) trigger->OnKillEnemy(enemy);
}

void HomingProjectile::ApplyRandomSprite() {
  // A shot launched again keeps its first sprite unless rerollSpriteOnInit is set.
  if (randomSprites.empty() || (_spriteAppliedOnce && !rerollSpriteOnInit)) return;
  const std::string* pick = nullptr;
  // Empty names are drawn again, but only up to the limit, so a list of nothing but empty names
  // ends the loop and leaves the sprite alone.
  for (int i = 0; i < kRandomSpriteTries && !pick; ++i) {
    const std::string& name = randomSprites[GameRandom().Below(static_cast<int>(randomSprites.size()))];
    if (!name.empty()) pick = &name;
  }
  if (!pick) return;
  if (SpriteRenderer* renderer = spriteTarget.get()) {
    renderer->SetSprite(*pick);
  } else {
    for (const Ref<SpriteRenderer>& ref : _srs)
      if (SpriteRenderer* r = ref.get()) r->SetSprite(*pick);
  }
  _spriteAppliedOnce = true;
}

void HomingProjectile::ApplyTopmostOrder() {
  if (SortingGroup* group = _sg.get()) {
    group->sortingOrder = topmostOrder;
    return;
  }
  for (const Ref<SpriteRenderer>& ref : _srs)
    if (SpriteRenderer* r = ref.get()) r->sortingOrder = topmostOrder;
}

void HomingProjectile::ApplyFacing() {
  if (!faceMoveDirection || glm::dot(velocityDir, velocityDir) <= 0.000001f) return;
  object().SetRotation(std::atan2(velocityDir.y, velocityDir.x) * kRadToDeg +
                       SpriteForwardOffset(spriteForward));
}

void HomingProjectile::ShowRing(Vec2 center, float radius) {
  if (radius <= 0) return;
  // With the defaults 99999 + 5 = 100004, which puts the ring above the shot's own order.
  int order = topmostOrder + ringExtraSortingOrder;
  bool forceLayer = !ringSortingLayerName.empty();
  int layer = forceLayer ? SortingLayers::Id(ringSortingLayerName) : SortingLayers::Default();
  SceneObject* ring = nullptr;
  if (const Template* prefab = TemplateLibrary::Find(rangeCirclePrefab)) {
    ring = prefab->Instantiate(nullptr, Vec3(center, FIXED_Z));
    ring->SetName("~HitRangeRing");
    // Scales the prefab from its base diameter to twice the radius: radius 2 with base 1 gives 4.
    // It multiplies the prefab's own scale, so a stretched prefab keeps its proportions, and the
    // minimum avoids dividing by zero.
    float s = 2 * radius / std::max(kMinRingDiameter, rangeCircleBaseWorldDiameter);
    Vec3 scale = ring->localScale();
    ring->SetLocalScale(Vec3(scale.x * s, scale.y * s, 1));
    ring->SetPosition(Vec3(center, FIXED_Z + ringZOffset));
    for (SortingGroup* group : ring->GetComponentsInChildren<SortingGroup>(true)) {
      group->sortingOrder = order;
      if (forceLayer) group->sortingLayer = layer;
    }
    for (Renderable* renderer : ring->GetComponentsInChildren<Renderable>(true)) {
      renderer->sortingOrder = order;
      if (forceLayer) renderer->sortingLayer = layer;
    }
  } else {
    ring = SceneObject::Create("~HitRangeRing_LR");
    ring->SetPosition(Vec3(center, FIXED_Z + ringZOffset));
    auto& line = ring->AddComponent<LineRenderer>();
    // The default 48 points lie 7.5 degrees apart. The loop stops short of the full turn because
    // line.loop joins the last point to the first.
    int n = std::clamp(ringSegments, kMinRingSegments, kMaxRingSegments);
    for (int i = 0; i < n; ++i) {
      float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
      line.points.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    line.loop = true;
    line.startWidth = line.endWidth = kRingWidth;
    line.sortingOrder = order;
    line.sortingLayer = layer;
  }
  // The ring has no parent, so it stays visible for its own time after HitEnemy destroys the shot.
  Destroy(*ring, std::max(kMinRingLife, rangeCircleLifeTime));
}

}  // namespace keg
