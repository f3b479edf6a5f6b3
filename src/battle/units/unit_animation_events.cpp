/*
 * Passes animation events, which come in as named messages, on to the battle code. The hit relay
 * looks up its unit and attack module on waking and again at a hit if the module is not there; the
 * footstep component takes its event and does nothing more.
 */
#include "battle/units/unit_animation_events.h"

#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "battle/units/unit_attack.h"
#include "engine/scene/scene_object.h"

namespace keg {

void UnitAnimationEventRelay::Resolve() {
  unit = object().GetComponentInParent<Unit>(true);
  // The unit's own module wins over one found by searching the parents.
  if (Unit* u = unit.get(); u && u->AttackModule())
    attackModule = u->AttackModule();
  else
    attackModule = object().GetComponentInParent<UnitAttack>(true);
}

void UnitAnimationEventRelay::OnAttackHit() {
  if (!attackModule) Resolve();
  if (UnitAttack* attack = attackModule.get()) {
    attack->OnAttackHit();
    return;
  }
  // A card shop healer casts its heal on the same event.
  if (HealerUnit* healer = object().GetComponentInParent<HealerUnit>(true)) healer->OnAttackHit();
}

std::optional<MessageValue> UnitAnimationEventRelay::OnMessage(std::string_view name,
                                                               const MessageValue& /*arg*/) {
  // An empty optional marks a message not handled here; a handled one answers with an empty value.
  if (name != "OnAttackHit") return std::nullopt;
  OnAttackHit();
  return MessageValue{};
}

void UnitFootstepEvent::Awake() {
  unit = object().GetComponentInParent<Unit>(true);
}

std::optional<MessageValue> UnitFootstepEvent::OnMessage(std::string_view name, const MessageValue& /*arg*/) {
  if (name != "PlayFootstep") return std::nullopt;
  PlayFootstep();
  return MessageValue{};
}

}  // namespace keg
