/*
 * Carries one heal from a healer to an ally: Init fixes the direction, amount and end time, Update
 * moves it until that time, and the touch of an accepted unit spends it. Init has to run before
 * the first Update, as dieAt starts at 0.
 */
#include "battle/units/heal_projectile.h"

#include <algorithm>

#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinDirSqr = 0.0001f;
constexpr float kMinSpeed = 0.01f;
constexpr float kMinLife = 0.05f;

}  // namespace

void HealProjectile::Init(Unit* ally, Vec2 direction, float newSpeed, int amount) {
  target = ally;
  dir = glm::dot(direction, direction) >= kMinDirSqr ? glm::normalize(direction) : Vec2(1, 0);
  healAmount = std::max(0, amount);
  speed = std::max(kMinSpeed, newSpeed);
  dieAt = Time().time + std::max(kMinLife, lifeTime);
}

void HealProjectile::Update() {
  if (Time().time > dieAt) {
    Destroy(object());
    return;
  }
  Vec3 p = object().position();
  object().SetPosition(p + Vec3(dir * speed * Time().deltaTime, 0));
}

void HealProjectile::OnTriggerEnter(Collider& other) {
  // Destroy is a request, so another touch can still arrive before the object goes; without this
  // check one shot could heal twice.
  if (object().IsDestroyRequested()) return;
  LogInfo("[HealProj Hit] other=" + other.object().name());
  Unit* unit = other.object().GetComponentInParent<Unit>(true);
  if (!unit) return;
  if (target && unit != target.get()) return;
  if (healAmount > 0 && unit->hp() > 0 && unit->hp() < unit->MaxHP()) {
    // Measured around Heal, so the healer is credited with the real change in HP, not with
    // healAmount.
    const int before = unit->hp();
    unit->Heal(healAmount);
    if (HealerUnit* healer = shooter.get()) healer->hpRestored += unit->hp() - before;
    if (onHealed) onHealed(*unit);
  }
  Destroy(object());
}

}  // namespace keg
