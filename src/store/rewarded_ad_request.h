// PendingRequest: one rewarded-ad request, as a caller hands it to either ad manager. The caller
// builds it and keeps it; the manager holds it while its ad shows and writes
// grantedByRemoveAdsSkip on every grant attempt, so that onGranted can tell whether the ad was
// skipped (and the currency left for the caller to pay).
//
//   auto request = std::make_shared<PendingRequest>();
//   request->requestKey = "revive_once";
//   request->allowNoCurrencyReward = true;
//   request->onGranted = [weak = std::weak_ptr(request), self = Ref(this)] { ... };
//   ZuvoRewardedAdManager::I->ShowRewarded(adGroupId, request);
//
// The callbacks may run after whoever made them is gone: capture a Ref, not `this`, and a
// weak_ptr to the request, not the request itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace keg {

struct PendingRequest {
  std::string requestKey;  // the daily view count and the duplicate guard go by it
  int fallbackGem = 0;     // paid on an earned reward, never on the Remove Ads skip
  int fallbackGold = 0;
  // A grant that pays no currency and has no onGranted still counts as a success.
  bool allowNoCurrencyReward = false;
  bool grantedByRemoveAdsSkip = false;  // written by the manager
  std::function<void()> onGranted;
  std::function<void()> onClosedNoReward;  // the ad closed before the reward was earned
  std::function<void(const std::string&)> onFailed;
  std::string debugLabel;  // the reward's name in the confirm question
};

using PendingRequestPtr = std::shared_ptr<PendingRequest>;

// What onFailed hears.
namespace ad_failure {
inline constexpr std::string_view kAlreadyShowing = "already_showing";
inline constexpr std::string_view kDuplicateClick = "duplicate_click";
inline constexpr std::string_view kAdNotReady = "ad_not_ready";
inline constexpr std::string_view kGrantFailedRewarded = "grant_failed_google_rewarded";
inline constexpr std::string_view kGrantFailedSkip = "grant_failed_remove_ads_skip";
inline constexpr std::string_view kNotWebgl = "not_webgl";
}  // namespace ad_failure

// What the grant rule is told.
namespace grant_reason {
inline constexpr std::string_view kRemoveAdsSkip = "remove_ads_skip";
inline constexpr std::string_view kRewarded = "google_rewarded";
}  // namespace grant_reason

}  // namespace keg
