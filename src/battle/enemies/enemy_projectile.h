// EnemyProjectile: a ranged enemy's missile. It flies straight at its speed, hurts the first live
// unit (or healer) whose collider it enters, and is gone after lifeTime seconds. Enemies, dead
// units and scenery it passes through.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Enemy;
class SortingGroup;
class SpriteRenderer;

class EnemyProjectile : public Component {
 public:
  Vec3 dir{0, 0, 0};  // unit length or zero
  float speed = 0;
  int damage = 0;
  Ref<Enemy> owner;
  float lifeTime = 3;
  double dieAt = 0;
  int topmostOrder = 99999;

  void Init(Vec3 direction, float flySpeed, int hitDamage, Enemy* shooter);
  // Draws like the owner would at height y, plus extraOrder.
  void SetSortingLikeOwner(const Enemy* shooter, float yForOrder, int extraOrder);
  void SetSortingTopmost();
  bool hasHit() const { return _hasHit; }

 protected:
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void ApplyOrder(int order);

  Ref<SortingGroup> _sg;
  std::vector<Ref<SpriteRenderer>> _srs;
  // Destruction waits for the end of the frame; a second collider entered meanwhile is not hit.
  bool _hasHit = false;
};

}  // namespace keg
