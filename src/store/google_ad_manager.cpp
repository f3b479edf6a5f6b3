/*
 * Runs rewarded ads through one cycle: initialize the service, load an ad, show it, grant the
 * reward, load the next. The _initializing, _loading and _showing flags keep each stage from being
 * entered twice. A shown ad reports back through its signals, and _pending holds the request being
 * served until the ad closes or fails to show. Service callbacks hold a checked reference to the
 * manager, so one that arrives after its destruction does nothing.
 */
#include "store/google_ad_manager.h"

#include "audio/audio_flow.h"
#include "engine/core/format.h"
#include "engine/scene/app_lifetime.h"
#include "engine/scene/world.h"
#include "platform/platform_services.h"
#include "platform/rewarded_ads.h"

namespace keg {

GoogleAdManager::GoogleAdManager() : RewardedAdManager({"[GoogleAds]", "Grant failed."}) {}

void GoogleAdManager::Awake() {
  KeepFirstInstance(I, *this);
}

void GoogleAdManager::Start() {
  // A second manager stops here, so it never initializes the service or loads an ad.
  if (I.get() != this) return;
  // A service set beforehand is kept; the platform's is only the default.
  if (!ads) ads = Platform().ads;
  Init();
}

void GoogleAdManager::OnDestroy() {
  if (_rewardedAd) _rewardedAd->Destroy();
  if (I.get() == this) I.Reset();
}

void GoogleAdManager::Init() {
  if (_initialized || _initializing) return;
  if (!ads) {
    LogTagged("No ad service: rewarded ads are off.", true);
    return;
  }
  _initializing = true;
  ads->Initialize([self = Ref<GoogleAdManager>(this)] {
    if (self) self->OnInitialized();
  });
}

void GoogleAdManager::OnInitialized() {
  // The flags change before the load below, which refuses to run until _initialized is set.
  _initializing = false;
  _initialized = true;
  LogTagged("MobileAds initialized");
  if (loadOnStart) LoadRewardedAd();
}

void GoogleAdManager::LoadRewardedAd() {
  if (!_initialized) {
    LogTagged("LoadRewardedAd called before initialized", true);
    return;
  }
  // A load under way will deliver its ad to OnLoaded, so another call has nothing to add.
  if (_loading) return;
  if (androidRewardedAdUnitId.empty()) {
    LogTagged("Rewarded Ad Unit ID is empty. Rewarded ad loading skipped.", true);
    return;
  }
  _loading = true;
  // The manager holds one ad at a time: the old one is destroyed before its replacement is
  // requested, so IsRewardedReady is false until the load succeeds.
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  LogTagged("Rewarded load start: " + androidRewardedAdUnitId);
  ads->Load(androidRewardedAdUnitId,
            [self = Ref<GoogleAdManager>(this)](std::shared_ptr<RewardedAd> ad, const AdError* error) {
              if (self) self->OnLoaded(std::move(ad), error);
            });
}

void GoogleAdManager::OnLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error) {
  // Cleared on failure as well, or no later load could ever start.
  _loading = false;
  if (error || !ad) {
    // No retry: the next request that finds no ad, or the next close, loads again.
    LogTagged("Rewarded load failed: " + (error ? error->Text() : std::string("no ad")), true);
    return;
  }
  _rewardedAd = std::move(ad);
  _rewardedAd->opened.Connect(*this, &GoogleAdManager::OnOpened);
  _rewardedAd->closed.Connect(*this, &GoogleAdManager::OnClosed);
  _rewardedAd->failedToShow.Connect(*this, &GoogleAdManager::OnFailedToShow);
  _rewardedAd->paid.Connect(*this, &GoogleAdManager::OnPaid);
  LogTagged("Rewarded loaded");
}

bool GoogleAdManager::IsRewardedReady() const {
  // Holding an ad is not enough; the ad itself must also say that it can still be shown.
  return _rewardedAd && _rewardedAd->CanShowAd();
}

void GoogleAdManager::ConfirmAndShowRewarded(const PendingRequestPtr& request, ConfirmPopup* popupOverride) {
  Confirm({}, request, popupOverride);
}

void GoogleAdManager::ShowRewarded(const PendingRequestPtr& request) {
  Show({}, request);
}

void GoogleAdManager::RunShow(const std::string&, const PendingRequestPtr& request) {
  if (_showing) return Fail(*request, ad_failure::kAlreadyShowing);
  // A request without a key skips the repeat check and leaves the remembered key and time as they
  // were.
  if (!request->requestKey.empty()) {
    // Unscaled time, so a paused or slowed game doesn't stretch the guard.
    double now = World::Current().clock().unscaledTime;
    if (request->requestKey == _lastRequestKey && now - _lastRequestTime < DUP_GUARD_SECONDS)
      return Fail(*request, ad_failure::kDuplicateClick);
    // Noted before the readiness check, so a request turned away for want of an ad also counts as
    // the last one.
    _lastRequestKey = request->requestKey;
    _lastRequestTime = now;
  }
  if (!IsRewardedReady()) {
    LogTagged("Rewarded ad not ready", true);
    // The caller is told at once and isn't kept waiting; the load that follows serves a later
    // request.
    Fail(*request, ad_failure::kAdNotReady);
    LoadRewardedAd();
    return;
  }
  // All of the show's state is in place before Show is called, since its callbacks rely on it.
  _pending = request;
  _grantedThisShow = false;
  _showing = true;
  if (AudioFlow::Instance) AudioFlow::Instance->PauseForAd();
  _rewardedAd->Show([self = Ref<GoogleAdManager>(this)](const AdReward& reward) {
    if (self) self->OnEarned(reward);
  });
}

void GoogleAdManager::OnEarned(const AdReward& reward) {
  LogTagged(Format("User earned reward. type={0}, amount={1}", reward.type, reward.amount));
  // A repeated reward report within one show, or one that finds no request, grants nothing.
  if (!_pending || _grantedThisShow) return;
  // Set before the grant is tried, so a grant that fails still counts as this show's one attempt.
  _grantedThisShow = true;
  // The close that follows sees the flag and reports nothing more.
  PendingRequestPtr request = _pending;
  if (!TryGrantPendingRequestReward(request.get(), grant_reason::kRewarded))
    Fail(*request, ad_failure::kGrantFailedRewarded);
}

void GoogleAdManager::OnOpened() {
  LogTagged("Rewarded opened");
}

void GoogleAdManager::OnClosed() {
  LogTagged("Rewarded closed");
  _showing = false;
  if (AudioFlow::Instance) AudioFlow::Instance->ResumeAfterAd();
  // Takes the request out and empties _pending in one step, so the callback below runs with no
  // request left behind.
  PendingRequestPtr request = std::exchange(_pending, nullptr);
  // Only an ad closed early reports here; after a reward OnEarned has dealt with the outcome.
  if (request && !_grantedThisShow) {
    LogTagged("Closed without reward. requestKey=" + request->requestKey);
    if (request->onClosedNoReward) request->onClosedNoReward();
  }
  EndShow();
}

void GoogleAdManager::OnFailedToShow(const AdError& error) {
  LogTagged("Rewarded show failed: " + error.Text(), true);
  // No close is waited for after a failed show: the flag, the sound and the request are all put
  // back here.
  _showing = false;
  if (AudioFlow::Instance) AudioFlow::Instance->ResumeAfterAd();
  PendingRequestPtr request = std::exchange(_pending, nullptr);
  if (request) Fail(*request, error.Text());
  EndShow();
}

void GoogleAdManager::OnPaid(const AdValue& value) {
  LogTagged(Format("Paid event. value={0}, currency={1}", value.valueMicros, value.currencyCode));
}

void GoogleAdManager::EndShow() {
  // The ad just used can't serve again, so the next one is fetched now if preloading is on;
  // otherwise loading waits for a request that finds none ready.
  if (preloadAfterShow) LoadRewardedAd();
}

}  // namespace keg
