// DeviceStorage: the device's own key-value store, for settings, counters and once-only markers
// that live outside the player's save record.
//
// Each key holds an int, a float or a string. Reading a missing key, or a key written with another
// type, gives the fallback. Writes are held in memory and reach the device only on Save(), which
// writes every change since the last one, all or nothing. Dropping a store without Save() loses
// those changes, as a crash would; the app saves on quit.
//
//   storage.SetInt("REPLAY_COUNT", storage.GetInt("REPLAY_COUNT") + 1);
//   storage.Save();
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/service_fault.h"

namespace keg {

using StorageValue = std::variant<int, float, std::string>;
using StorageValues = std::map<std::string, StorageValue, std::less<>>;

class DeviceStorage {
 public:
  virtual ~DeviceStorage() = default;
  DeviceStorage(const DeviceStorage&) = delete;
  DeviceStorage& operator=(const DeviceStorage&) = delete;

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool Has(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void Delete(std::string_view key);
  void DeleteAll();

  // Writes the changes since the last save in one go. False when the device refused them (the
  // storage fault switch can make it so); the changes are then kept for the next try.
  bool Save();
  bool HasUnsavedChanges() const { return _unsaved.clearFirst || !_unsaved.keys.empty(); }

 protected:
  // What a save writes: when clearFirst, every key goes before the listed ones are written.
  struct Changes {
    bool clearFirst = false;
    std::map<std::string, std::optional<StorageValue>, std::less<>> keys;  // nothing: deleted
  };

  // Starts from what the device already holds.
  DeviceStorage(StorageValues saved, const ServiceFaults& faults);
  virtual bool Write(const Changes& changes) = 0;

 private:
  void Set(std::string_view key, StorageValue value);

  StorageValues _values;
  Changes _unsaved;
  const ServiceFaults& _faults;
};

// A store that keeps its "device" in memory, for tests: saved() is what a restart would find.
class MemoryDeviceStorage final : public DeviceStorage {
 public:
  explicit MemoryDeviceStorage(StorageValues saved = {}, const ServiceFaults& faults = NoServiceFaults());
  const StorageValues& saved() const { return _saved; }
  int saveCount() const { return _saveCount; }

 private:
  bool Write(const Changes& changes) override;
  StorageValues _saved;
  int _saveCount = 0;
};

// The store file inside a data folder.
std::filesystem::path DeviceStorageFile(const std::filesystem::path& dataFolder);

// Opens the store kept in `file` (mode 0600), creating it when missing. A damaged file is moved
// aside under a name with the time, and the store starts empty; the log says so. Null, with the
// reason in `error`, only when no file can be opened there at all.
std::unique_ptr<DeviceStorage> OpenDeviceStorage(const std::filesystem::path& file,
                                                 const ServiceFaults& faults, std::string& error);

}  // namespace keg
