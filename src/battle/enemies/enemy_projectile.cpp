/*
 * Flies a missile on a fixed heading until it hits or its time runs out. Init must run before the
 * first Update, since it sets the heading, the speed and the time of death; with dieAt still 0,
 * Update would destroy the missile.
 */
#include "battle/enemies/enemy_projectile.h"

#include "battle/enemies/enemy.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "engine/physics/collider.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinDirLength = 0.00001f;

}  // namespace

void EnemyProjectile::Awake() {
  for (SortingGroup* group : object().GetComponentsInChildren<SortingGroup>(false)) {
    _sg = group;
    break;
  }
  if (_sg) return;
  for (SpriteRenderer* sr : object().GetComponentsInChildren<SpriteRenderer>(true)) _srs.emplace_back(sr);
}

// A direction of almost no length becomes zero, and the missile then stays in place until lifeTime
// ends.
void EnemyProjectile::Init(Vec3 direction, float flySpeed, int hitDamage, Enemy* shooter) {
  dir = glm::length(direction) > kMinDirLength ? glm::normalize(direction) : Vec3(0, 0, 0);
  speed = flySpeed;
  damage = hitDamage;
  owner = shooter;
  dieAt = Time().time + lifeTime;
}

void EnemyProjectile::Update() {
  if (Time().time > dieAt) {
    Destroy(object());
    return;
  }
  object().SetPosition(object().position() + dir * speed * Time().deltaTime);
}

void EnemyProjectile::OnTriggerEnter(Collider& other) {
  if (_hasHit) return;
  SceneObject& hit = other.object();
  // A dead unit fails this test without setting _hasHit, so the missile flies on and can still hit
  // another.
  if (Unit* unit = hit.GetComponentInParent<Unit>(); unit && unit->hp() > 0) {
    _hasHit = true;
    unit->TakeDamage(damage);
    Destroy(object());
    return;
  }
  if (HealerUnit* healer = hit.GetComponentInParent<HealerUnit>(); healer && healer->hp > 0) {
    _hasHit = true;
    healer->TakeDamage(damage);
    Destroy(object());
  }
}

void EnemyProjectile::SetSortingLikeOwner(const Enemy* shooter, float yForOrder, int extraOrder) {
  if (!shooter) return;
  // If the shooter's order at that height is 125, an extraOrder of 5 gives 130, in front of the
  // shooter.
  ApplyOrder(shooter->ComputeOrderForExternal(yForOrder) + extraOrder);
}

void EnemyProjectile::SetSortingTopmost() {
  ApplyOrder(topmostOrder);
}

void EnemyProjectile::ApplyOrder(int order) {
  if (_sg) {
    _sg->sortingOrder = order;
    return;
  }
  for (const Ref<SpriteRenderer>& sr : _srs)
    if (sr) sr->sortingOrder = order;
}

}  // namespace keg
