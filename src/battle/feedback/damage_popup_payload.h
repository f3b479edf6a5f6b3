// What a unit tells the enemy it is about to hit, so that the damage number shows the hit's look.
#pragma once

#include "battle/feedback/hit_grade.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class Enemy;
class Unit;

struct DamagePopupPayload {
  int damage = 0;  // final damage
  int baseDamage = 0;
  bool isCritical = false;
  HitGrade grade = HitGrade::Normal;
  Ref<Unit> source;
  Ref<Enemy> target;
  Vec3 worldPos{0, 0, 0};  // the target's position when sent
};

}  // namespace keg
