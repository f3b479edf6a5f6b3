/*
 * Keeps posted mails as one JSON list in device storage, and each claim as two separate keys, a
 * flag and a time, both derived from the mail's effective id. A post reads the whole list, changes
 * it and writes it back, then has a live mailbox reload. Claim state lives outside the list, so
 * scene mails use the same keys. Without storage, reads give empty or false and writes do nothing.
 */
#include "meta/mail/reward_mail.h"

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/core/records.h"
#include "engine/core/text.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"

namespace keg {

std::string RewardMailData::GetRemainingTimeText() const {
  return expiresInDays > 0 ? Format("{0}일 남음", expiresInDays) : std::string();
}

namespace MailStore {

std::string GetMailId(const RewardMailData* mail) {
  if (!mail) return "";
  // A mail with a blank id is known by its title, so two such mails with the same title share one
  // claim.
  return IsBlank(mail->mailId) ? mail->title : mail->mailId;
}

std::string GetClaimedKey(const RewardMailData* mail) {
  return std::string(ClaimedKeyPrefix) + GetMailId(mail);
}

std::string GetClaimedTimeKeyFromClaimedKey(std::string_view claimedKey) {
  // The prefix is swapped, not added to: "reward_mail_claimed_coupon_WELCOME" becomes
  // "reward_mail_claimed_time_coupon_WELCOME". A key without the prefix is appended whole.
  if (claimedKey.starts_with(ClaimedKeyPrefix))
    return std::string(ClaimedTimeKeyPrefix) + std::string(claimedKey.substr(ClaimedKeyPrefix.size()));
  return std::string(ClaimedTimeKeyPrefix) + std::string(claimedKey);
}

const RewardMailData* FindMailInList(std::string_view mailId, const std::vector<RewardMailData>& mails) {
  for (const RewardMailData& mail : mails)
    if (GetMailId(&mail) == mailId) return &mail;
  return nullptr;
}

RewardMailData CloneMail(const RewardMailData& mail) {
  return mail;
}

bool IsValidReward(const QuestReward& reward) {
  if (reward.amount <= 0) return false;
  return reward.rewardType != QuestRewardType::UnitShard || !IsBlank(reward.unitId);
}

// One valid reward is enough: gold 0 with gem 100 gives true, and the grant skips the gold.
bool HasAnyReward(const std::vector<QuestReward>& rewards) {
  for (const QuestReward& reward : rewards)
    if (IsValidReward(reward)) return true;
  return false;
}

std::vector<RewardMailData> LoadRuntimeMailsFromPrefs() {
  DeviceStorage* storage = Platform().storage;
  if (!storage) return {};
  const std::string text = storage->GetString(RuntimeMailsKey);
  if (IsBlank(text)) return {};
  ReadResult<RewardMailDataList> read = FromJson<RewardMailDataList>(text);
  return read ? read->list : std::vector<RewardMailData>();
}

void SaveRuntimeMailsToPrefs(const std::vector<RewardMailData>& mails) {
  DeviceStorage* storage = Platform().storage;
  if (!storage) return;
  storage->SetString(RuntimeMailsKey, ToJson(RewardMailDataList{mails}));
  storage->Save();
}

void AddPersistentMail(const RewardMailData& mail) {
  RewardMailData copy = CloneMail(mail);
  // The id is filled in before the erase below, which compares ids; it also keeps posts with equal
  // titles from sharing a claim key.
  if (IsBlank(copy.mailId)) copy.mailId = Guid::New(GameRandom()).ToString();
  std::vector<RewardMailData> stored = LoadRuntimeMailsFromPrefs();
  std::erase_if(stored, [&](const RewardMailData& m) { return m.mailId == copy.mailId; });
  stored.push_back(std::move(copy));
  SaveRuntimeMailsToPrefs(stored);
  // Comes after the write, because the panel reloads its list from storage.
  if (MailboxPanelUI* panel = MailboxPanelUI::I.get()) {
    panel->ReloadRuntimeMails();
    panel->RefreshUI();
  }
}

// Deletes both keys of each mail without flushing; the caller has to call Save.
void DeleteClaimStateKeys(const std::vector<RewardMailData>& mails) {
  DeviceStorage* storage = Platform().storage;
  if (!storage) return;
  for (const RewardMailData& mail : mails) {
    const std::string key = GetClaimedKey(&mail);
    storage->Delete(key);
    storage->Delete(GetClaimedTimeKeyFromClaimedKey(key));
  }
}

bool IsClaimed(std::string_view claimedKey) {
  DeviceStorage* storage = Platform().storage;
  return storage && !claimedKey.empty() && storage->GetInt(claimedKey, 0) == 1;
}

void MarkClaimed(std::string_view claimedKey) {
  DeviceStorage* storage = Platform().storage;
  if (!storage || claimedKey.empty()) return;
  storage->SetInt(claimedKey, 1);
  storage->SetString(GetClaimedTimeKeyFromClaimedKey(claimedKey),
                     std::to_string(GameWallClock().UtcNowTicks()));
  storage->Save();
}

bool IsClaimExpired(std::string_view claimedKey, int64_t nowTicks) {
  DeviceStorage* storage = Platform().storage;
  if (!storage || !IsClaimed(claimedKey)) return false;
  std::optional<int64_t> claimedAt =
      ParseInt64(storage->GetString(GetClaimedTimeKeyFromClaimedKey(claimedKey)));
  // A missing, unreadable or out-of-range time counts as not expired, so the claimed mail stays
  // listed.
  if (!claimedAt || *claimedAt < 0 || *claimedAt > DateTime::kMaxTicks) return false;
  // Claimed at 10:00, a mail is at 23.5 hours at 9:30 the next day and still listed; from 10:00 on
  // it is expired.
  const double hours = static_cast<double>(nowTicks - *claimedAt) / TimeSpan::kTicksPerHour;
  return hours >= ClaimedMailVisibleHours;
}

}  // namespace MailStore

}  // namespace keg
