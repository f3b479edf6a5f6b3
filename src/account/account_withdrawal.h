// AccountWithdrawalManager: the player's withdrawal, which deletes their progress. After a
// confirmation it deletes the older local save, the device-side progress keys and the cloud record
// (erased and replaced by a new default record, as the progress reset does), waits a moment,
// records the outcome and restarts the scene. The custom id and the tutorial flag stay, so the
// player comes back to the same account without the tutorial.
//
// A withdrawal whose cloud erase did not land is a failure: the old record is still there (the
// store loads it again), so the player is told nothing was restarted and may try again.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/task.h"

namespace keg {

class ConfirmPopup;

class AccountWithdrawalManager : public Component {
 public:
  Ref<ConfirmPopup> confirmPopup;  // the scene's popup when left empty
  std::string saveKey = "save_v1";
  std::string loginFlagKey = "login_flag_v1";
  bool sendAnalytics = true;
  std::string successEventName = "withdraw_success";
  std::string failedEventName = "withdraw_failed";
  std::string restartSceneName;  // empty: the active scene again
  int postDeleteDelayMs = 700;

  // The withdraw button: asks in the confirm popup, or withdraws at once when there is none.
  void RequestWithdraw();
  // The withdrawal itself, not waited for by the button.
  Task<> WithdrawAsync();

 private:
  Task<> DeleteAllUserDataAsync();
  Task<> SendEventAsync(const std::string& eventName, const std::optional<std::string>& reason) const;
};

}  // namespace keg
