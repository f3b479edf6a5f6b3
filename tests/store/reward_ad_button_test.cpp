// The lobby's reward-ad button: its count and limit, what it pays and shows for each manager,
// the Remove Ads skip, and callbacks that outlive it.
#include "store/reward_ad_button.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/widgets/button.h"
#include "store/ad_debug_overlay.h"
#include "store/daily_ad_counter.h"

namespace keg::test {
namespace {

// Taps the button as a player does and reads what follows. OnClick asks through the popup, Confirm
// starts the provider's ad or, with Remove Ads, pays at once, and stepping the world plays the
// scripted view to its end. Gold, the count label, the quest progress and the result cards are
// then compared. How a view ends must be scripted before the popup is confirmed. The last two
// tests need no button and cover the debug overlay and the app-wide counter on the parent fixture.
class RewardAdButtonTest : public AdsTest {
 protected:
  // The settings are applied inside the dormant build, so they are in place before the Step that
  // first runs the button.
  RewardAdButton& MakeButton(const std::function<void(RewardAdButton&)>& configure = {}) {
    RewardAdButton* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("RewardAdButton", nullptr);
      holder.AddComponent<Button>();
      made = &holder.AddComponent<RewardAdButton>();
      made->countText = Ref<Label>(&UiNode("Count", &holder).AddComponent<Label>());
      made->rewardResultCanvas = Ref<RewardResultCanvasUI>(&panel);
      // The default argument is an empty function, and calling one throws, so it is tested first.
      if (configure) configure(*made);
    });
    Step();
    return *made;
  }
  std::string Count(const RewardAdButton& button) { return button.countText->text(); }
  bool Interactable(const RewardAdButton& button) {
    return button.object().GetComponent<Button>()->interactable();
  }
  // A tap, the question answered, and the ad watched out.
  void Watch(RewardAdButton& button) {
    ads.ScriptShows({ScriptedAdView::WatchOut});
    button.OnClick();
    // The text names 1500 gold, so this helper suits a button with default settings. A failed
    // ASSERT leaves the helper, not the test that called it.
    ASSERT_EQ(popup.asked(), "광고 보기|골드 1500 보상을 받으려면 광고를 시청할까요?");
    popup.Confirm();
    StepSeconds(1);
  }
  // Keeps the amounts and drops the currency, so a test that cares which one was paid checks the
  // save as well.
  std::vector<int> Cards() {
    std::vector<int> amounts;
    for (const RewardResultData& card : CardsOn(panel)) amounts.push_back(card.amount);
    return amounts;
  }

  // Initialized after the AdsTest base, whose helpers build them, and before any test body, so
  // buttons can be given the panel.
  RewardResultCanvasUI& panel = MakeResultPanel();
  TestPopup popup = MakePopup();
};

TEST_F(RewardAdButtonTest, FiveAdsADayEachPayAndShow1500GoldThenTheButtonStops) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  DailyQuestManager& quests = MakeQuests();
  MakeGoogle();
  RewardAdButton& button = MakeButton();
  EXPECT_EQ(button.ResolveProvider(), RewardAdButton::RewardAdProvider::Google);
  EXPECT_EQ(Count(button), "5/5");
  int gold = save.GetGold();

  const char* counts[] = {"4/5", "3/5", "2/5", "1/5", "0/5"};
  // After the third view (view = 2) the label reads 2/5 and the gold is up by 4500. The panel
  // still has one card, so a new result replaces the last one and is not added to it.
  for (int view = 0; view < 5; ++view) {
    Watch(button);
    EXPECT_EQ(Count(button), counts[view]);
    EXPECT_EQ(save.GetGold(), gold + 1500 * (view + 1));
    EXPECT_EQ(Cards(), std::vector<int>{1500});
  }
  EXPECT_EQ(Watched(quests), 5);
  EXPECT_FALSE(Interactable(button));

  // Calls the handler directly, past the disabled Button, to show that the limit is checked on the
  // tap too.
  button.OnClick();
  EXPECT_EQ(popup.asked(),
            "시청 제한|오늘의 광고 시청 횟수를 모두 사용했어요.\n내일 다시 시청할 수 있어요.\n(하루 5회)");
  // The notice carries no action, so closing it either way cannot start an ad.
  EXPECT_FALSE(popup.popup->hasPendingAction());
  popup.Cancel();
  EXPECT_EQ(save.GetGold(), gold + 1500 * 5);

  clock.Advance(TimeSpan::FromDays(1));
  // The allowance belongs to the day, but moving the clock does not redraw the label; this call
  // reads the new day's count.
  button.UpdateCountText();
  EXPECT_EQ(Count(button), "5/5");
  EXPECT_TRUE(Interactable(button));
}

TEST_F(RewardAdButtonTest, AnAdClosedEarlyCostsNoViewAndPaysNothing) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  MakeGoogle();
  RewardAdButton& button = MakeButton();
  int gold = save.GetGold();
  ads.ScriptShows({ScriptedAdView::CloseEarly});
  button.OnClick();
  popup.Confirm();
  StepSeconds(1);
  EXPECT_EQ(save.GetGold(), gold);
  // A view is charged when the reward is earned, not when the ad opens.
  EXPECT_EQ(Count(button), "5/5");
  EXPECT_TRUE(Cards().empty());
}

TEST_F(RewardAdButtonTest, WithRemoveAdsTheButtonPaysItselfAfterAskingWithoutAnAd) {
  SaveData record = ReturningPlayer();
  record.removeAdsPurchased = true;
  SaveManager& save = MakeLoadedStore(record);
  DailyQuestManager& quests = MakeQuests();
  MakeGoogle();
  RewardAdButton& button = MakeButton();
  int gold = save.GetGold();

  button.OnClick();
  // The tap has only raised the question so far; no ad was scripted for this test, and none is
  // needed.
  EXPECT_FALSE(GoogleAdManager::I->showing());
  popup.Confirm();
  // Paid within Confirm, with no step in between, whereas a watched ad pays after the world has
  // run.
  EXPECT_EQ(save.GetGold(), gold + 1500);
  // The skip still uses up one of the day's five views.
  EXPECT_EQ(Count(button), "4/5");
  // The quest counts ads watched, and none was.
  EXPECT_EQ(Watched(quests), 0);
  StepSeconds(1);
  EXPECT_EQ(Cards(), std::vector<int>{1500});
}

TEST_F(RewardAdButtonTest, TheRequestAmountsAndTheShownAmountsFollowTheSettings) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  MakeGoogle();
  RewardAdButton& gems = MakeButton([](RewardAdButton& b) {
    // With no reward of its own left, the button shows what it requested, here the 30 gems.
    b.rewardGold = 0;
    b.fallbackGem = 30;
  });
  int gem = save.GetGem();
  ads.ScriptShows({ScriptedAdView::WatchOut});
  gems.OnClick();
  popup.Confirm();
  StepSeconds(1);
  EXPECT_EQ(save.GetGem(), gem + 30);
  ASSERT_EQ(panel.cards().size(), 1u);
  EXPECT_EQ(Cards(), std::vector<int>{30});

  // The manager pays the fallbacks, the panel shows the rewards.
  struct Case {
    int fallbackGold, fallbackGem, rewardGold, rewardGem;
    RewardAdButton::Amounts request, shown;
  };
  // The request is settled per currency: the fallback if it is set, otherwise the reward. The
  // shown pair is taken whole: the rewards if either is set, otherwise the request. In the last
  // row, gold 700 comes from the fallback and gem 50 from the reward, so 700 and 50 are requested,
  // yet the panel shows 0 and 50.
  const Case cases[] = {
      {0, 0, 1500, 0, {1500, 0}, {1500, 0}}, {2000, 0, 1500, 0, {2000, 0}, {1500, 0}},
      {0, 30, 0, 0, {0, 30}, {0, 30}},       {0, 0, 0, 50, {0, 50}, {0, 50}},
      {700, 0, 0, 50, {700, 50}, {0, 50}},
  };
  for (const Case& c : cases) {
    gems.fallbackGold = c.fallbackGold;
    gems.fallbackGem = c.fallbackGem;
    gems.rewardGold = c.rewardGold;
    gems.rewardGem = c.rewardGem;
    // Both are worked out from the fields as they stand, so one live button serves all the rows
    // without another ad.
    RewardAdButton::Amounts request = gems.RequestAmounts(), shown = gems.ButtonAmounts(request);
    EXPECT_EQ(std::pair(request.gold, request.gem), std::pair(c.request.gold, c.request.gem));
    EXPECT_EQ(std::pair(shown.gold, shown.gem), std::pair(c.shown.gold, c.shown.gem));
  }
}

TEST_F(RewardAdButtonTest, TheHostProviderFailsWithoutRemoveAdsAndChangesNothing) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  MakeZuvo();
  RewardAdButton& button =
      MakeButton([](RewardAdButton& b) { b.provider = RewardAdButton::RewardAdProvider::Zuvo; });
  int gold = save.GetGold();
  button.OnClick();
  popup.Confirm();
  Step();
  EXPECT_EQ(save.GetGold(), gold);
  EXPECT_EQ(Count(button), "5/5");
  // The failure's trace is the log line, whose request key spells out the currency and amount
  // asked for.
  EXPECT_EQ(AdDebugOverlay::lines().back(),
            "[RewardAdButton] Zuvo failed: not_webgl, requestKey=reward_gold_1500");
}

TEST_F(RewardAdButtonTest, AnAdEarnedAfterTheButtonIsGoneIsStillPaid) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  MakeGoogle();
  RewardAdButton& button = MakeButton();
  int gold = save.GetGold();
  ads.ScriptShows({ScriptedAdView::WatchOut});
  button.OnClick();
  popup.Confirm();
  // The ad is already under way here, so its callbacks arrive with their button gone.
  Destroy(button.object());
  StepSeconds(1);
  EXPECT_EQ(save.GetGold(), gold + 1500);
  // The view is counted on the save, which outlives the button.
  EXPECT_EQ(save.GetRewardAdCount(kKey), 1);
  EXPECT_EQ(world.diagnostics().hookExceptions, 0);
  // Zero dead references and exceptions show that the late callbacks pay without reaching into the
  // destroyed button.
  EXPECT_EQ(world.diagnostics().deadRefs, 0);
}

TEST_F(AdsTest, TheDebugOverlayKeepsTheNewest200LinesAndShowsTheLast20) {
  for (int i = 0; i < 230; ++i) AdDebugOverlay::Log("line " + std::to_string(i));
  Label* text = nullptr;
  world.BuildDormant([&] {
    SceneObject* root = SceneObject::Create("AdDebugOverlay");
    SceneObject* child = SceneObject::Create("Text", root);
    text = &child->AddComponent<Label>();
    // The overlay is given no reference to this label, so it has to find it among its children
    // even while it is hidden.
    child->SetActive(false);
    root->AddComponent<AdDebugOverlay>();
  });
  Step();
  const auto& lines = AdDebugOverlay::lines();
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.front(), "line 31");
  EXPECT_EQ(lines.back(), "[Overlay] started");
  std::string shown;
  // Nineteen lines, 211 to 229; the start line is the twentieth.
  for (int i = 211; i < 230; ++i) shown += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(text->text(), shown + "[Overlay] started\n");
}

TEST_F(AdsTest, TheAppWideAdCounterNeverGoesBelowZero) {
  // A negative count is stored as 0, so the AddOne below gives 1 and leaves one of two views.
  DailyAdCounter::SetCount(-4);
  EXPECT_EQ(DailyAdCounter::GetCount(), 0);
  DailyAdCounter::AddOne();
  EXPECT_TRUE(DailyAdCounter::CanWatch(2));
  EXPECT_EQ(DailyAdCounter::GetRemaining(2), 1);
  DailyAdCounter::AddOne();
  EXPECT_FALSE(DailyAdCounter::CanWatch(2));
  // Two views against a limit of -1 would leave -3; the remainder stops at 0.
  EXPECT_EQ(DailyAdCounter::GetRemaining(-1), 0);
  EXPECT_EQ(storage.GetInt(DailyAdCounter::RewardAdCountKey), 2);
}

}  // namespace
}  // namespace keg::test
