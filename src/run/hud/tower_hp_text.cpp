/*
 * Polls the run controller and writes its HP into a label, at once on enabling and then on a
 * countdown.
 */
#include "run/hud/tower_hp_text.h"

#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/label.h"
#include "run/slot_machine_flow.h"

namespace keg {

void TowerHpTextBinder::Awake() {
  if (!text) text = Ref<Label>(GetComponent<Label>());
}

void TowerHpTextBinder::OnEnable() {
  _t = 0;
  Refresh();
}

void TowerHpTextBinder::Update() {
  if (updateInterval > 0) {
    // Unscaled time keeps the text refreshing while the game's time scale is 0.
    _t -= Time().unscaledDeltaTime;
    if (_t > 0) return;
    // Restarts from the full interval; any overshoot is dropped.
    _t = updateInterval;
  }
  Refresh();
}

void TowerHpTextBinder::Refresh() {
  Label* label = text.get();
  if (!label) return;
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  label->SetText(flow ? Format("{0} / {1}", flow->HP(), flow->GetPlayerMaxHp()) : std::string());
}

}  // namespace keg
