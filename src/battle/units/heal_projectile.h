// HealProjectile: a heal shot. It flies straight (it does not follow its ally) and heals the ally
// it was fired at on touching it, when that ally is alive and hurt; it is used up by the touch
// either way. While its ally lives it passes through every other unit. `onHealed` (the shooter's
// heal effect) runs on the ally it healed.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class HealerUnit;
class Unit;

class HealProjectile : public Component {
 public:
  float lifeTime = 3;

  Ref<Unit> target;
  Ref<HealerUnit> shooter;  // told of the HP it gave back; may be gone by then
  Vec2 dir{1, 0};
  float speed = 10;
  int healAmount = 0;
  double dieAt = 0;
  std::function<void(Unit&)> onHealed;

  void Init(Unit* target, Vec2 dir, float speed, int healAmount);

 protected:
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace keg
