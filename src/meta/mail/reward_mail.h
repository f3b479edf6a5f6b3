// A mail of the reward mailbox, the stored list of posted mails and their claim keys in device
// storage. Mails are posted by the reward pass, coupons, the daily shop's gold packs and the
// purchase managers, with or without a mailbox on screen. A mail never expires: its days-left
// number is only shown, and a claimed mail drops out of the list 24 hours after its claim.
//
//   RewardMailData mail{"coupon_WELCOME", "쿠폰 보상", true, 10, {{QuestRewardType::Gem, 100, ""}}};
//   MailStore::AddPersistentMail(mail);
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "meta/rewards/quest_reward.h"

namespace keg {

struct RewardMailData {
  std::string mailId;
  std::string title;
  bool enabledMail = true;
  int expiresInDays = 10;  // shown, never counted down
  std::vector<QuestReward> rewards;

  // "{0}일 남음", or "" when no days are left to show.
  std::string GetRemainingTimeText() const;
  bool IsVisible() const { return enabledMail; }
  bool operator==(const RewardMailData&) const = default;
};
BOOST_DESCRIBE_STRUCT(RewardMailData, (), (mailId, title, enabledMail, expiresInDays, rewards))

struct RewardMailDataList {
  std::vector<RewardMailData> list;
};
BOOST_DESCRIBE_STRUCT(RewardMailDataList, (), (list))

// One listed row.
struct RewardMailViewModel {
  std::string mailId;  // the effective id
  std::string title;
  std::string remainingTimeText;
  bool canClaim = false;
  bool claimed = false;
  const std::vector<QuestReward>* rewards = nullptr;  // the mail's own list
};

namespace MailStore {

inline constexpr std::string_view RuntimeMailsKey = "reward_mail_runtime_json";
inline constexpr std::string_view ClaimedKeyPrefix = "reward_mail_claimed_";
inline constexpr std::string_view ClaimedTimeKeyPrefix = "reward_mail_claimed_time_";
inline constexpr double ClaimedMailVisibleHours = 24.0;

// The mail's id, or its title when the id is blank; "" for no mail.
std::string GetMailId(const RewardMailData* mail);
std::string GetClaimedKey(const RewardMailData* mail);
std::string GetClaimedTimeKeyFromClaimedKey(std::string_view claimedKey);
const RewardMailData* FindMailInList(std::string_view mailId, const std::vector<RewardMailData>& mails);
RewardMailData CloneMail(const RewardMailData& mail);

// A reward that a claim would grant: an amount above 0, and a unit for shards.
bool IsValidReward(const QuestReward& reward);
bool HasAnyReward(const std::vector<QuestReward>& rewards);

// An unreadable or missing list is empty.
std::vector<RewardMailData> LoadRuntimeMailsFromPrefs();
// Writes and flushes at once.
void SaveRuntimeMailsToPrefs(const std::vector<RewardMailData>& mails);
// Posts a copy of the mail, replacing any stored mail of the same id; a blank id gets a new GUID.
// The claim state of the id stays: a re-posted claimed mail shows as claimed. Refreshes the
// mailbox on screen, if any.
void AddPersistentMail(const RewardMailData& mail);
void DeleteClaimStateKeys(const std::vector<RewardMailData>& mails);

bool IsClaimed(std::string_view claimedKey);
// Sets the claim flag and the claim time (UTC ticks) and flushes.
void MarkClaimed(std::string_view claimedKey);
// A claimed mail whose claim time is readable and at least 24 hours old.
bool IsClaimExpired(std::string_view claimedKey, int64_t nowTicks);

}  // namespace MailStore

}  // namespace keg
