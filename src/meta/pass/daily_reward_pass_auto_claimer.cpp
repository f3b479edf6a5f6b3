/*
 * Asks the save for today's pass reward, posts it as mails and then records the claim. The
 * automatic path waits in a routine until the save has loaded, while TryClaimToday does the whole
 * claim in one call and is also what the debug methods end in, after changing the save's date or
 * claim state. The outcome goes to the log and mostly to the optional status label, and the pass
 * badges are refreshed along the way.
 */
#include "meta/pass/daily_reward_pass_auto_claimer.h"

#include "account/save_manager.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/widgets/label.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "meta/pass/daily_reward_pass_status_ui.h"

namespace keg {
namespace {

constexpr const char* kNoSave = "[DailyRewardPassAutoClaimer] SaveManager.I is null";
constexpr const char* kVipPassId = "VIP_Pass";

// Maps the save's reason code to the player's text. A code not listed here is shown as it stands
// after a short prefix, so the player still gets a message. Only the already-claimed text uses
// remainDays.
std::string StatusForReason(const std::string& reason, int remainDays) {
  if (reason == "already_claimed_today")
    return Format("오늘 보상은 이미 받았어요.\n남은 기간 {0}일", remainDays);
  if (reason == "expired") return "기간제 보상이 만료되었어요.";
  if (reason == "no_pass") return "활성화된 기간제 보상이 없어요.";
  return "보상 없음: " + reason;
}

}  // namespace

void DailyRewardPassAutoClaimer::Start() {
  if (claimOnStart) ClaimTodayWhenReady();
}

void DailyRewardPassAutoClaimer::OnDisable() {
  StopRoutine(_claimWhenReadyRoutine);
}

void DailyRewardPassAutoClaimer::ClaimTodayWhenReady() {
  // A new request replaces the one still waiting, so two calls before the save has loaded end in
  // one claim attempt.
  StopRoutine(_claimWhenReadyRoutine);
  _claimWhenReadyRoutine = StartRoutine(CoClaimWhenReady());
}

Routine DailyRewardPassAutoClaimer::CoClaimWhenReady() {
  while (!SaveManager::I || !SaveManager::I->IsLoaded()) co_await NextFrame();
  _claimWhenReadyRoutine.Reset();
  TryClaimToday();
}

void DailyRewardPassAutoClaimer::TryClaimToday() {
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning(kNoSave);
    return;
  }
  int gold = 0;
  int gem = 0;
  std::string reason;
  bool available = save->TryGetDailyRewardPassTodayReward(passId, gold, gem, reason);
  int remainDays = save->GetDailyRewardPassRemainingDays(passId);
  // Refreshed here as well, because the refusal and failed-mail paths return before the second
  // refresh.
  DailyRewardPassStatusUI::RefreshAll();
  if (!available) {
    LogInfo(Format("[DailyRewardPassAutoClaimer] not claimed passId={0}, reason={1}, remainDays={2}", passId,
                   reason, remainDays));
    ShowStatus(StatusForReason(reason, remainDays));
    return;
  }
  // The mails go out before the day is marked: a day is never marked without its mails.
  if (!SendDailyPassRewardMails(passId, gold, gem)) {
    LogWarning(Format("[DailyRewardPassAutoClaimer] mail send failed passId={0}, gold={1}, gem={2}", passId,
                      gold, gem));
    return;
  }
  save->MarkDailyRewardPassClaimedToday(passId);
  // Saving follows the mark, so the claim is part of what gets written.
  save->Save();
  DailyRewardPassStatusUI::RefreshAll();
  LogInfo(
      Format("[DailyRewardPassAutoClaimer] reward mail sent passId={0}, gold={1}, gem={2}, remainDays={3}",
             passId, gold, gem, remainDays));
  ShowStatus(Format("오늘 보상 우편 발송 완료\n골드 {0}, 젬 {1}\n남은 기간 {2}일", gold, gem, remainDays));
}

// Returns false, with nothing posted, when neither amount is above 0; the caller then leaves the
// day unmarked. It does not check or mark the day itself, so a direct call posts mails whatever
// the claim state.
bool DailyRewardPassAutoClaimer::SendDailyPassRewardMails(std::string_view sourcePassId, int gold, int gem) {
  QuestRewards rewards;
  if (gold > 0) rewards.push_back({QuestRewardType::Gold, gold, ""});
  if (gem > 0) rewards.push_back({QuestRewardType::Gem, gem, ""});
  if (rewards.empty()) return false;
  std::string_view trimmed = Trim(sourcePassId);
  std::string part = trimmed.empty() ? "daily_pass" : std::string(trimmed);
  std::string title = BuildMailTitle(sourcePassId);
  // The time is read once for the batch and the index keeps the ids apart: gold 100 and gem 5 give
  // ids ending in _0 and _1, while gold 0 and gem 5 give a single mail ending in _0.
  int64_t ticks = GameWallClock().UtcNowTicks();
  for (size_t i = 0; i < rewards.size(); ++i)
    MailboxPanelUI::AddPersistentMail({Format("daily_pass_mail_{0}_{1}_{2}", part, ticks, i),
                                       title,
                                       true,
                                       MailExpiresInDays,
                                       {rewards[i]}});
  return true;
}

std::string DailyRewardPassAutoClaimer::BuildMailTitle(std::string_view sourcePassId) {
  // Trimmed and compared without case, so " vip_pass " also gets the VIP title.
  return EqualsIgnoreCase(Trim(sourcePassId), kVipPassId) ? VipPassMailTitle : DailyPassMailTitle;
}

void DailyRewardPassAutoClaimer::ShowStatus(std::string text) {
  if (statusText) statusText->SetText(std::move(text));
}

void DailyRewardPassAutoClaimer::DebugNextDayAndClaim() {
  if (!SaveManager::I) return LogWarning(kNoSave);
  SaveManager::I->DebugAdvanceOneDay();
  LogInfo("[DailyRewardPassAutoClaimer] Debug next day and claim");
  TryClaimToday();
}

void DailyRewardPassAutoClaimer::DebugResetDateClearClaimAndClaim() {
  if (!SaveManager::I) return LogWarning(kNoSave);
  SaveManager::I->DebugResetDateOffset();
  SaveManager::I->DebugClearDailyRewardPassClaimDate(passId);
  LogInfo("[DailyRewardPassAutoClaimer] Debug reset date, clear claim, and claim");
  TryClaimToday();
}

void DailyRewardPassAutoClaimer::DebugClaimOnly() {
  TryClaimToday();
}

void DailyRewardPassAutoClaimer::DebugClearClaimAndClaim() {
  if (!SaveManager::I) return LogWarning(kNoSave);
  // Only the claim date is cleared here; the debug date offset is left alone, unlike in
  // DebugResetDateClearClaimAndClaim.
  SaveManager::I->DebugClearDailyRewardPassClaimDate(passId);
  LogInfo("[DailyRewardPassAutoClaimer] Debug clear claim and claim");
  TryClaimToday();
}

}  // namespace keg
