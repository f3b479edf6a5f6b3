/*
 * Offers the payload to each matching component; `|=` does not short-circuit, so receivers after
 * the first taker are still called.
 */
#include "battle/units/damage_popup_payload.h"

#include "engine/scene/scene_object.h"

namespace keg {

bool DeliverPopupPayload(SceneObject& target, std::string_view handlerName,
                         const DamagePopupPayload& payload) {
  bool taken = false;
  for (Component* component : target.components())
    if (auto* receiver = dynamic_cast<DamagePopupReceiver*>(component))
      taken |= receiver->ReceivePopupPayload(handlerName, payload);
  return taken;
}

}  // namespace keg
