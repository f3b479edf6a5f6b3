// The outside world as this run of the app sees it: the data folder and its lock, device storage,
// the backend, the store, rewarded ads, analytics and links, with the fault switches that scripted
// play turns. Built once at start; the game's code reaches them through Platform()
// (platform/platform_services.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/settings.h"
#include "platform/analytics.h"
#include "platform/backend.h"
#include "platform/billing.h"
#include "platform/device_storage.h"
#include "platform/instance_lock.h"
#include "platform/links.h"
#include "platform/rewarded_ads.h"
#include "platform/service_fault.h"

namespace keg {

class Services {
 public:
  // Prepares the data folder, takes its lock and opens device storage. Null, with one sentence
  // for the player in `error`, when any of that fails. Links the game opens are handed to
  // `openLink`, which starts the desktop's opener unless told otherwise.
  static std::unique_ptr<Services> Open(const LaunchOptions& options, std::string& error,
                                        ProcessSpawner openLink = SpawnDetached);
  // Puts back the game code's view of the services (Platform()) as it was before Open.
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  const std::filesystem::path& dataFolder() const { return _dataFolder; }
  // The services keep a reference to these, so a change applies to their next request.
  ServiceFaults& faults() { return _faults; }
  DeviceStorage& storage() { return *_storage; }
  // The embedded backend, or the hosted one when a title id is set. Attach it to the world.
  Backend& backend() { return *_backend; }
  // The test store and the test ads. Attach both to the world; the scenes give them the payment
  // sheet and the ad placeholder to show.
  BillingClient& billing() { return *_billing; }
  RewardedAds& ads() { return *_ads; }
  Analytics& analytics() { return *_analytics; }
  LinkOpener& links() { return *_links; }

  // What a quit in good order does before the process ends. Dropping the services without it is
  // a crash: whatever was not saved is lost.
  void Quit();

 private:
  Services() = default;

  std::filesystem::path _dataFolder;
  ServiceFaults _faults;
  std::unique_ptr<InstanceLock> _lock;
  std::unique_ptr<DeviceStorage> _storage;
  std::unique_ptr<Backend> _backend;
  std::unique_ptr<BillingClient> _billing;
  std::unique_ptr<RewardedAds> _ads;
  std::unique_ptr<Analytics> _analytics;
  std::unique_ptr<LinkOpener> _links;
  bool _installed = false;
};

}  // namespace keg
