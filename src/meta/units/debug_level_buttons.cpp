/*
 * Wires up to three buttons, skipping unset ones, so that a press sets the level of all owned
 * units.
 */
#include "meta/units/debug_level_buttons.h"

#include "account/save_manager.h"
#include "engine/widgets/button.h"

namespace keg {

void DebugLevelButtons::Awake() {
  auto bind = [this](const Ref<Button>& button, int level) {
    Button* b = button.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    // The save manager is looked up at each press, so it need not exist yet when the buttons are
    // wired.
    b->onClick.AddListener(*this, [level] {
      if (SaveManager::I) SaveManager::I->DebugSetAllOwnedUnitLevels(level);
    });
  };
  bind(setAllLevel1Button, 1);
  bind(setAllLevel4Button, 4);
  bind(setAllLevel6Button, 6);
}

}  // namespace keg
