/*
 * Arm seeds the hit list with one overlap query, and later trigger contacts extend it through the
 * same filter in Add. Update destroys the whole object once dieAt has passed.
 */
#include "battle/units/attack_hitbox.h"

#include <algorithm>

#include "battle/enemies/enemy.h"
#include "battle/units/homing_projectile.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinLife = 0.01f;

}  // namespace

void AttackHitbox2D::Arm() {
  _col = object().GetComponent<Collider>();
  if (!_col) _col = object().GetComponentInChildren<Collider>(true);
  dieAt = Time().time + std::max(kMinLife, lifeTime);
  _hits.clear();
  _armed = true;
  const Collider* own = _col.get();
  // Armed with dieAt already set, so an object without a collider still expires.
  if (!own) return;
  // Queries read the pose from the transform, so the fitted size counts at once.
  const ColliderShape& shape = own->worldShape();
  // The circle encloses the box: a 3 x 4 box gives reach 2.5. The exact overlap test then drops
  // what only the circle touches.
  Rect box = ShapeBounds(shape);
  float reach = glm::length(box.size()) * 0.5f;
  for (Collider* other :
       PhysicsWorld::OverlapCircle(box.center(), reach, enemyLayer != 0 ? enemyLayer : kAllLayers))
    if (other != own && PhysicsWorld::Overlap(*own, *other)) Add(*other);
}

void AttackHitbox2D::Add(Collider& collider) {
  if (!_armed) return;
  // Trigger contacts bypass the query's mask, so it is checked here.
  if (enemyLayer != 0 && !(enemyLayer & LayerBit(collider.layer()))) return;
  Enemy* enemy = EnemyOf(collider);
  if (!enemy || !enemy->object().activeInHierarchy()) return;
  // Repeated stay contacts, or several colliders on one enemy, count once.
  if (std::find(_hits.begin(), _hits.end(), enemy) == _hits.end()) _hits.emplace_back(enemy);
}

std::vector<Ref<Enemy>> AttackHitbox2D::GetHitsSnapshot() const {
  std::vector<Ref<Enemy>> hits;
  for (const Ref<Enemy>& enemy : _hits)
    if (enemy && enemy->object().activeInHierarchy()) hits.push_back(enemy);
  return hits;
}

void AttackHitbox2D::Update() {
  if (_armed && Time().time >= dieAt) Destroy(object());
}

}  // namespace keg
