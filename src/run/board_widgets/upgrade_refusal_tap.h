// UpgradeRefusalTap: on a grade's buy button. A button the points cannot pay is shut and takes no
// tap, so this one hands the tap to the grades, whose refusal then tells the player the points
// are short. A grade at its top level stays silent: its button reads "MAX".
#pragma once

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"

namespace keg {

class UpgradeRefusalTap : public Component, public IPointerClickHandler {
 public:
  UnitRare rarity = UnitRare::normal;

  void OnPointerClick(PointerEvent& event) override;
};

}  // namespace keg
