// The two rewarded-ad managers: grants, early closes, the request rules, parking until the save
// loads, and the Remove Ads skip.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace keg::test {
namespace {

class AdManagersTest : public AdsTest {
 protected:
  static SaveData WithRemoveAds() {
    SaveData record = ReturningPlayer();
    record.removeAdsPurchased = true;
    return record;
  }
};

TEST_F(AdManagersTest, AWatchedAdPaysCountsAdvancesTheQuestAndPausesTheMusicMeanwhile) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  DailyQuestManager& quests = MakeQuests();
  AudioFlow& audio = MakeAudio();
  GoogleAdManager& google = MakeGoogle();
  ASSERT_TRUE(google.IsRewardedReady());
  int gold = save.GetGold();

  Heard heard;
  ads.ScriptShows({ScriptedAdView::WatchOut});
  google.ShowRewarded(Request(heard, 1500));
  EXPECT_TRUE(google.showing());
  EXPECT_TRUE(audio.pausedForAd());
  Step(4);

  EXPECT_EQ(heard.events, Events{"granted"});
  EXPECT_FALSE(heard.skipSeenOnGrant);
  EXPECT_EQ(save.GetGold(), gold + 1500);
  EXPECT_EQ(save.GetRewardAdCount(kKey), 1);
  EXPECT_EQ(Watched(quests), 1);
  ASSERT_FALSE(cloud->writes.empty());
  EXPECT_EQ(Parse(cloud->writes.back()).gold, gold + 1500);
  EXPECT_FALSE(audio.pausedForAd());
  EXPECT_FALSE(google.showing());
  EXPECT_TRUE(google.IsRewardedReady()) << "the next ad is loaded after the close";
}

TEST_F(AdManagersTest, AnAdClosedEarlyOrFailingToShowPaysNothing) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  DailyQuestManager& quests = MakeQuests();
  AudioFlow& audio = MakeAudio();
  GoogleAdManager& google = MakeGoogle();
  int gold = save.GetGold();

  Heard early;
  ads.ScriptShows({ScriptedAdView::CloseEarly});
  google.ShowRewarded(Request(early, 1500));
  Step(4);
  EXPECT_EQ(early.events, Events{"closed"}) << "once, and never a failure";

  Heard failed;
  ads.ScriptShows({ScriptedAdView::FailToShow});
  Step(40);  // past the duplicate guard
  google.ShowRewarded(Request(failed, 1500));
  Step(4);
  EXPECT_EQ(failed.events, Events{"failed:InternalError: the ad could not be shown"});

  EXPECT_EQ(save.GetGold(), gold);
  EXPECT_EQ(save.GetRewardAdCount(kKey), 0);
  EXPECT_EQ(Watched(quests), 0);
  EXPECT_FALSE(audio.pausedForAd());
}

TEST_F(AdManagersTest, RequestsAreRefusedWhileShowingForARepeatWithinHalfASecondAndWithoutAnAd) {
  MakeLoadedStore(ReturningPlayer());
  GoogleAdManager& google = MakeGoogle();
  ads.ScriptShows({ScriptedAdView::WatchOut});

  Heard first, second, other;
  google.ShowRewarded(Request(first));
  google.ShowRewarded(Request(second));
  EXPECT_EQ(second.events, Events{"failed:already_showing"}) << "the show check comes before the guard";
  Step(4);
  ASSERT_EQ(first.events, Events{"granted"});

  // The next ad is loaded; the same key within 0.5 s is a double tap, another key is not.
  Heard repeat;
  StepSeconds(0.2f);
  google.ShowRewarded(Request(repeat));
  EXPECT_EQ(repeat.events, Events{"failed:duplicate_click"});

  // Without a loaded ad: refused, and a load starts.
  google.LoadRewardedAd();  // the one it had is destroyed while the new one loads
  auto keyless = Request(other);
  keyless->requestKey = "";
  google.ShowRewarded(keyless);
  EXPECT_EQ(other.events, Events{"failed:ad_not_ready"});
  Step(2);
  EXPECT_TRUE(google.IsRewardedReady());

  // 0.6 s after the last request that passed, the same key reaches the show again.
  Heard later;
  ads.ScriptShows({ScriptedAdView::WatchOut});
  StepSeconds(0.6f);
  google.ShowRewarded(Request(later));
  Step(4);
  EXPECT_EQ(later.events, Events{"granted"});
}

TEST_F(AdManagersTest, RequestsMadeBeforeTheSaveLoadsStayParkedUntilItDoes) {
  cloud->holdLoads = true;
  SaveManager& save = MakeStore();
  DailyQuestManager& quests = MakeQuests();
  GoogleAdManager& google = MakeGoogle();
  ZuvoRewardedAdManager& zuvo = MakeZuvo();
  ads.ScriptShows({ScriptedAdView::WatchOut});

  Heard viaGoogle, viaHost;
  google.ShowRewarded(Request(viaGoogle, 1500));
  zuvo.ShowRewarded("group", Request(viaHost));
  StepSeconds(12);  // more than two waits
  EXPECT_TRUE(viaGoogle.events.empty());
  EXPECT_TRUE(viaHost.events.empty());

  cloud->AnswerLoad(SaveLoad::Found(ToJson(ReturningPlayer(), true)));
  Settle();
  ASSERT_TRUE(save.IsLoaded());
  StepSeconds(0.5f);
  EXPECT_EQ(viaGoogle.events, Events{"granted"});
  EXPECT_EQ(viaHost.events, Events{"failed:not_webgl"});
  EXPECT_EQ(save.GetRewardAdCount(kKey), 1);
  EXPECT_EQ(Watched(quests), 1);
}

TEST_F(AdManagersTest, WithRemoveAdsBothManagersGrantAtOnceWithoutCurrencyOrQuest) {
  SaveManager& save = MakeLoadedStore(WithRemoveAds());
  DailyQuestManager& quests = MakeQuests();
  GoogleAdManager& google = MakeGoogle();
  ZuvoRewardedAdManager& zuvo = MakeZuvo();
  int gold = save.GetGold();

  Heard viaGoogle, viaHost, again;
  google.ShowRewarded(Request(viaGoogle, 1500));
  google.ShowRewarded(Request(again, 1500));  // no duplicate guard on the skip
  zuvo.ShowRewarded("group", Request(viaHost, 1500));
  EXPECT_EQ(viaGoogle.events, Events{"granted"});
  EXPECT_EQ(again.events, Events{"granted"});
  EXPECT_EQ(viaHost.events, Events{"granted"});
  EXPECT_TRUE(viaGoogle.skipSeenOnGrant && viaHost.skipSeenOnGrant);
  EXPECT_FALSE(google.showing());
  EXPECT_EQ(save.GetGold(), gold) << "the skip leaves the currency to the caller";
  EXPECT_EQ(save.GetRewardAdCount(kKey), 3);
  EXPECT_EQ(Watched(quests), 0);

  // Currency asked for, and nobody to take it on the skip: refused.
  Heard refused;
  zuvo.ShowRewarded("group", Request(refused, 1500, false, false));
  EXPECT_EQ(refused.events, Events{"failed:grant_failed_remove_ads_skip"});
  EXPECT_EQ(save.GetRewardAdCount(kKey), 3);
}

TEST_F(AdManagersTest, WithoutASaveTheCurrencyIsNotReportedAsPaid) {
  GoogleAdManager& google = MakeGoogle();
  ZuvoRewardedAdManager& zuvo = MakeZuvo();
  EXPECT_FALSE(google.GrantFallback(0, 1500));
  EXPECT_FALSE(zuvo.GrantFallback(30, 0));

  // So an earned ad that only pays currency is refused, and its close adds nothing.
  Heard heard;
  ads.ScriptShows({ScriptedAdView::WatchOut});
  google.ShowRewarded(Request(heard, 1500, false, false));
  Step(4);
  EXPECT_EQ(heard.events, Events{"failed:grant_failed_google_rewarded"});

  // Without Remove Ads to check, the host fails every request.
  Heard host;
  zuvo.ShowRewarded("group", Request(host));
  EXPECT_EQ(host.events, Events{"failed:not_webgl"});
}

TEST_F(AdManagersTest, TheConfirmStepAsksInThePopupGivenAndACancelDropsTheRequest) {
  MakeLoadedStore(WithRemoveAds());
  ZuvoRewardedAdManager& zuvo = MakeZuvo();
  TestPopup popup = MakePopup();

  Heard cancelled, confirmed, unasked;
  zuvo.ConfirmAndShowRewarded("group", Request(cancelled), popup.popup);
  EXPECT_EQ(popup.asked(), "광고 보기|골드 1500 보상을 받으려면 광고를 시청할까요?");
  popup.Cancel();
  EXPECT_TRUE(cancelled.events.empty());

  auto unnamed = Request(confirmed);
  unnamed->debugLabel = "";
  zuvo.ConfirmAndShowRewarded("group", unnamed, popup.popup);
  EXPECT_EQ(popup.asked(), "광고 보기|광고를 시청하면 보상을 받을 수 있어요. 시청할까요?");
  popup.Confirm();
  EXPECT_EQ(confirmed.events, Events{"granted"});

  // Without a popup of its own or given, the manager does not borrow the scene's.
  zuvo.ConfirmAndShowRewarded("group", Request(unasked));
  EXPECT_EQ(unasked.events, Events{"granted"});
}

TEST_F(AdManagersTest, ASecondManagerDestroysItsWholeObject) {
  GoogleAdManager& first = MakeGoogle();
  Ref<SceneObject> second;
  world.BuildDormant([&] {
    second = SceneObject::Create("AnotherAdManager");
    SceneObject::Create("Child", second.get());
    second->AddComponent<GoogleAdManager>();
  });
  Step();
  EXPECT_EQ(GoogleAdManager::I.get(), &first);
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace keg::test
