// SaveManager: granting the pending unit-reward queue.
#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {

int SaveManager::GetPendingRewardsCount() const {
  return PendingRewards::Count();
}

// Drains the queue in order into the save record. Ownership is looked up again for each entry, so
// a unit queued twice with 5 and 3 shards gives one result marked new with 5, then one not new
// with 3.
int SaveManager::GrantPendingList(std::vector<PendingRewardResult>* results) {
  // Without a record the rewards stay queued for the next try.
  if (!_data) return 0;
  int granted = 0;
  std::string unitId, tag;
  int shards = 0;
  while (PendingRewards::Count() > 0) {
    if (!PendingRewards::TryPop(unitId, shards, tag)) continue;
    OwnedUnitState* unit = FindState(unitId);
    const bool isNew = unit == nullptr;
    // The pointer is used within this pass alone, since a later emplace_back may move the
    // elements.
    if (isNew) unit = &_data->ownedUnits.emplace_back(unitId, 1, 0);
    unit->shards = ClampedBalance(unit->shards, shards);
    if (results) results->push_back({unitId, shards, isNew});
    ++granted;
  }
  // An empty queue causes no write and no event; otherwise the whole batch shares one of each.
  if (granted == 0) return 0;
  QueueSave();
  OnOwnedUnitsChanged.Emit();
  return granted;
}

int SaveManager::ClaimAllPendingRewards() {
  if (!_data) return 0;
  return GrantPendingList(nullptr);
}

int SaveManager::ClaimAllPendingRewardsWithResults(std::vector<PendingRewardResult>& results,
                                                   std::source_location caller) {
  // Cleared before the record check, so an early return leaves no results from a previous call.
  results.clear();
  if (!_data) return 0;
  LogInfo("[AUTO?] ClaimAllPendingRewardsWithResults called\n" + CallerText(caller));
  return GrantPendingList(&results);
}

// Grants one reward directly, without the queue. A tag makes it one-time on this device: once
// stored as 1, later calls with it add nothing.
void SaveManager::AddPendingUnitRewardToResults(const std::string& unitId, int shards, const std::string& tag,
                                                std::vector<RewardResultData>& results) {
  if (shards <= 0 || unitId.empty()) return;
  DeviceStorage& store = Platform().Storage();
  if (!tag.empty() && store.GetInt(tag) == 1) return;
  // Asked before the shards are added, because afterwards a newly gained unit would already count
  // as owned.
  const bool ownedBefore = HasUnit(unitId);
  AddShards(unitId, shards);
  if (!tag.empty()) {
    store.SetInt(tag, 1);
    store.Save();
  }
  results.push_back({RewardResultData::RewardType::UnitShard, unitId, shards, !ownedBefore});
}

}  // namespace keg
