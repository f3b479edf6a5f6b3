// SaveManager: the single store of the player's progress, holding one SaveData record.
//
// The first store to wake publishes itself as SaveManager::I and survives scene loads; a later one
// destroys its own object. Until a record is held (IsLoaded), every operation is a no-op: getters
// give 0, false or an empty list and changes do nothing.
//
// This holds the record in memory. SetLoadedRecord hands it one, as the backend load will.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "account/save_data.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace keg {

class SaveManager : public Component {
 public:
  static inline Ref<SaveManager> I;

  bool IsLoaded() const { return _loaded; }
  // The record, or nullptr before it is loaded.
  const SaveData* data() const { return _data ? &*_data : nullptr; }

  // A copy of the owned units with non-empty ids, in save order.
  std::vector<OwnedUnitState> GetOwnedUnitStates() const;
  bool HasUnit(std::string_view unitId) const;
  // Ignored for 0 and before loading; a total below 0 becomes 0. Saves and tells OnGoldChanged.
  void AddGoldInstant(int amount);

  // Takes `record` as the loaded record and tells every listener.
  void SetLoadedRecord(SaveData record);

  // Requests a write of the whole record.
  void QueueSave() { _saveQueued = true; }
  bool saveQueued() const { return _saveQueued; }

  Signal<int> OnGoldChanged;
  Signal<int> OnGemChanged;
  Signal<> OnOwnedUnitsChanged;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::optional<SaveData> _data;
  bool _loaded = false;
  bool _saveQueued = false;
};

}  // namespace keg
