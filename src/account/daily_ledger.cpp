/*
 * Works out daily pass terms from day keys stored as text; the pass functions take today from the
 * caller and read no clock. Purchasing writes a term, and the checks after it only read one.
 * Nothing here saves the record or pays a reward: the claim check leaves lastClaimDate and
 * claimedDays untouched, so whoever grants the reward must record the claim.
 */
#include "account/daily_ledger.h"

#include <algorithm>

#include "engine/core/text.h"

namespace keg {
namespace {

constexpr std::string_view kUnknownRequestKey = "unknown";

}  // namespace

std::optional<DateTime> ParseDateKey(std::string_view key) {
  return DateTime::ParseDayKey(key);
}

std::string DayKeyOf(DateTime date) {
  return date.DayKey();
}

std::string RewardAdCounterKey(std::string_view requestKey, std::string_view dayKey) {
  std::string_view request = Trim(requestKey);
  if (request.empty()) request = kUnknownRequestKey;
  return std::string(KEY_REWARD_AD_COUNT) + "_" + std::string(request) + "_" + std::string(dayKey);
}

// The result points into the vector, so it holds only until the vector grows or is rearranged.
DailyRewardPassState* FindDailyRewardPass(std::vector<DailyRewardPassState>& passes,
                                          std::string_view passId) {
  std::string_view wanted = Trim(passId);
  auto found = std::find_if(passes.begin(), passes.end(), [&](const DailyRewardPassState& pass) {
    return EqualsIgnoreCase(pass.passId, wanted);
  });
  return found == passes.end() ? nullptr : &*found;
}

bool PurchaseDailyRewardPass(std::vector<DailyRewardPassState>& passes, std::string_view passId,
                             DateTime today, int durationDays, int dailyGold, int dailyGem,
                             bool extendIfAlreadyActive, DailyRewardPassState** bought) {
  if (Trim(passId).empty()) return false;
  const int days = std::max(durationDays, 1);
  // Dropping the time of day makes the comparisons with parsed day keys go by whole days.
  const DateTime day = today.Date();
  DailyRewardPassState* pass = FindDailyRewardPass(passes, passId);
  if (!pass) {
    // Appending may move the vector's storage, which invalidates pass pointers obtained earlier.
    // The new pass has no running term yet, so the code below takes the new-term branch.
    pass = &passes.emplace_back();
    pass->passId = std::string(Trim(passId));
    pass->startDate = "";  // filled as a new term below
  }
  std::optional<DateTime> end = ParseDateKey(pass->endDate);
  // A pass ending today is still running: with its end on the 10th, 7 more days move it to the
  // 17th. Start day and claim history stay, so a day already claimed cannot be claimed again. An
  // end date that does not parse starts a new term.
  if (extendIfAlreadyActive && end && *end >= day) {
    pass->endDate = DayKeyOf(end->AddDays(days));
  } else {
    pass->startDate = DayKeyOf(day);
    // The start day counts, hence the minus 1: 7 days bought on the 10th end on the 16th.
    pass->endDate = DayKeyOf(day.AddDays(days - 1));
    // Clearing the last claim lets the new term pay on its first day, even if an earlier term was
    // claimed that same day.
    pass->lastClaimDate = "";
    pass->claimedDays = 0;
  }
  // An extension also takes the new amounts, for the days left of the old term too, and
  // durationDays holds the latest purchase, not the total.
  pass->durationDays = days;
  pass->dailyGold = std::max(dailyGold, 0);
  pass->dailyGem = std::max(dailyGem, 0);
  if (bought) *bought = pass;
  return true;
}

bool CheckDailyRewardPassToday(const DailyRewardPassState* pass, DateTime today, int& gold, int& gem,
                               std::string& reason) {
  // Zeroed first, so every refusal below leaves both amounts at 0.
  gold = 0;
  gem = 0;
  if (!pass) {
    reason = pass_reason::kNoPass;
    return false;
  }
  std::optional<DateTime> start = ParseDateKey(pass->startDate);
  std::optional<DateTime> end = ParseDateKey(pass->endDate);
  if (!start || !end) {
    reason = pass_reason::kInvalidDate;
    return false;
  }
  const DateTime day = today.Date();
  if (day < *start) {
    reason = pass_reason::kNotStarted;
    return false;
  }
  if (day > *end) {
    reason = pass_reason::kExpired;
    return false;
  }
  if (pass->lastClaimDate == DayKeyOf(day)) {
    reason = pass_reason::kAlreadyClaimedToday;
    return false;
  }
  gold = std::max(pass->dailyGold, 0);
  gem = std::max(pass->dailyGem, 0);
  if (gold == 0 && gem == 0) {
    reason = pass_reason::kEmptyReward;
    return false;
  }
  reason = pass_reason::kAvailable;
  return true;
}

// Only the end day is looked at, so a pass whose start lies ahead counts as active here while a
// claim is refused as not started.
bool HasActiveDailyRewardPass(const DailyRewardPassState* pass, DateTime today) {
  if (!pass) return false;
  std::optional<DateTime> end = ParseDateKey(pass->endDate);
  return end && today.Date() <= *end;
}

int GetDailyRewardPassRemainingDays(const DailyRewardPassState* pass, DateTime today) {
  if (!pass) return 0;
  std::optional<DateTime> end = ParseDateKey(pass->endDate);
  if (!end || today.Date() > *end) return 0;
  // With the end on the 12th and today the 10th, the difference is 2 and the result 3; on the last
  // day it is 1.
  return static_cast<int>(DaysBetween(today.Date(), *end)) + 1;
}

}  // namespace keg
