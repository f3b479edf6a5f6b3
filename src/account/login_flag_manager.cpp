/*
 * Keeps a one-field JSON record in device storage and answers from the copy in memory. The
 * coroutines await EnsureLoadedAsync first, so the flag is tested or changed only after the stored
 * record has had its chance to replace the default. A change goes to memory and then through
 * Store, which logs a failed write instead of passing it on.
 */
#include "account/login_flag_manager.h"

#include <exception>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/records.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {

void LoginFlagManager::Awake() {
  KeepFirstInstance(I, *this);
}

void LoginFlagManager::OnDestroy() {
  // Destroying a duplicate must not clear the pointer to the instance still in use.
  if (I.get() == this) I.Reset();
}

void LoginFlagManager::Load() {
  _loaded = false;
  try {
    std::string text = Platform().Storage().GetString(flagKey);
    // Reset before parsing, so an empty or unreadable text leaves the flag false.
    _data = {};
    if (!text.empty()) {
      ReadResult<FlagData> read = FromJson<FlagData>(text, JsonMode::Lenient, flagKey);
      if (read) _data = *read;
    }
    _loaded = true;
    if (debugLog)
      LogInfo(Format("[LoginFlag] Loaded from DeviceStore: hasLoggedInOnce={0}", _data.hasLoggedInOnce));
  } catch (const std::exception& e) {
    _data = {};
    // A failed read still counts as loaded, so EnsureLoadedAsync does not try the store again.
    _loaded = true;
    LogWarning(std::string("[LoginFlag] DeviceStore load failed. default=false. ") + e.what());
  }
}

void LoginFlagManager::Store() {
  try {
    std::string json = ToJson(_data);
    DeviceStorage& storage = Platform().Storage();
    storage.SetString(flagKey, json);
    if (!storage.Save()) throw std::runtime_error("the device store refused the write");
    if (debugLog) LogInfo("[LoginFlag] Saved to DeviceStore: " + json);
  } catch (const std::exception& e) {
    LogWarning(std::string("[LoginFlag] DeviceStore save failed: ") + e.what());
  }
}

Task<> LoginFlagManager::EnsureLoadedAsync() {
  if (_loaded) return CompletedTask();
  if (!_loadTask.valid()) {
    Load();
    _loadTask = CompletedTask();
  }
  return _loadTask;
}

Task<bool> LoginFlagManager::ConsumeFirstLoginFlagAsync() {
  co_await EnsureLoadedAsync();
  if (!_data.hasLoggedInOnce) {
    // Set before Store, which writes _data as it stands; later calls in this run get false even if
    // the write fails.
    _data.hasLoggedInOnce = true;
    Store();
    if (debugLog) LogInfo("[LoginFlag] isFirst=true -> consumed & saved. key=" + flagKey);
    co_return true;
  }
  if (debugLog) LogInfo("[LoginFlag] isFirst=false (already). key=" + flagKey);
  co_return false;
}

Task<> LoginFlagManager::ResetFlagForTestAsync() {
  co_await EnsureLoadedAsync();
  _data.hasLoggedInOnce = false;
  Store();
  if (debugLog) LogInfo("[LoginFlag] Reset done. key=" + flagKey);
}

}  // namespace keg
