// The outside services as the game's own code reaches them. The app installs the ones it opened
// at start; a test installs its own for as long as a ScopedPlatformServices lives.
//
//   DeviceStorage& storage = Platform().Storage();
//   if (Backend* backend = Platform().backend) ...
#pragma once

#include <filesystem>

namespace keg {

class Analytics;
class Backend;
class BillingClient;
class DeviceStorage;
class LinkOpener;
class RewardedAds;

struct PlatformServices {
  DeviceStorage* storage = nullptr;
  Backend* backend = nullptr;
  Analytics* analytics = nullptr;
  std::filesystem::path dataFolder;   // where files of the player's own live (legacy saves)
  RewardedAds* ads = nullptr;         // the rewarded ads, attached to the world
  BillingClient* billing = nullptr;   // the store, attached to the world
  const LinkOpener* links = nullptr;  // opens web links and the game's own pages in the browser

  // The store, or a logic_error naming what is missing: a game without one is wired wrongly.
  DeviceStorage& Storage() const;
};

// What is installed; every member null when nothing is.
const PlatformServices& Platform();
void InstallPlatformServices(PlatformServices services);

// Installs `services` and puts back what was installed before when it goes.
class ScopedPlatformServices {
 public:
  explicit ScopedPlatformServices(PlatformServices services);
  ~ScopedPlatformServices();
  ScopedPlatformServices(const ScopedPlatformServices&) = delete;
  ScopedPlatformServices& operator=(const ScopedPlatformServices&) = delete;

 private:
  PlatformServices _previous;
};

}  // namespace keg
