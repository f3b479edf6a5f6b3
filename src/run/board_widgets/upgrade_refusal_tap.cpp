/*
 * Passes a tap on a shut buy button to TryBuy while the grade can rise. An interactable button
 * handles its own tap, so nothing is forwarded then.
 */
#include "run/board_widgets/upgrade_refusal_tap.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "run/upgrade_po.h"

namespace keg {

void UpgradeRefusalTap::OnPointerClick(PointerEvent& event) {
  UpgradePo* grades = UpgradePo::I.get();
  const Button* button = GetComponent<Button>();
  if (event.endedDrag || !grades || !button || button->IsInteractable()) return;
  UpgradePo::GradeUpgrade* grade = grades->FindGrade(rarity);
  if (grade && grade->CanRise()) grades->TryBuy(*grade);
}

}  // namespace keg
