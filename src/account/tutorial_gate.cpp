/*
 * Reads and writes one integer flag in device storage and returns each outcome as an already
 * finished task. Marking and resetting share one writer and differ only in the value stored.
 */
#include "account/tutorial_gate.h"

#include <stdexcept>

#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {
namespace {

constexpr int kSeen = 1;
constexpr int kNotSeen = 0;

Task<> WriteSeenFlag(int value) {
  try {
    DeviceStorage& storage = Platform().Storage();
    storage.SetInt(TutorialGateManager::CurrentTutorialSeenKey, value);
    // A refused save becomes an exception, so it ends in the same failed task as a store that
    // throws.
    if (!storage.Save()) throw std::runtime_error("the device store refused the tutorial flag");
  } catch (...) {
    TaskSource<> failed;
    failed.SetException(std::current_exception());
    return failed.task();
  }
  return CompletedTask();
}

}  // namespace

Task<bool> TutorialGateManager::ShouldShowCurrentTutorialAsync() {
  try {
    return CompletedTask(Platform().Storage().GetInt(CurrentTutorialSeenKey, kNotSeen) != kSeen);
  } catch (...) {
    // The error travels inside the task, so the caller meets it when taking the result, not at the
    // call.
    TaskSource<bool> failed;
    failed.SetException(std::current_exception());
    return failed.task();
  }
}

Task<> TutorialGateManager::MarkCurrentTutorialSeenAsync() {
  return WriteSeenFlag(kSeen);
}

Task<> TutorialGateManager::ResetCurrentTutorialForTestAsync() {
  return WriteSeenFlag(kNotSeen);
}

}  // namespace keg
