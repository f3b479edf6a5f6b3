// What a unit's hit tells the enemy's damage number: the figures, whether it was critical, and the
// grade that colours it. The enemy applies it to the next number it shows.
#pragma once

#include <string_view>

#include "battle/feedback/hit_grade.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace keg {

class Enemy;
class SceneObject;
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

// The handler name the payload is delivered to; a receiver ignores other names.
inline constexpr const char* kDamagePopupHandler = "OnDamagePopup";

// Components that take a payload by handler name. A target without one ignores the payload.
class DamagePopupReceiver {
 public:
  virtual ~DamagePopupReceiver() = default;
  // False when this receiver has no handler of that name.
  virtual bool ReceivePopupPayload(std::string_view handlerName, const DamagePopupPayload& payload) = 0;
};

// Hands the payload to every receiver on the object; false when none took it.
bool DeliverPopupPayload(SceneObject& target, std::string_view handlerName,
                         const DamagePopupPayload& payload);

}  // namespace keg
