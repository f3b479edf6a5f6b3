/*
 * Answers requests for ads with test ads, driven by the fault switch, a script or a placeholder.
 * Load hands out ads that point weakly back here, and showing one returns through that pointer to
 * the private Show, which picks the outcome. Scripted and placeholder views both end in Report,
 * which sets the ad's flags at once and queues its events. Apart from failures under Off, which
 * are told inside the call, callbacks and events wait in one queue until Poll runs.
 */
#include "platform/rewarded_ads.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/backend_answers.h"

namespace keg {
namespace {

// A test ad earns nothing for anyone; the reward is the placement's to decide.
const AdReward kTestReward{"reward", 1};
const AdValue kTestValue{0, "KRW"};

}  // namespace

std::string_view AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::InvalidRequest:
      return "InvalidRequest";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NetworkError:
      return "NetworkError";
    case AdErrorCode::AlreadyUsed:
      return "AlreadyUsed";
    case AdErrorCode::NotAvailable:
      return "NotAvailable";
    case AdErrorCode::InternalError:
      return "InternalError";
  }
  return "InternalError";
}

std::string AdError::Text() const {
  return fmt::format("{}: {}", AdErrorCodeName(code), message);
}

void RewardedAd::Show(const std::function<void(const AdReward&)>& onEarned) {
  auto ads = _ads.lock();
  // Once the service is gone the call does nothing: no event is raised, not even failedToShow.
  if (!ads) return;
  (*ads)->Show(shared_from_this(), onEarned);
}

RewardedAds::RewardedAds(const ServiceFaults& faults)
    : _faults(faults),
      _events(std::make_unique<AnswerQueue>()),
      _self(std::make_shared<RewardedAds*>(this)) {}

RewardedAds::~RewardedAds() = default;

void RewardedAds::AttachTo(World& world) {
  std::weak_ptr<RewardedAds*> self = _self;
  world.AddSystem(World::Stage::Input, [self] {
    if (auto ads = self.lock()) (*ads)->Poll();
  });
}

void RewardedAds::Poll() {
  _events->DeliverDue();
}

void RewardedAds::Later(std::function<void()> raise) {
  _events->Add(std::move(raise));
}

void RewardedAds::Initialize(std::function<void()> onComplete) {
  // A second call while the start is still queued adds only its own callback, behind that start.
  if (!_initialized && !_initializing) {
    _initializing = true;
    Later([this] {
      _initialized = true;
      _initializing = false;
      LogInfo("Ads: test ads initialised");
    });
  }
  // Queued after the start, so that the ads are up when it is called.
  if (onComplete) Later(std::move(onComplete));
}

void RewardedAds::Load(std::string adUnitId, LoadCallback onLoaded) {
  auto answer = [this, onLoaded = std::move(onLoaded)](const std::shared_ptr<RewardedAd>& ad,
                                                       const std::optional<AdError>& error, bool now) {
    if (!onLoaded) return;
    // The error is copied into the lambda because it may run after Load has returned. The pointer
    // passed on refers to that copy, so it is good only during the callback.
    auto deliver = [onLoaded, ad, error] { onLoaded(ad, error ? &*error : nullptr); };
    now ? deliver() : Later(deliver);
  };
  // Off and Silent are settled before the request is looked at, while Error waits until after the
  // checks: a load before the start is an InvalidRequest even with the switch at Error.
  switch (_faults.ads) {
    case ServiceFault::Off:
      answer(nullptr, AdError{AdErrorCode::NotAvailable, "ads are switched off"}, true);
      return;
    case ServiceFault::Silent:
      return;
    case ServiceFault::None:
    case ServiceFault::Error:
      break;
  }
  if (!_initialized) {
    answer(nullptr, AdError{AdErrorCode::InvalidRequest, "ads are not initialised"}, false);
    return;
  }
  if (adUnitId.empty()) {
    answer(nullptr, AdError{AdErrorCode::InvalidRequest, "the ad unit id is empty"}, false);
    return;
  }
  if (_faults.ads == ServiceFault::Error) {
    answer(nullptr, AdError{AdErrorCode::NoFill, "no ad is there to show"}, false);
    return;
  }
  // The constructor is private and open to this class as a friend, which std::make_shared is not,
  // hence the plain new.
  std::shared_ptr<RewardedAd> ad(new RewardedAd(_self, std::move(adUnitId)));
  answer(ad, std::nullopt, false);
}

void RewardedAds::ScriptShows(std::vector<ScriptedAdView> views) {
  _script.insert(_script.end(), views.begin(), views.end());
}

void RewardedAds::FailShow(const std::shared_ptr<RewardedAd>& ad, AdError error, bool now) {
  LogInfo(fmt::format("Ads: an ad for {} failed to show: {}", ad->adUnitId(), error.Text()));
  // Holding the ad keeps it alive until the event is due. Whether it was destroyed is tested then,
  // not now, so a Destroy in between still silences it.
  auto raise = [ad, error = std::move(error)] {
    if (!ad->_destroyed) ad->failedToShow.Emit(error);
  };
  now ? raise() : Later(raise);
}

void RewardedAds::Show(const std::shared_ptr<RewardedAd>& ad,
                       const std::function<void(const AdReward&)>& onEarned) {
  if (ad->_destroyed) return;
  if (ad->_used) {
    FailShow(ad, {AdErrorCode::AlreadyUsed, "this ad has been shown already"}, false);
    return;
  }
  // Set before the outcome is known, so a show that fails or is never answered uses the ad up as
  // well.
  ad->_used = true;
  switch (_faults.ads) {
    case ServiceFault::Off:
      FailShow(ad, {AdErrorCode::NotAvailable, "ads are switched off"}, true);
      return;
    case ServiceFault::Silent:
      return;
    case ServiceFault::Error:
      FailShow(ad, {AdErrorCode::InternalError, "the ad could not be shown"}, false);
      return;
    case ServiceFault::None:
      break;
  }

  std::optional<ScriptedAdView> scripted;
  // An outcome is taken only by a show that got past the fault switch, and a scripted failure uses
  // up its entry too.
  if (!_script.empty()) {
    scripted = _script.front();
    _script.pop_front();
  }
  if (scripted == ScriptedAdView::FailToShow) {
    FailShow(ad, {AdErrorCode::InternalError, "the ad could not be shown"}, false);
    return;
  }
  if (!scripted && !_placeholder) {
    FailShow(ad, {AdErrorCode::InternalError, "nothing can show an ad here"}, false);
    return;
  }
  LogInfo(fmt::format("Ads: showing a test ad for {}", ad->adUnitId()));
  // Queued before the placeholder or script can report anything, which keeps opened ahead of the
  // other events.
  Later([ad] {
    if (!ad->_destroyed) ad->opened.Emit();
  });
  if (scripted) {
    if (scripted == ScriptedAdView::WatchOut) Report(ad, onEarned, AdViewEvent::Watched);
    Report(ad, onEarned, AdViewEvent::Closed);
    return;
  }
  std::weak_ptr<RewardedAds*> self = _self;
  // The placeholder may report after this object is gone, so it gets the weak pointer instead of
  // `this`.
  _placeholder->Show({ad->adUnitId(), kPlaceholderSeconds}, [self, ad, onEarned](AdViewEvent event) {
    if (auto ads = self.lock()) (*ads)->Report(ad, onEarned, event);
  });
}

void RewardedAds::Report(const std::shared_ptr<RewardedAd>& ad,
                         const std::function<void(const AdReward&)>& onEarned, AdViewEvent event) {
  // Whatever comes after the close is too late: the reward belongs before it.
  if (ad->_closed) return;
  // The flags change at once though the events come later. Watched, Watched, Closed queues paid,
  // the reward and closed once each; Closed, Watched queues closed alone.
  if (event == AdViewEvent::Closed) {
    ad->_closed = true;
    LogInfo(fmt::format("Ads: test ad for {} closed{}", ad->adUnitId(), ad->_earned ? "" : " early"));
    Later([ad] {
      if (!ad->_destroyed) ad->closed.Emit();
    });
    return;
  }
  if (ad->_earned) return;
  ad->_earned = true;
  Later([ad] {
    if (!ad->_destroyed) ad->paid.Emit(kTestValue);
  });
  // `onEarned` is copied into the lambda, since the caller's reference may be gone by the time it
  // runs.
  Later([ad, onEarned] {
    if (!ad->_destroyed && onEarned) onEarned(kTestReward);
  });
}

}  // namespace keg
