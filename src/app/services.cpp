/*
 * Opens the outside services in a fixed order, publishes them to the game's code and takes them
 * back at the end. Open goes from data folder to lock to storage, backend and billing, and the
 * first failure returns null with the reason. Whatever was already open is then closed by the
 * half-built object's destructor. Quit is a separate step that must come before destruction if
 * pending writes are to be kept.
 */
#include "app/services.h"

#include "engine/core/asset_files.h"
#include "engine/core/log.h"
#include "platform/data_folder.h"
#include "platform/embedded_backend.h"
#include "platform/http_backend.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

// What a quit gives the backend's writes still on their way.
constexpr std::chrono::milliseconds kQuitBackendWait{2000};

// The title id alone decides: empty means the embedded backend, even when a URL is set. Null comes
// with a full sentence in `error`, which Open passes on unchanged.
std::unique_ptr<Backend> OpenBackend(const std::filesystem::path& dataFolder, const Settings& settings,
                                     const ServiceFaults& faults, std::string& error) {
  std::string why;
  if (settings.backendTitleId.empty()) {
    if (!settings.backendUrl.empty())
      LogWarning("backend.url is set without backend.titleId, so the embedded backend is used");
    auto embedded = EmbeddedBackend::Open(EmbeddedBackendFile(dataFolder), faults, why);
    if (!embedded) error = "Cannot open the game's backend: " + why;
    return embedded;
  }
  HttpBackendConfig config;
  config.titleId = settings.backendTitleId;
  config.url = settings.backendUrl;
  config.timeout = std::chrono::milliseconds(settings.backendTimeoutMs);
  // Connecting may not take longer than the whole request: with a timeout of 500 ms, a longer
  // default connect timeout is cut to 500.
  config.connectTimeout = std::min(config.connectTimeout, config.timeout);
  auto hosted = HttpBackend::Open(config, faults, why);
  if (!hosted) error = "Cannot use the hosted backend: " + why;
  return hosted;
}

}  // namespace

std::unique_ptr<Services> Services::Open(const LaunchOptions& options, std::string& error,
                                         ProcessSpawner openLink) {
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
  services->_backend = OpenBackend(services->_dataFolder, options.settings, services->_faults, error);
  if (!services->_backend) return nullptr;
  std::string billingError;
  services->_billing =
      BillingClient::Open(BillingFile(services->_dataFolder), services->_faults, billingError);
  if (!services->_billing) {
    error = "Cannot open the store's orders: " + billingError;
    return nullptr;
  }
  services->_ads = std::make_unique<RewardedAds>(services->_faults);
  services->_analytics = std::make_unique<LogAnalytics>(services->_faults);
  services->_links = std::make_unique<LinkOpener>(std::move(openLink), AssetPath(kOwnPagesFolder));
  // Hands out raw pointers that this object keeps owning, and comes last so that the game's code
  // sees either the full set or none of it.
  InstallPlatformServices({services->_storage.get(), services->_backend.get(), services->_analytics.get(),
                           services->_dataFolder, services->_ads.get(), services->_billing.get(),
                           services->_links.get()});
  services->_installed = true;
  return services;
}

// An Open that failed installed nothing, so it must not clear what is installed. Clearing comes
// before the members go, in reverse order of declaration: the lock is let go after storage and
// backend have closed, and the fault switches outlast the services that refer to them.
Services::~Services() {
  if (_installed) InstallPlatformServices({});
}

// Needs a Services that Open returned, as both pointers are used unchecked. The backend gets up to
// two seconds; running out of time is only logged, and storage is saved either way.
void Services::Quit() {
  if (!_backend->Flush(kQuitBackendWait)) LogWarning("Quit: some backend calls had no answer in time");
  if (!_storage->Save()) LogError("Quit: device storage could not be saved; its last changes are lost");
}

}  // namespace keg
