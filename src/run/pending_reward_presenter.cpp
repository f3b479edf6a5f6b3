/*
 * Pays waiting rewards once the save is loaded: first the single PendingReward, then the
 * PendingRewards queue until it is empty. Both go through Pay, which adds the shards, marks the
 * tag on the device and then shows the card.
 */
#include "run/pending_reward_presenter.h"

#include "account/pending_rewards.h"
#include "account/save_manager.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {

void PendingRewardPresenter::Start() {
  StartRoutine(CoPresent());
}

Routine PendingRewardPresenter::CoPresent() {
  if (!gacha) co_return;
  while (!SaveManager::I || !SaveManager::I->IsLoaded()) co_await NextFrame();
  std::string unitId, tag;
  int shards = 0;
  if (PendingReward::TryGet(unitId, shards, tag)) {
    Pay(unitId, shards, tag);
    PendingReward::Clear();
  }
  bool popped = false;
  while (PendingRewards::Count() > 0) {
    popped = true;
    if (PendingRewards::TryPop(unitId, shards, tag)) Pay(unitId, shards, tag);
  }
  if (popped) PendingRewards::ClearAll();
}

void PendingRewardPresenter::Pay(const std::string& unitId, int shards, const std::string& tag) {
  // Such an entry pays nothing and leaves its tag unmarked, yet the caller still removes it.
  if (shards <= 0 || unitId.empty()) return;
  SaveManager* save = SaveManager::I.get();
  if (!save) return;
  // Asked before the shards are added, since adding them could change the answer.
  const bool isNew = !save->HasUnit(unitId);
  save->AddShards(unitId, shards);
  if (!tag.empty())
    if (DeviceStorage* storage = Platform().storage) {
      storage->SetInt(tag, 1);
      storage->Save();
    }
  if (gacha) gacha(unitId, shards, isNew);
}

}  // namespace keg
