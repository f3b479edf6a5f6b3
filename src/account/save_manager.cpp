#include "account/save_manager.h"

#include <algorithm>
#include <climits>

#include "engine/scene/world.h"

namespace keg {

void SaveManager::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<SaveManager>(this);
  if (!object().parent()) World::Current().DontDestroyOnLoad(object());
}

void SaveManager::OnDestroy() {
  if (I.get() == this) I.Reset();
}

std::vector<OwnedUnitState> SaveManager::GetOwnedUnitStates() const {
  std::vector<OwnedUnitState> owned;
  if (!_data) return owned;
  for (const OwnedUnitState& unit : _data->ownedUnits)
    if (!unit.id.empty()) owned.push_back(unit);
  return owned;
}

bool SaveManager::HasUnit(std::string_view unitId) const {
  if (!_data) return false;
  return std::any_of(_data->ownedUnits.begin(), _data->ownedUnits.end(),
                     [&](const OwnedUnitState& unit) { return unit.id == unitId; });
}

void SaveManager::AddGoldInstant(int amount) {
  if (amount == 0 || !_data) return;
  // Summed wide, so that a grant can never wrap the balance round to a debt.
  int64_t total = static_cast<int64_t>(_data->gold) + amount;
  _data->gold = static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX));
  QueueSave();
  OnGoldChanged.Emit(_data->gold);
}

void SaveManager::SetLoadedRecord(SaveData record) {
  _data = std::move(record);
  _loaded = true;
  OnGoldChanged.Emit(_data->gold);
  OnGemChanged.Emit(_data->gem);
  OnOwnedUnitsChanged.Emit();
}

}  // namespace keg
