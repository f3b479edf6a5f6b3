/*
 * Keeps a single count in device storage and answers limit questions from it. Nothing is cached,
 * so each call reads the stored value, and every change goes through SetCount.
 */
#include "store/daily_ad_counter.h"

#include <algorithm>
#include <limits>

#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg::DailyAdCounter {

int GetCount() {
  return Platform().Storage().GetInt(RewardAdCountKey, 0);
}

void SetCount(int value) {
  DeviceStorage& storage = Platform().Storage();
  storage.SetInt(RewardAdCountKey, std::max(value, 0));
  storage.Save();
}

void AddOne() {
  int count = GetCount();
  // Stays at the largest int, where adding one would overflow.
  SetCount(count == std::numeric_limits<int>::max() ? count : count + 1);
}

void ResetCount() {
  SetCount(0);
}

bool CanWatch(int dailyLimit) {
  return GetCount() < std::max(dailyLimit, 0);
}

int GetRemaining(int dailyLimit) {
  return std::max(dailyLimit - GetCount(), 0);
}

}  // namespace keg::DailyAdCounter
