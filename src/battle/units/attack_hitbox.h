// AttackHitbox2D: a melee area's short-lived hitbox. Its creator gives it a life, an enemy layer
// mask and its fitted size, then arms it: it collects every enemy its collider overlaps at once,
// and those its trigger contacts touch until it expires. The attack reads the hits after the next
// physics step. Without a collider it collects nothing.
#pragma once

#include <vector>

#include "battle/units/unit_settings.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Enemy;

class AttackHitbox2D : public Component {
 public:
  float lifeTime = 0.12f;
  LayerMask enemyLayer = 0;  // 0: every layer
  double dieAt = 0;

  // After the creator has configured it.
  void Arm();
  bool armed() const { return _armed; }
  // The collected enemies that still exist and are active, in the order they were found.
  std::vector<Ref<Enemy>> GetHitsSnapshot() const;

 protected:
  void Update() override;
  void OnTriggerEnter(Collider& other) override { Add(other); }
  void OnTriggerStay(Collider& other) override { Add(other); }

 private:
  void Add(Collider& collider);

  Ref<Collider> _col;
  std::vector<Ref<Enemy>> _hits;
  bool _armed = false;
};

}  // namespace keg
