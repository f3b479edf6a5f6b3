// DailyAdCounter: one ad-view counter for the whole app, in device storage. Despite its name it
// never resets by date, and no screen uses it: the ad flows count per request key and day in the
// save (SaveManager::AddRewardAdCount).
#pragma once

namespace keg::DailyAdCounter {

inline constexpr const char* RewardAdCountKey = "reward_ad_count_v1";

int GetCount();
// Stores max(value, 0) and flushes device storage.
void SetCount(int value);
void AddOne();
void ResetCount();
bool CanWatch(int dailyLimit);
int GetRemaining(int dailyLimit);

}  // namespace keg::DailyAdCounter
