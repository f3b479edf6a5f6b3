/*
 * Turns a click into a rewarded-ad request, and its outcome into a payment, a refreshed count and
 * a result panel. OnClick checks the daily limit, then passes a request built by MakeRequest to
 * the chosen manager, which reports back through the request's callbacks. On an earned ad the
 * manager pays the currency before onGranted runs; on the Remove Ads skip onGranted pays it here.
 * The amounts to pay are fixed when the request is built.
 */
#include "store/reward_ad_button.h"

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "store/ad_debug_overlay.h"
#include "store/google_ad_manager.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

constexpr const char* kLimitTitle = "시청 제한";
constexpr const char* kLimitMessage =
    "오늘의 광고 시청 횟수를 모두 사용했어요.\n내일 다시 시청할 수 있어요.\n(하루 {0}회)";

void Note(const std::string& line, LogLevel level = LogLevel::Info) {
  Log(level, line);
  AdDebugOverlay::Queue(line);
}

// The button's own amounts, when either is set, replace the request's as a pair; the two sources
// are never mixed. With rewardGold 0 and rewardGem 5, a request for 1500 gold pays 0 gold and 5
// gems. With both 0 the request's amounts are paid as they are.
RewardAdButton::Amounts PayableAmounts(RewardAdButton::Amounts request, int rewardGold, int rewardGem) {
  RewardAdButton::Amounts pay;
  if (rewardGold != 0) {
    pay.gold = rewardGold;
  } else if (rewardGem == 0) {
    pay.gold = request.gold;
  }
  pay.gem = rewardGold != 0 || rewardGem != 0 ? rewardGem : request.gem;
  return pay;
}

void PaySkipReward(const std::string& requestKey, RewardAdButton::Amounts pay) {
  SaveManager* save = SaveManager::I.get();
  if (!save) return;
  // Read before paying, so the log shows the balances on both sides of the grant.
  int goldBefore = save->GetGold(), gemBefore = save->GetGem();
  if (pay.gold != 0) save->AddGoldInstant(pay.gold);
  if (pay.gem != 0) save->AddGemInstant(pay.gem);
  Note(Format("[RewardAdButton] removeAds skip reward granted. requestKey={0}, gold={1}, gem={2}, ",
              requestKey, pay.gold, pay.gem) +
       Format("beforeGold={0}, afterGold={1}, ", goldBefore, save->GetGold()) +
       Format("beforeGem={0}, afterGem={1}", gemBefore, save->GetGem()));
}

}  // namespace

void RewardAdButton::Awake() {
  _button = Ref<Button>(object().GetComponent<Button>());
}

void RewardAdButton::Start() {
  UpdateCountText();
}

void RewardAdButton::OnEnable() {
  UpdateCountText();
}

// Each currency falls back by itself: the defaults, fallbackGold 0 and rewardGold 1500, ask for
// 1500 gold and 0 gems.
RewardAdButton::Amounts RewardAdButton::RequestAmounts() const {
  return {fallbackGold != 0 ? fallbackGold : rewardGold, fallbackGem != 0 ? fallbackGem : rewardGem};
}

RewardAdButton::Amounts RewardAdButton::ButtonAmounts(Amounts request) const {
  return PayableAmounts(request, rewardGold, rewardGem);
}

RewardAdButton::RewardAdProvider RewardAdButton::ResolveProvider() const {
  return provider == RewardAdProvider::Auto ? RewardAdProvider::Google : provider;
}

void RewardAdButton::UpdateCountText() {
  SaveManager* save = SaveManager::I.get();
  if (!save) return;
  // Clamped so that a count above the limit never shows as negative: with a limit of 5, 2 views
  // show 3/5 and 7 views show 0/5.
  int remaining = std::max(dailyLimit - save->GetRewardAdCount(requestKey), 0);
  if (countText) countText->SetText(Format("{0}/{1}", remaining, dailyLimit));
  // Without useDailyLimit the button stays clickable even when the text reads 0/5.
  if (_button) _button->SetInteractable(!useDailyLimit || remaining > 0);
}

void RewardAdButton::OnClick() {
  SaveManager* save = SaveManager::I.get();
  if (!save) {
    LogWarning("[RewardAdButton] SaveManager.I is null");
    return;
  }
  ConfirmPopup* usePopup = popup ? popup.get() : ConfirmPopup::I.get();
  // Checked again at the click, since the greyed state dates from the last UpdateCountText and may
  // be stale.
  if (useDailyLimit && !save->CanWatchRewardAd(requestKey, dailyLimit)) {
    if (usePopup) {
      usePopup->Open(kLimitTitle, Format(kLimitMessage, dailyLimit), nullptr);
    } else {
      LogWarning("[RewardAdButton] Daily ad limit reached. requestKey=" + requestKey);
    }
    UpdateCountText();
    return;
  }
  switch (provider) {
    case RewardAdProvider::Google:
    case RewardAdProvider::Auto:
      return ShowGoogleRewarded(usePopup);
    case RewardAdProvider::Zuvo:
      return ShowZuvoRewarded(usePopup);
  }
}

void RewardAdButton::ShowGoogleRewarded(ConfirmPopup* usePopup) {
  if (!GoogleAdManager::I) {
    LogError("[RewardAdButton] GoogleAdManager missing in scene");
    return;
  }
  GoogleAdManager::I->ConfirmAndShowRewarded(MakeRequest("Google"), usePopup);
}

void RewardAdButton::ShowZuvoRewarded(ConfirmPopup* usePopup) {
  if (!ZuvoRewardedAdManager::I) {
    LogError("[RewardAdButton] ZuvoRewardedAdManager missing in scene");
    return;
  }
  ZuvoRewardedAdManager::I->ConfirmAndShowRewarded(adGroupId, MakeRequest("Zuvo"), usePopup);
}

// The callbacks may come after the button is gone (a scene load during the ad): what was earned
// is still paid, and only the button's own refresh and panel are skipped.
PendingRequestPtr RewardAdButton::MakeRequest(const char* word) {
  Amounts asked = RequestAmounts();
  // Both amounts are copied into onGranted, so a later change to the button's fields does not
  // alter what the skip pays.
  Amounts pay = ButtonAmounts(asked);
  auto request = std::make_shared<PendingRequest>();
  request->requestKey = requestKey;
  request->debugLabel = debugLabel;
  request->fallbackGold = asked.gold;
  request->fallbackGem = asked.gem;
  request->allowNoCurrencyReward = true;

  Ref<RewardAdButton> self(this);
  std::string key = requestKey, label = debugLabel, who = word;
  // The request owns this callback, so a strong pointer back to the request would form a cycle
  // that keeps both alive. If the lock fails, no skip payment is made.
  request->onGranted = [self, weak = std::weak_ptr<PendingRequest>(request), key, label, who, asked, pay] {
    SaveManager* save = SaveManager::I.get();
    if (!save) return;
    PendingRequestPtr granted = weak.lock();
    // On an earned ad the manager has already paid, so paying here without the skip flag would pay
    // twice.
    if (granted && granted->grantedByRemoveAdsSkip) PaySkipReward(key, pay);
    // The manager's own save came before onGranted, so the skip's payment needs this one.
    save->Save();
    save->RequestBroadcastCurrency();
    if (self) {
      self->UpdateCountText();
      self->ShowRewardResult(asked.gold, asked.gem);
    }
    Note("[RewardAdButton] " + who + " granted: " + label + ", requestKey=" + key);
  };
  request->onClosedNoReward = [self, key, who] {
    Note("[RewardAdButton] " + who + " closed no reward. requestKey=" + key);
    if (self) self->UpdateCountText();
  };
  request->onFailed = [self, key, who](const std::string& reason) {
    Note("[RewardAdButton] " + who + " failed: " + reason + ", requestKey=" + key, LogLevel::Error);
    if (self) self->UpdateCountText();
  };
  return request;
}

void RewardAdButton::GrantRewardForRemoveAdsSkip(int requestFallbackGold, int requestFallbackGem) {
  PaySkipReward(requestKey, ButtonAmounts({requestFallbackGold, requestFallbackGem}));
}

void RewardAdButton::ShowRewardResult(int requestFallbackGold, int requestFallbackGem) {
  Amounts shown = ButtonAmounts({requestFallbackGold, requestFallbackGem});
  std::vector<RewardResultData> cards;
  if (shown.gold > 0) cards.push_back(RewardResultData::Gold(shown.gold));
  if (shown.gem > 0) cards.push_back(RewardResultData::Gem(shown.gem));
  // A grant that pays nothing opens no panel, and this is not worth a warning.
  if (cards.empty()) return;
  if (!rewardResultCanvas) {
    LogWarning("[RewardAdButton] rewardResultCanvas is not assigned. Reward result was not shown.");
    return;
  }
  rewardResultCanvas->ShowRewardResults(cards);
}

}  // namespace keg
