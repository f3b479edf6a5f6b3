// ZuvoRewardedAdManager: rewarded ads shown by the host app. This build's host shows none: a
// request from a player who owns Remove Ads is granted at once, every other one fails with the
// reason "not_webgl". A request made before the save has loaded waits for it (5 s at a time) and
// is then shown as if just made. The instance lives as long as the app.
//
//   auto request = std::make_shared<ZuvoRewardedAdManager::PendingRequest>();
//   request->requestKey = "revive_once";
//   request->allowNoCurrencyReward = true;
//   request->onGranted = [ref] { if (ref) ref->CompleteRevive("RewardedAd"); };
//   ZuvoRewardedAdManager::I->ShowRewarded(groupId, request);
//
// Callbacks may come after whoever asked is gone: capture a Ref, not `this`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

class ConfirmPopup;

class ZuvoRewardedAdManager : public Component {
 public:
  // What a caller asks for; the caller builds it and the manager keeps it while it works.
  struct PendingRequest {
    std::string requestKey;  // the daily view counter's key
    std::string debugLabel;  // the reward's name in the confirm question
    int fallbackGem = 0;     // currency granted on an earned ad (never on the Remove Ads skip)
    int fallbackGold = 0;
    bool allowNoCurrencyReward = false;
    bool grantedByRemoveAdsSkip = false;  // written by the manager on every grant
    std::function<void()> onGranted;
    std::function<void()> onClosedNoReward;
    std::function<void(const std::string& reason)> onFailed;
  };

  static inline Ref<ZuvoRewardedAdManager> I;

  static constexpr float kSaveWaitSeconds = 5;
  static constexpr std::string_view kRemoveAdsSkip = "remove_ads_skip";

  Ref<ConfirmPopup> confirmPopup;
  // The host's ad groups to preload; read by nothing in this build.
  std::vector<std::string> startupPreloadGroups;
  bool preloadOnStart = true;
  bool preloadAfterShow = true;
  float watchdogTimeoutSeconds = 90;

  // The host preloads nothing in this build.
  void Preload(std::string_view /*adGroupId*/) {}
  void ShowRewarded(std::string adGroupId, std::shared_ptr<PendingRequest> request);
  // Asks first in the popup (the given one, else the manager's) when there is one.
  void ConfirmAndShowRewarded(std::string adGroupId, std::shared_ptr<PendingRequest> request,
                              ConfirmPopup* popupOverride = nullptr);
  // The grant rule: pays the fallback currency (not on the skip), counts the view, saves and calls
  // onGranted. False when nothing was paid and the request accepts no reward without currency.
  bool TryGrantPendingRequestReward(PendingRequest* request, std::string_view reason);
  // Adds the gems, then the gold, each when not 0; true when either is not 0.
  static bool GrantFallback(int gem, int gold);

 protected:
  void Awake() override;

 private:
  Routine CoWaitForSave(std::string adGroupId, std::shared_ptr<PendingRequest> request);
};

}  // namespace keg
