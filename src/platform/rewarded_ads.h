// RewardedAds: ads that the player chooses to watch for a reward. This build's ads are test
// placeholders: a short countdown that the player watches out, or closes early and gets nothing.
// They take no money and report a value of 0.
//
//   ads.AttachTo(world);
//   ads.Initialize([ref] { if (ref) ref->Load(); });
//   ads.Load(adUnitId, [ref](std::shared_ptr<RewardedAd> ad, const AdError* error) { ... });
//   ad->closed.Connect(*this, &Manager::OnAdClosed);
//   if (ad->CanShowAd()) ad->Show([ref](const AdReward& reward) { ... });
//
// One show raises, on later frames and in this order: opened, then paid and the earned reward if
// the countdown ran out, then closed; a show that cannot start raises failedToShow alone. An ad
// shows once; a used or destroyed ad cannot show again, so load another.
//
// Callbacks and events come from the frame loop. Callbacks are plain functions and are called
// even when whoever passed them is gone: capture a Ref, not `this`.
//
// The "ads" ServiceFault switch: Error fails each load and show on a later frame; Silent leaves
// them unanswered (a show then never opens); Off answers them with a failure at once, inside the
// call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/signal.h"
#include "platform/service_fault.h"

namespace keg {

class World;
class AnswerQueue;
class RewardedAds;

enum class AdErrorCode { InvalidRequest, NoFill, NetworkError, AlreadyUsed, NotAvailable, InternalError };
std::string_view AdErrorCodeName(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  std::string Text() const;  // "NoFill: no ad is there to show"
};

struct AdReward {
  std::string type;
  double amount = 0;
};

// What an ad earned for whoever showed it.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

// The placeholder that stands where an ad would show: the scenes draw it over everything else.
enum class AdViewEvent {
  Watched,  // the countdown ran out: the reward is earned
  Closed,   // the player closed it, before or after the countdown
};
struct AdPlaceholderContent {
  std::string adUnitId;
  float seconds = 0;  // how long to count down
};
class AdPlaceholder {
 public:
  virtual ~AdPlaceholder() = default;
  // Shows the placeholder; `report` takes what the player does. Only the first Watched and the
  // first Closed count, and nothing after Closed; it may be called after the ads are gone.
  virtual void Show(const AdPlaceholderContent& content, std::function<void(AdViewEvent)> report) = 0;
};

// How the next shows go, chosen in advance instead of by the player: the placeholder is not shown.
enum class ScriptedAdView { WatchOut, CloseEarly, FailToShow };

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  const std::string& adUnitId() const { return _adUnitId; }
  // Loaded, not shown yet, and not destroyed.
  bool CanShowAd() const { return !_used && !_destroyed; }
  // `onEarned` is called once the countdown runs out, before closed is raised.
  void Show(const std::function<void(const AdReward&)>& onEarned);
  // Forgets the ad: no more of its events are raised.
  void Destroy() { _destroyed = true; }

  Signal<> opened;
  Signal<> closed;
  Signal<const AdError&> failedToShow;
  Signal<const AdValue&> paid;

 private:
  friend class RewardedAds;
  RewardedAd(std::weak_ptr<RewardedAds*> ads, std::string adUnitId)
      : _ads(std::move(ads)), _adUnitId(std::move(adUnitId)) {}

  std::weak_ptr<RewardedAds*> _ads;
  std::string _adUnitId;
  bool _used = false;
  bool _destroyed = false;
  bool _earned = false;
  bool _closed = false;
};

class RewardedAds {
 public:
  explicit RewardedAds(const ServiceFaults& faults = NoServiceFaults());
  ~RewardedAds();
  RewardedAds(const RewardedAds&) = delete;
  RewardedAds& operator=(const RewardedAds&) = delete;

  // The placeholder shown for ads; null for none, and then a show fails unless it is scripted.
  // The caller keeps it alive while it is set.
  void SetPlaceholder(AdPlaceholder* placeholder) { _placeholder = placeholder; }
  AdPlaceholder* placeholder() const { return _placeholder; }
  // Tests false once these ads are gone, for whoever may outlive them.
  std::weak_ptr<RewardedAds*> lifetime() const { return _self; }

  // Brings the ads up; `onComplete` is called on a later frame, whatever the fault switch says,
  // as an ad service reports its start even when no ad will come.
  void Initialize(std::function<void()> onComplete);
  bool initialized() const { return _initialized; }
  // Loads one ad for this ad unit: `onLoaded` gets the ad, or null and the error. An empty id, or
  // a load before Initialize has completed, is an InvalidRequest.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>;
  void Load(std::string adUnitId, LoadCallback onLoaded);

  // Outcomes for the next shows, taken first to last.
  void ScriptShows(std::vector<ScriptedAdView> views);

  // Adds the system that raises the events each frame; it does nothing once these ads are gone.
  void AttachTo(World& world);
  void Poll();

  // Seconds that the placeholder counts down before the reward is earned.
  static constexpr float kPlaceholderSeconds = 5;

 private:
  friend class RewardedAd;
  void Show(const std::shared_ptr<RewardedAd>& ad, const std::function<void(const AdReward&)>& onEarned);
  // What the player did, or the script said, for a show under way.
  void Report(const std::shared_ptr<RewardedAd>& ad, const std::function<void(const AdReward&)>& onEarned,
              AdViewEvent event);
  void FailShow(const std::shared_ptr<RewardedAd>& ad, AdError error, bool now);
  void Later(std::function<void()> raise);

  const ServiceFaults& _faults;
  std::unique_ptr<AnswerQueue> _events;
  std::deque<ScriptedAdView> _script;
  AdPlaceholder* _placeholder = nullptr;
  bool _initialized = false;
  bool _initializing = false;
  // Shared with the frame system, the ads and the placeholder's reports, which may outlive this.
  std::shared_ptr<RewardedAds*> _self;
};

}  // namespace keg
