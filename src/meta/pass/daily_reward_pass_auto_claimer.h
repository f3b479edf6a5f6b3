// DailyRewardPassAutoClaimer: when its scene starts, and once the save has loaded, it claims
// today's reward of one daily reward pass and posts it to the mailbox, one mail per currency
// ("패스 보상", or "VIP 보상" for the VIP pass). The day is marked claimed only after its mails
// went out. One attempt per scene start.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace keg {

class Label;

class DailyRewardPassAutoClaimer : public Component {
 public:
  static constexpr int MailExpiresInDays = 10;
  static constexpr const char* VipPassMailTitle = "VIP 보상";
  static constexpr const char* DailyPassMailTitle = "패스 보상";

  std::string passId = "daily_pass_30";
  bool claimOnStart = true;
  Ref<Label> statusText;

  void ClaimTodayWhenReady();
  void TryClaimToday();
  bool SendDailyPassRewardMails(std::string_view sourcePassId, int gold, int gem);
  static std::string BuildMailTitle(std::string_view sourcePassId);

  void DebugNextDayAndClaim();
  void DebugResetDateClearClaimAndClaim();
  void DebugClaimOnly();
  void DebugClearClaimAndClaim();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  Routine CoClaimWhenReady();
  void ShowStatus(std::string text);
  RoutineHandle _claimWhenReadyRoutine;
};

}  // namespace keg
