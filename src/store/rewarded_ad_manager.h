// RewardedAdManager: the rules that both rewarded-ad managers share, written once. A request may
// first be asked about in a confirm popup; it waits, parked, until the player's save is loaded;
// with Remove Ads owned it is granted at once without an ad; and every grant goes through one
// rule that pays the request's currency, counts the view for the day under its key, advances the
// daily quest for watched ads (not on the skip) and saves.
//
// Each manager supplies its own show step (RunShow) and its log texts. The managers never fall
// back to the scene's confirm popup: a caller that wants one passes it.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "store/rewarded_ad_request.h"

namespace keg {

class ConfirmPopup;

class RewardedAdManager : public Component {
 public:
  // The manager's own popup; optional.
  Ref<ConfirmPopup> confirmPopup;

  // The grant rule. `reason` is grant_reason::kRemoveAdsSkip for the skip.
  bool TryGrantPendingRequestReward(PendingRequest* request, std::string_view reason);
  // Adds the gems, then the gold, each when not 0. True when something was paid; false without
  // a save to pay into.
  bool GrantFallback(int gem, int gold);

  // A request parked while the save loads is re-checked after at most this long.
  static constexpr float kSaveWaitSeconds = 5;

 protected:
  // The lines that differ between the managers.
  struct LogTexts {
    std::string_view tag;  // "[GoogleAds]"
    std::string_view grantRefused;
  };
  explicit RewardedAdManager(LogTexts texts) : _texts(texts) {}

  // The show step that this manager runs once the shared checks have let the request through.
  virtual void RunShow(const std::string& adGroupId, const PendingRequestPtr& request) = 0;

  // Asks in `popupOverride`, else in confirmPopup, else goes straight on to Show.
  void Confirm(const std::string& adGroupId, const PendingRequestPtr& request, ConfirmPopup* popupOverride);
  // The shared steps, then RunShow: parks the request while the save loads, grants at once when
  // Remove Ads is owned.
  void Show(const std::string& adGroupId, const PendingRequestPtr& request);

  static void Fail(const PendingRequest& request, std::string_view reason);
  void LogTagged(std::string_view line, bool warning = false) const;

 private:
  Routine CoWaitForSave(std::string adGroupId, PendingRequestPtr request);

  LogTexts _texts;
};

}  // namespace keg
