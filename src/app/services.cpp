#include "app/services.h"

#include "engine/core/log.h"
#include "platform/data_folder.h"

namespace keg {

std::unique_ptr<Services> Services::Open(const LaunchOptions& options, std::string& error) {
  std::unique_ptr<Services> services(new Services());
  services->_dataFolder = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
  error = PrepareDataFolder(services->_dataFolder);
  if (!error.empty()) return nullptr;

  // The lock comes before any file of the folder is opened: a second copy must not even read a
  // store that the first is about to overwrite.
  services->_lock = std::make_unique<InstanceLock>(services->_dataFolder);
  if (!services->_lock->held()) {
    error = services->_lock->problem();
    return nullptr;
  }

  std::string storageError;
  services->_storage =
      OpenDeviceStorage(DeviceStorageFile(services->_dataFolder), services->_faults, storageError);
  if (!services->_storage) {
    error = "Cannot open device storage: " + storageError;
    return nullptr;
  }
  services->_analytics = std::make_unique<LogAnalytics>(services->_faults);
  services->_links = std::make_unique<LinkOpener>();
  return services;
}

void Services::Quit() {
  if (!_storage->Save()) LogError("Quit: device storage could not be saved; its last changes are lost");
}

}  // namespace keg
