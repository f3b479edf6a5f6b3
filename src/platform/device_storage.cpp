/*
 * Keeps key-value settings in memory and hands the pending edits to a device-specific Write. Reads
 * see only _values, while an edit changes both _values and _unsaved, so a value can be read back
 * before it is saved. Save passes _unsaved to Write and empties it only on success.
 */
#include "platform/device_storage.h"

#include <fmt/core.h>

#include "engine/core/log.h"

namespace keg {
namespace {

// The stored type must match exactly: an int 3 read as a float gives null, not 3.0. The pointer
// leads into the map, so use it before the key is changed or erased.
template <class T>
const T* Find(const StorageValues& values, std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

// Clearing must come first, or the values set after a DeleteAll would be lost with the old ones.
void Apply(StorageValues& values, bool clearFirst,
           const std::map<std::string, std::optional<StorageValue>, std::less<>>& keys) {
  if (clearFirst) values.clear();
  for (const auto& [key, value] : keys) {
    if (value) {
      values.insert_or_assign(key, *value);
    } else {
      values.erase(key);
    }
  }
}

}  // namespace

DeviceStorage::DeviceStorage(StorageValues saved, const ServiceFaults& faults)
    : _values(std::move(saved)), _faults(faults) {}

int DeviceStorage::GetInt(std::string_view key, int fallback) const {
  const int* value = Find<int>(_values, key);
  return value ? *value : fallback;
}

float DeviceStorage::GetFloat(std::string_view key, float fallback) const {
  const float* value = Find<float>(_values, key);
  return value ? *value : fallback;
}

std::string DeviceStorage::GetString(std::string_view key, std::string_view fallback) const {
  const std::string* value = Find<std::string>(_values, key);
  return value ? *value : std::string(fallback);
}

bool DeviceStorage::Has(std::string_view key) const {
  return _values.contains(key);
}

void DeviceStorage::SetInt(std::string_view key, int value) {
  Set(key, value);
}
void DeviceStorage::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void DeviceStorage::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void DeviceStorage::Set(std::string_view key, StorageValue value) {
  // Copies here and moves on the next line; the other order would store a moved-from value.
  _values.insert_or_assign(std::string(key), value);
  _unsaved.keys.insert_or_assign(std::string(key), std::move(value));
}

void DeviceStorage::Delete(std::string_view key) {
  // _values is what the device will hold after the next save, so a missing key needs no write.
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  _unsaved.keys.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending edits are dropped because clearFirst covers them. Edits made later are listed
// again and survive the clear.
void DeviceStorage::DeleteAll() {
  _values.clear();
  _unsaved.keys.clear();
  _unsaved.clearFirst = true;
}

bool DeviceStorage::Save() {
  // The fault is looked at before the check for changes, so a faulted store returns false even
  // with nothing to write.
  switch (_faults.storage) {
    case ServiceFault::None:
      break;
    case ServiceFault::Error:
      LogError("Device storage: could not save (the device refused the write)");
      return false;
    case ServiceFault::Silent:
      return false;
    case ServiceFault::Off:
      LogWarning("Device storage is off: changes stay in memory only");
      return false;
  }
  if (!HasUnsavedChanges()) return true;
  if (!Write(_unsaved)) return false;
  _unsaved = {};
  return true;
}

// The base is built first and takes a copy; only then may `saved` be moved into _saved.
MemoryDeviceStorage::MemoryDeviceStorage(StorageValues saved, const ServiceFaults& faults)
    : DeviceStorage(saved, faults), _saved(std::move(saved)) {}

bool MemoryDeviceStorage::Write(const Changes& changes) {
  Apply(_saved, changes.clearFirst, changes.keys);
  ++_saveCount;
  return true;
}

std::filesystem::path DeviceStorageFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "device_storage.db";
}

}  // namespace keg
