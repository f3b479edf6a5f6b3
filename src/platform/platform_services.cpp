/*
 * Holds one process-wide set of services, built empty on first use, that Platform reads and
 * installing replaces whole.
 */
#include "platform/platform_services.h"

#include <stdexcept>

namespace keg {
namespace {

PlatformServices& Installed() {
  static PlatformServices services;
  return services;
}

}  // namespace

DeviceStorage& PlatformServices::Storage() const {
  if (!storage) throw std::logic_error("no device storage is installed");
  return *storage;
}

const PlatformServices& Platform() {
  return Installed();
}

void InstallPlatformServices(PlatformServices services) {
  Installed() = std::move(services);
}

// The old set is copied before the body overwrites it, so nested scopes must end in reverse order.
ScopedPlatformServices::ScopedPlatformServices(PlatformServices services) : _previous(Installed()) {
  Installed() = std::move(services);
}

ScopedPlatformServices::~ScopedPlatformServices() {
  Installed() = std::move(_previous);
}

}  // namespace keg
