// RewardAdButton: a lobby button that pays a fixed reward for a watched rewarded ad, a few times
// a day per request key. It shows the views left as "{0}/{1}", greys out at the day's limit,
// sends the ad to one of the two ad managers, and shows what was paid on the reward result
// panel. With Remove Ads owned the managers skip the ad and pay nothing, so the button pays its
// reward itself.
//
//   button.onClick.AddAuthored(adButton, &RewardAdButton::OnClick);
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "store/zuvo_rewarded_ad_manager.h"

namespace keg {

class Button;
class ConfirmPopup;
class Label;
class RewardResultCanvasUI;

class RewardAdButton : public Component {
 public:
  enum class RewardAdProvider { Zuvo = 0, Google = 1, Auto = 2 };

  // What a request pays, and what the button pays and shows.
  struct Amounts {
    int gold = 0;
    int gem = 0;
  };

  RewardAdProvider provider = RewardAdProvider::Auto;
  Ref<ConfirmPopup> popup;  // the scene's popup when unset
  std::string adGroupId = ZuvoRewardedAdManager::kTestAdGroupId;
  std::string requestKey = "reward_gold_1500";
  std::string debugLabel = "골드 1500";
  int fallbackGold = 0;  // what the manager pays; rewardGold when 0
  int fallbackGem = 0;
  int rewardGold = 1500;  // what the panel shows and the Remove Ads skip pays
  int rewardGem = 0;
  bool useDailyLimit = true;
  int dailyLimit = 5;
  Ref<Label> countText;
  Ref<RewardResultCanvasUI> rewardResultCanvas;

  void OnClick();
  void UpdateCountText();
  RewardAdProvider ResolveProvider() const;
  void ShowZuvoRewarded(ConfirmPopup* usePopup);
  void ShowGoogleRewarded(ConfirmPopup* usePopup);
  void GrantRewardForRemoveAdsSkip(int requestFallbackGold, int requestFallbackGem);
  void ShowRewardResult(int requestFallbackGold, int requestFallbackGem);

  // The amounts handed to the manager, fixed when the ad is requested.
  Amounts RequestAmounts() const;
  // The amounts the button pays and shows, from the request's.
  Amounts ButtonAmounts(Amounts request) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  // The request with the button's callbacks; `word` names the manager in the log.
  PendingRequestPtr MakeRequest(const char* word);

  Ref<Button> _button;
};

}  // namespace keg
