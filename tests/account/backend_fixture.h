// A world whose game code reaches a real backend: the embedded one in a fresh folder, or the HTTP
// client against a server on this machine. Device storage is kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/scene/world.h"
#include "platform/backend.h"
#include "platform/device_storage.h"
#include "platform/embedded_backend.h"
#include "platform/http_backend.h"
#include "platform/platform_services.h"
#include "playtest/loopback_backend.h"
#include "support/temp_folder.h"

namespace keg::test {

class AccountBackendTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  AccountBackendTest() { OpenEmbedded(); }

  void OpenEmbedded() {
    std::string error;
    backend = EmbeddedBackend::Open(EmbeddedBackendFile(folder.path()), faults, error);
    ASSERT_TRUE(backend) << error;
    Install();
  }
  void OpenHosted(LoopbackBackend& server,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(400)) {
    HttpBackendConfig config;
    config.titleId = "K3G";
    config.url = server.origin();
    config.timeout = timeout;
    std::string error;
    backend = HttpBackend::Open(config, faults, error);
    ASSERT_TRUE(backend) << error;
    Install();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Step(kFrame);
  }
  // Frames until `done` holds; for answers that come over the network, the frames also wait a
  // moment of wall time.
  template <class Done>
  void StepUntil(Done done, std::chrono::milliseconds giveUp = std::chrono::seconds(5)) {
    auto limit = std::chrono::steady_clock::now() + giveUp;
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("gave up waiting");
      world.Step(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  template <class T>
  T Await(Task<T> task) {
    StepUntil([&] { return task.done(); });
    return task.result();
  }
  void SignIn(const std::string& customId = "device-1") {
    auto login = Await(backend->LoginWithCustomId(customId, true));
    ASSERT_TRUE(login) << login.error().GenerateErrorReport();
  }

  World world;
  TempFolder folder;
  ServiceFaults faults;
  MemoryDeviceStorage storage;
  std::unique_ptr<Backend> backend;

 private:
  void Install() {
    backend->AttachTo(world);
    _services.reset();
    _services = std::make_unique<ScopedPlatformServices>(
        PlatformServices{&storage, backend.get(), nullptr, folder.path()});
  }
  std::unique_ptr<ScopedPlatformServices> _services;
};

}  // namespace keg::test
