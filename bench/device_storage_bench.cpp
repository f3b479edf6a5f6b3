/*
 * Times saving one changed key and opening an existing file, each against a store of 200 strings
 * in its own temporary folder, built before the timed loop and deleted after it.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/device_storage.h"

namespace keg {
namespace {

constexpr int kTypicalKeys = 200;

std::filesystem::path MakeFolder() {
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string that ends in
  // them.
  std::string pattern = (std::filesystem::temp_directory_path() / "keg-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

std::unique_ptr<DeviceStorage> FilledStore(const std::filesystem::path& file) {
  std::string error;
  auto storage = OpenDeviceStorage(file, NoServiceFaults(), error);
  for (int i = 0; i < kTypicalKeys; ++i) storage->SetString("key_" + std::to_string(i), std::string(64, 'x'));
  storage->Save();
  return storage;
}

// A once-only marker written and saved at once, as the game does after a reward.
void BM_SaveOneKey(benchmark::State& state) {
  auto folder = MakeFolder();
  auto storage = FilledStore(DeviceStorageFile(folder));
  int n = 0;
  for (auto _ : state) {
    // The counter grows each pass, so no save finds the value already stored.
    storage->SetInt("marker", ++n);
    benchmark::DoNotOptimize(storage->Save());
  }
  storage.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveOneKey)->Unit(benchmark::kMicrosecond);

// Opening at start: the integrity check and reading every key.
void BM_OpenStore(benchmark::State& state) {
  auto folder = MakeFolder();
  auto file = DeviceStorageFile(folder);
  // The returned store is dropped at the end of this statement, before the loop opens the same
  // file.
  FilledStore(file);
  for (auto _ : state) {
    std::string error;
    // The opened store is destroyed within the pass, so closing it is timed too.
    benchmark::DoNotOptimize(OpenDeviceStorage(file, NoServiceFaults(), error));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keg
