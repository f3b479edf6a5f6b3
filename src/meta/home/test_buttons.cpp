/*
 * Both buttons act on the current SaveManager, and without one they log a warning and change
 * nothing.
 */
#include "meta/home/test_buttons.h"

#include <algorithm>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace keg {

void TestAddGoldButton::AddGold() {
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("[TestAddGoldButton] SaveManager.I is null");
    return;
  }
  // A negative addAmount such as -500 still calls AddGold, with 0, and logs +0.
  const int amount = std::max(0, addAmount);
  save->AddGold(amount);
  LogInfo(Format("[TestAddGoldButton] +{0} gold (now {1})", amount, save->GetGold()));
}

void TestGrantUnitsButton::GrantAll() {
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("[TestGrantUnitsButton] SaveManager.I is null");
    return;
  }
  for (const std::string& id : unitIds) {
    if (id.empty()) continue;
    save->AddUnit(id);
    if (shardsEach != 0) save->AddShards(id, shardsEach);
  }
  // Requested once, after the loop, however many units were handed over.
  if (alsoBroadcast) save->RequestBroadcastAll();
}

}  // namespace keg
