#include "store/zuvo_rewarded_ad_manager.h"

#include "engine/scene/app_lifetime.h"

namespace keg {

ZuvoRewardedAdManager::ZuvoRewardedAdManager()
    : RewardedAdManager({"[Ads]", "Grant pending request failed."}) {}

void ZuvoRewardedAdManager::Awake() {
  KeepFirstInstance(I, *this);
}

void ZuvoRewardedAdManager::OnDestroy() {
  if (I.get() == this) I.Reset();
}

void ZuvoRewardedAdManager::ConfirmAndShowRewarded(const std::string& adGroupId,
                                                   const PendingRequestPtr& request,
                                                   ConfirmPopup* popupOverride) {
  Confirm(adGroupId, request, popupOverride);
}

void ZuvoRewardedAdManager::ShowRewarded(const std::string& adGroupId, const PendingRequestPtr& request) {
  Show(adGroupId, request);
}

// The group id names where the host would show the ad; no host path shows one here.
void ZuvoRewardedAdManager::RunShow(const std::string&, const PendingRequestPtr& request) {
  Fail(*request, ad_failure::kNotWebgl);
}

}  // namespace keg
