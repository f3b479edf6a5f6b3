// Day-based bookkeeping of the meta game: day keys, the rewarded-ad view counters' keys, and the
// daily reward passes held in the save record. A day key is "yyyyMMdd" of a calendar date.
//
// A pass term runs from its start to its end day inclusive; each day of it can be claimed once.
// A purchase starts a new term, or pushes the end of a running one when extension is asked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/save_data.h"
#include "engine/core/date_time.h"

namespace keg {

inline constexpr std::string_view KEY_DAILY_RESET_DATE = "DAILY_RESET_DATE";
inline constexpr std::string_view KEY_REWARD_AD_COUNT = "REWARD_AD_COUNT_V1";

// The date named by a day key, or nothing when the key is not exactly "yyyyMMdd" of a real date.
std::optional<DateTime> ParseDateKey(std::string_view key);
std::string DayKeyOf(DateTime date);

// "REWARD_AD_COUNT_V1_" + the request key trimmed ("unknown" when blank) + "_" + the day key.
std::string RewardAdCounterKey(std::string_view requestKey, std::string_view dayKey);

// Reasons a pass claim gives.
namespace pass_reason {
inline constexpr std::string_view kNoData = "no_data";
inline constexpr std::string_view kNoPass = "no_pass";
inline constexpr std::string_view kInvalidDate = "invalid_date";
inline constexpr std::string_view kNotStarted = "not_started";
inline constexpr std::string_view kExpired = "expired";
inline constexpr std::string_view kAlreadyClaimedToday = "already_claimed_today";
inline constexpr std::string_view kEmptyReward = "empty_reward";
inline constexpr std::string_view kAvailable = "available";
inline constexpr std::string_view kClaimed = "claimed";
}  // namespace pass_reason

// The first pass whose id equals `passId` trimmed, ignoring case; null when none. Passes are
// stored under their trimmed id, and a caller may hand over an id with blanks around it.
DailyRewardPassState* FindDailyRewardPass(std::vector<DailyRewardPassState>& passes, std::string_view passId);

// Buys `durationDays` (at least 1) of a pass paying the given gold and gems a day. False for a
// blank id. The pass found or appended is given in `bought`.
bool PurchaseDailyRewardPass(std::vector<DailyRewardPassState>& passes, std::string_view passId,
                             DateTime today, int durationDays, int dailyGold, int dailyGem,
                             bool extendIfAlreadyActive, DailyRewardPassState** bought = nullptr);

// What a claim today would give: true with "available" and the amounts, or false and the reason.
bool CheckDailyRewardPassToday(const DailyRewardPassState* pass, DateTime today, int& gold, int& gem,
                               std::string& reason);

bool HasActiveDailyRewardPass(const DailyRewardPassState* pass, DateTime today);
// Whole days from today to the end, today included; 0 once the end has passed.
int GetDailyRewardPassRemainingDays(const DailyRewardPassState* pass, DateTime today);

}  // namespace keg
