// What the account code asks of the shared UI and the lobby, which are built on top of it. They
// fill these in when they start; an empty hook is a service that is not there, and the account
// code then goes on as the rules say it does without it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "account/reward_result_data.h"

namespace keg {

struct AccountHooks {
  // Opens the confirm popup; `onConfirm` runs only when the player confirms. False when no popup
  // is present, so the caller goes ahead without asking.
  std::function<bool(const std::string& title, const std::string& message, std::function<void()> onConfirm)>
      confirm;
  // Floats a short message over the screen.
  std::function<void(const std::string& message)> floatMessage;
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
