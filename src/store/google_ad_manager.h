// GoogleAdManager: rewarded ads through the ad network, alive as long as the app. It brings the
// ad client up when it starts, keeps one ad loaded, and shows it for a request:
//
//   auto request = std::make_shared<PendingRequest>();
//   request->requestKey = "daily_ad_premium_gacha_once";
//   request->allowNoCurrencyReward = true;
//   request->onGranted = [self = Ref(this)] { if (self) self->Draw(); };
//   if (GoogleAdManager::I) GoogleAdManager::I->ConfirmAndShowRewarded(request, popup);
//
// One show at a time ("already_showing"); the same key again within half a second of unscaled
// time is refused ("duplicate_click"); without a loaded ad the request fails ("ad_not_ready") and
// a load starts. The music pauses while an ad shows. The reward is granted at most once a show;
// an ad closed before it is earned pays nothing and calls onClosedNoReward.
//
// The ads are the installed platform's (PlatformServices::ads) unless `ads` is set before Start.
// A second manager destroys its whole object.
#pragma once

#include <memory>
#include <string>

#include "store/rewarded_ad_manager.h"

namespace keg {

class RewardedAd;
class RewardedAds;
struct AdError;
struct AdReward;
struct AdValue;

class GoogleAdManager : public RewardedAdManager {
 public:
  using PendingRequest = keg::PendingRequest;

  static inline Ref<GoogleAdManager> I;

  static constexpr float DUP_GUARD_SECONDS = 0.5f;

  GoogleAdManager();

  std::string androidRewardedAdUnitId = "kegkeeper-rewarded-lobby";
  bool loadOnStart = true;
  bool preloadAfterShow = true;
  RewardedAds* ads = nullptr;

  void ConfirmAndShowRewarded(const PendingRequestPtr& request, ConfirmPopup* popupOverride = nullptr);
  void ShowRewarded(const PendingRequestPtr& request);
  void LoadRewardedAd();
  bool IsRewardedReady() const;
  const std::string& GetRewardedAdUnitId() const { return androidRewardedAdUnitId; }
  void Init();

  bool initialized() const { return _initialized; }
  bool loading() const { return _loading; }
  bool showing() const { return _showing; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RunShow(const std::string& adGroupId, const PendingRequestPtr& request) override;

 private:
  void OnInitialized();
  void OnLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error);
  void OnEarned(const AdReward& reward);
  void OnOpened();
  void OnClosed();
  void OnFailedToShow(const AdError& error);
  void OnPaid(const AdValue& value);
  void EndShow();

  std::shared_ptr<RewardedAd> _rewardedAd;
  bool _initialized = false;
  bool _initializing = false;
  bool _loading = false;
  bool _showing = false;
  PendingRequestPtr _pending;
  bool _grantedThisShow = false;
  std::string _lastRequestKey;
  double _lastRequestTime = 0;
};

}  // namespace keg
