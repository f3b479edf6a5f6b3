// What the account code asks of the lobby, which is built on top of it. The lobby fills these in
// when it starts; an empty hook is a service that is not there, and the account code then goes on
// as the rules say it does without it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "account/reward_result_data.h"

namespace keg {

struct AccountHooks {
  // Adds spent gold to the daily quests that count it.
  std::function<void(int gold)> goldSpent;
  // Shows reward cards on the active scene's result panel; false when that scene has none.
  std::function<bool(const std::vector<RewardResultData>& cards)> showRewardResults;
  // Clears what the lobby keeps on the device about this player's progress: used coupons, the
  // attendance auto-open day, the mail list and its claim keys.
  std::function<void()> clearLobbyProgress;
};

AccountHooks& Hooks();

}  // namespace keg
