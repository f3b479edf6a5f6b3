// ZuvoRewardedAdManager: rewarded ads shown by the host app, alive as long as the app. This
// build's host shows no ad, so a request without Remove Ads fails with "not_webgl"; with Remove
// Ads owned it is granted at once. The run's revive and double reward call ShowRewarded directly;
// the lobby's ad button goes through ConfirmAndShowRewarded.
//
//   if (ZuvoRewardedAdManager::I) ZuvoRewardedAdManager::I->ShowRewarded(adGroupId, request);
//
// A second manager destroys its whole object.
#pragma once

#include <string>
#include <vector>

#include "store/rewarded_ad_manager.h"

namespace keg {

class ZuvoRewardedAdManager : public RewardedAdManager {
 public:
  using PendingRequest = keg::PendingRequest;

  static inline Ref<ZuvoRewardedAdManager> I;

  static constexpr const char* kTestAdGroupId = "kegkeeper-host-test-rewarded";

  ZuvoRewardedAdManager();

  // What a host path that shows ads would configure; nothing here reads them.
  std::vector<std::string> startupPreloadGroups = {kTestAdGroupId};
  bool preloadOnStart = true;
  bool preloadAfterShow = true;
  float watchdogTimeoutSeconds = 90;

  void ConfirmAndShowRewarded(const std::string& adGroupId, const PendingRequestPtr& request,
                              ConfirmPopup* popupOverride = nullptr);
  void ShowRewarded(const std::string& adGroupId, const PendingRequestPtr& request);
  // The host preloads nothing in this build.
  void Preload(std::string_view) {}

 protected:
  void Awake() override;
  void OnDestroy() override;
  void RunShow(const std::string& adGroupId, const PendingRequestPtr& request) override;
};

}  // namespace keg
