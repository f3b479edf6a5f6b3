// Summons: prices, the free and paid draws and what they grant and show, the legend guarantee,
// the ten-draw, the premium choice and the daily ad draw, and a save that is still loading.
#include "meta/gacha/gacha_manager.h"

#include <gtest/gtest.h>

#include "gacha_fixture.h"

namespace keg::test {
namespace {

TEST(GachaRules, PricesAndTheLegendGuarantee) {
  // The discount belongs to a count of exactly ten: nine draws at 1000 cost 9000, the same as ten.
  // A count of 0 is charged as one draw, and a negative price becomes 0. For 333 the sum is 3330 *
  // 0.9 = 2997.
  struct Cost {
    int perDraw, count, expected;
  };
  // Ten draws take 10% off in single precision: 10000 * 0.9 in double would floor to 8999.
  for (const Cost& c : {Cost{1000, 10, 9000}, Cost{100, 10, 900}, Cost{1000, 1, 1000}, Cost{1000, 0, 1000},
                        Cost{-5, 1, 0}, Cost{333, 10, 2997}, Cost{1000, 9, 9000}})
    EXPECT_EQ(GachaDrawCost(c.perDraw, c.count), c.expected) << c.perDraw << " x" << c.count;

  // The number includes the guaranteed draw itself: after 49 misses with N = 50, one draw remains
  // and it is the legend.
  EXPECT_EQ(RemainingToLegend(0, 50), 50);
  EXPECT_EQ(RemainingToLegend(49, 50), 1);
  EXPECT_EQ(RemainingToLegend(7, 0), 1);  // N below 1 counts as 1
  // Due when the coming draw would be number N or later: 49 + 1 reaches 50 and 48 + 1 does not. A
  // count already past N, such as 99, also qualifies, so an overshoot cannot skip the guarantee.
  EXPECT_TRUE(LegendGuaranteeDue(true, 49, 50));
  EXPECT_TRUE(LegendGuaranteeDue(true, 99, 50));
  EXPECT_FALSE(LegendGuaranteeDue(true, 48, 50));
  EXPECT_FALSE(LegendGuaranteeDue(false, 49, 50));
}

TEST(GachaRules, RateTextsCountOnlyRaritiesTheCatalogueCanGive) {
  // With legends missing the other weights are scaled up to fill 100%: 70, 20 and 8 add up to 98,
  // giving 70 / 98 = 71.4%, 20 / 98 = 20.4% and 8 / 98 = 8.2%.
  const auto noLegend = Catalogue({CatalogueUnit("n", UnitRare::normal), CatalogueUnit("r", UnitRare::rare),
                                   CatalogueUnit("h", UnitRare::hero)});
  const std::string format = "{0}/{1}/{2}/{3}";
  EXPECT_EQ(
      RarityProbabilityText(AvailableRarityWeights(DefaultNormalRates(), FullCatalogue().get()), format, 1),
      "70.0/20.0/8.0/2.0");
  EXPECT_EQ(RarityProbabilityText(AvailableRarityWeights(DefaultNormalRates(), noLegend.get()), format, 1),
            "71.4/20.4/8.2/0.0");
  EXPECT_EQ(
      RarityProbabilityText(AvailableRarityWeights(DefaultPremiumRates(), FullCatalogue().get()), format, 0),
      "50/30/15/5");
  // An empty catalogue leaves no weight to divide by, so a fixed text takes the place of the
  // format.
  EXPECT_EQ(
      RarityProbabilityText(AvailableRarityWeights(DefaultNormalRates(), Catalogue({}).get()), format, 1),
      "후보 없음");
}

TEST_F(GachaTest, TheDaysFirstNormalDrawIsFreeThenItCostsAndAShortageChangesNothing) {
  // 950 is just short of the 1000 price. The first draw can succeed only because it is free, the
  // second must fail, and adding 50 later makes the exact amount.
  SaveManager& save = MakeLoadedStore(PlayerWith(950, 0));
  GachaManager& gacha = MakeGacha();
  EXPECT_EQ(labels.free->text(), "오늘 무료 1회 가능");
  EXPECT_EQ(labels.pity->text(), "전설 확정까지 50회");

  gacha.DrawOnce();
  EXPECT_EQ(popup.asked(), "무료 일반 뽑기|오늘의 무료 일반 뽑기를 진행할까요?");
  popup.Confirm();
  ASSERT_EQ(Shown().size(), 1u);
  // The rarity drawn is random, so the test compares the save with the card and checks only the
  // overall range of 3 to 10 shards.
  EXPECT_EQ(ShardsOwned(save), Shown()[0]);
  EXPECT_GE(Shown()[0], 3);
  EXPECT_LE(Shown()[0], 10);
  EXPECT_TRUE(result.cards()[0]->newTagObject->activeSelf());
  EXPECT_EQ(save.GetGold(), 950);
  EXPECT_EQ(save.data()->dailyFreeNormalDrawDate, "20270301");
  EXPECT_EQ(labels.free->text(), "1000");

  // Read at this point because the free draw was random: it may have raised the count by one or,
  // with a legend, set it back to 0.
  const int pityBefore = gacha.GetPityCount(GachaType::Normal);
  int results = 0;
  gacha.OnGachaResult.Connect([&](const std::string&, int, bool) { ++results; });
  gacha.DrawOnce();
  // The shortage is caught before the popup opens, so the player is never asked to confirm a draw
  // they cannot pay for.
  EXPECT_EQ(popup.asked(), "");
  EXPECT_EQ(toast.text(), "골드가 부족합니다!");
  EXPECT_EQ(save.GetGold(), 950);
  EXPECT_EQ(gacha.GetPityCount(GachaType::Normal), pityBefore);
  EXPECT_EQ(results, 0);

  save.AddGoldInstant(50);
  gacha.DrawOnce();
  EXPECT_EQ(popup.asked(), "일반 뽑기 확인|골드 1000를 사용해 뽑을까요?");
  popup.Confirm();
  EXPECT_EQ(save.GetGold(), 0);
  EXPECT_EQ(results, 1);

  clock.Advance(TimeSpan::FromDays(1));  // a new local day brings the free draw back
  EXPECT_TRUE(gacha.IsDailyFreeNormalDrawAvailable());
}

TEST_F(GachaTest, ATenDrawSpendsOnceShowsTenCardsInOrderAndLowersThePityText) {
  // Without legends the guarantee never fires, so the count only rises.
  SaveManager& save = MakeLoadedStore(PlayerWith(9000, 0));
  GachaManager& gacha = MakeGacha(Catalogue({CatalogueUnit("solo", UnitRare::normal)}));
  std::vector<bool> fresh;
  gacha.OnGachaResult.Connect([&](const std::string&, int, bool isNew) { fresh.push_back(isNew); });

  gacha.DrawTen();
  EXPECT_EQ(popup.asked(), "일반 뽑기 10연속 확인|골드 9000를 사용해 10번 뽑을까요?");
  popup.Confirm();
  EXPECT_EQ(save.GetGold(), 0);
  ASSERT_EQ(Shown().size(), 10u);
  EXPECT_EQ(ShardsOwned(save), [&] {
    int sum = 0;
    for (int shards : Shown()) sum += shards;
    return sum;
  }());
  // The same new unit drawn ten times is new on its first card only.
  EXPECT_EQ(fresh, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));
  EXPECT_TRUE(result.cards()[0]->newTagObject->activeSelf());
  EXPECT_FALSE(result.cards()[1]->newTagObject->activeSelf());
  EXPECT_TRUE(result.revealing());  // the cards come in one by one
  // Each of the ten draws missed a legend and raised the count by one, so 50 - 10 = 40 remain.
  EXPECT_EQ(labels.pity->text(), "전설 확정까지 40회");
  EXPECT_EQ(storage.saved().at("gacha_pity_count_v1"), StorageValue(10));
  // The only unit is of the normal rarity, so that row takes the whole 100% and the others drop to
  // 0.
  EXPECT_EQ(labels.rates->text(), "시민 : 100.0%\n전사 : 0.0%\n영웅 : 0.0%\n전설 : 0.0%");
}

TEST_F(GachaTest, TheFiftiethNormalDrawWithoutALegendIsOneAndRestartsTheCount) {
  // Both counts stand one short of their guarantees, 50 for normal and 30 for premium. They are
  // stored before the manager exists, so it has to read them at its start.
  storage.SetInt("gacha_pity_count_v1", 49);
  storage.SetInt("gacha_premium_pity_count_v1", 29);
  MakeLoadedStore(PlayerWith(0, 0));
  GachaManager& gacha = MakeGacha();
  EXPECT_EQ(labels.pity->text(), "전설 확정까지 1회");
  EXPECT_EQ(labels.premiumPity->text(), "전설 확정까지 1회");

  for (GachaType type : {GachaType::Normal, GachaType::Premium}) {
    // Calls the pick alone, without price, popup or save grant, which is why a player with no gold
    // or gems is enough. As the guarantee is due, the result does not depend on chance.
    std::optional<GachaEntry> pick = gacha.PickFromUnitDatabaseWithLegendPity(type);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->rarity, GachaEntry::Rarity::Legend);
    EXPECT_EQ(gacha.GetPityCount(type), 0);
  }
  EXPECT_EQ(labels.pity->text(), "전설 확정까지 50회");
  EXPECT_EQ(labels.premiumPity->text(), "전설 확정까지 30회");
  EXPECT_EQ(storage.saved().at("gacha_pity_count_v1"), StorageValue(0));

  // A guaranteed legend whose rarity has no row gives a single shard.
  gacha.rarityRates = {{UnitRare::normal, 1, 3, 10}};
  gacha.SetPityCount(GachaType::Normal, 49);
  std::optional<GachaEntry> bare = gacha.PickFromUnitDatabaseWithLegendPity(GachaType::Normal);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->rarity, GachaEntry::Rarity::Legend);
  EXPECT_EQ(std::pair(bare->shardsMin, bare->shardsMax), std::pair(1, 1));
}

TEST_F(GachaTest, WhileTheSaveLoadsNothingIsDrawnAndTheDailyLabelsFollowItOnceLoaded) {
  // The record says both daily draws are used up. Until it arrives the label can only offer the
  // free draw, so the later change of text shows that the labels were redrawn from the loaded
  // save.
  SaveData record = PlayerWith(5000, 500);
  record.dailyFreeNormalDrawDate = "20270301";
  record.dailyAdPremiumDrawDate = "20270301";
  cloud->holdLoads = true;
  MakeStore();
  GachaManager& gacha = MakeGacha();
  EXPECT_EQ(labels.free->text(), "오늘 무료 1회 가능");
  int noCandidates = 0;
  gacha.OnNoCandidates.Connect([&] { ++noCandidates; });

  // The button and the two direct calls each have to refuse on their own. Together they raise
  // OnNoCandidates once, open no popup and leave the guarantee count alone.
  gacha.DrawOnce();
  gacha.ExecuteDrawOnce(GachaType::Normal);
  gacha.ExecuteDailyAdPremiumDrawOnce();
  EXPECT_EQ(noCandidates, 1);  // the check says "SaveManager 없음"
  EXPECT_EQ(popup.asked(), "");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(gacha.GetPityCount(GachaType::Normal), 0);
  // A refused draw must not note the day as used, or the player would lose the free draw to a slow
  // load.
  EXPECT_FALSE(storage.saved().contains("gacha_daily_free_normal_draw_date_v1"));

  cloud->AnswerLoad(SaveLoad::Found(ToJson(record)));
  Settle();
  EXPECT_EQ(labels.free->text(), "1000");
  EXPECT_EQ(labels.ad->text(), "오늘 광고 고급 뽑기 완료");
}

TEST_F(GachaTest, ThePremiumSingleDrawOffersTheAdOnceADayElseAsksForGems) {
  // 100 gems is exactly one premium draw: the ad draw must leave them untouched, and the gem draw
  // later takes them to 0.
  SaveManager& save = MakeLoadedStore(PlayerWith(0, 100));
  MakeGoogle();
  PremiumGachaChoicePopup* choice = &MakeChoicePopup();
  GachaManager& gacha =
      MakeGacha(FullCatalogue(), [&](GachaManager& g) { g.premiumGachaChoicePopup = choice; });
  EXPECT_EQ(labels.ad->text(), "광고 보고 고급 뽑기 1회");

  gacha.DrawPremiumOnce();
  ASSERT_TRUE(choice->isOpen());
  EXPECT_EQ(choice->gemButtonText->text(), "젬 100개 사용");
  EXPECT_TRUE(choice->adButton->interactable());
  ads.ScriptShows({ScriptedAdView::WatchOut});
  // Choosing the ad closes this popup and still asks once more in the confirm popup. The ad starts
  // only after that.
  choice->ClickAd();
  EXPECT_FALSE(choice->isOpen());
  EXPECT_EQ(popup.asked(), "광고 보기|고급 뽑기 1회 보상을 받으려면 광고를 시청할까요?");
  popup.Confirm();
  StepSeconds(1);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(save.GetGem(), 100);  // the ad paid for it
  EXPECT_EQ(save.data()->dailyAdPremiumDrawDate, "20270301");
  EXPECT_EQ(labels.ad->text(), "오늘 광고 고급 뽑기 완료");
  // The signal stays pending because the result panel is still open. It is raised on closing the
  // panel, as the tutorial test below shows.
  EXPECT_TRUE(gacha.pendingPremiumTutorialSignal());

  // Used today: no choice, straight to the gems.
  gacha.DrawPremiumOnce();
  EXPECT_FALSE(choice->isOpen());
  EXPECT_EQ(popup.asked(), "고급 뽑기 확인|젬 100를 사용해 뽑을까요?");
  popup.Confirm();
  EXPECT_EQ(save.GetGem(), 0);
  // This goes round the choice popup straight to the ad draw, so the once-a-day rule has to hold
  // here as well.
  gacha.RequestDailyAdPremiumDrawOnce();
  EXPECT_EQ(toast.text(), "오늘 광고 고급 뽑기는 이미 사용했습니다.");
}

TEST_F(GachaTest, AnAdRewardIsDroppedWhenTheDayIsUsedOrTheScreenIsGone) {
  SaveManager& save = MakeLoadedStore(PlayerWith(0, 0));
  MakeGoogle();
  GachaManager& gacha = MakeGacha();

  // Marked used while the ad played: the reward is refused.
  ads.ScriptShows({ScriptedAdView::WatchOut});
  gacha.RequestDailyAdPremiumDrawOnce();
  popup.Confirm();
  // The request passed its check while the day was still unused. Marking it now, before the ad's
  // time is stepped, makes the check at the moment of the reward the one that decides.
  gacha.MarkDailyAdPremiumDrawUsed();
  StepSeconds(1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(toast.text(), "오늘 광고 고급 뽑기는 이미 사용했습니다.");

  // The screen leaves while its ad plays: the reward finds nobody and grants nothing.
  clock.Advance(TimeSpan::FromDays(1));
  ads.ScriptShows({ScriptedAdView::WatchOut});
  gacha.RequestDailyAdPremiumDrawOnce();
  popup.Confirm();
  // Destroyed at once and not at the end of a frame, so the manager is certainly gone when the ad
  // finishes and its reward callback runs.
  world.DestroyImmediate(gacha.object());
  StepSeconds(1);
  EXPECT_TRUE(Shown().empty());
  // Covers both halves of the test: neither the refused reward nor the orphaned one granted a
  // unit.
  EXPECT_TRUE(save.GetOwnedUnitStates().empty());
}

TEST_F(GachaTest, DuringTheTutorialStepThePremiumDrawSkipsTheChoiceAndClosingRaisesTheSignal) {
  MakeLoadedStore(PlayerWith(0, 100));
  std::vector<std::string> raised;
  // The tutorial hooks are static and one of them refers to the local list. The destructor clears
  // them even if an assertion leaves the test early, and since step is declared after the list it
  // is destroyed first.
  struct TutorialStep {
    explicit TutorialStep(std::vector<std::string>& raised) {
      GachaManager::tutorial = {[](std::string_view key) { return key == "PREMIUM_GACHA_ONCE"; },
                                [&raised](std::string_view key) { raised.emplace_back(key); }};
    }
    ~TutorialStep() { GachaManager::tutorial = {}; }
  } step(raised);
  PremiumGachaChoicePopup* choice = &MakeChoicePopup();
  GachaManager& gacha =
      MakeGacha(FullCatalogue(), [&](GachaManager& g) { g.premiumGachaChoicePopup = choice; });

  // The choice popup is connected and today's ad draw is unused, which would normally open the
  // choice. The active tutorial step alone sends the player straight to the gem question.
  gacha.DrawPremiumOnce();
  EXPECT_FALSE(choice->isOpen());
  EXPECT_EQ(popup.asked(), "고급 뽑기 확인|젬 100를 사용해 뽑을까요?");
  popup.Confirm();
  // The tutorial moves on when the player closes the results, not when the draw is made, and
  // raising the signal also clears the pending flag.
  result.CloseResultPanel();
  EXPECT_EQ(raised, std::vector<std::string>{"PREMIUM_GACHA_ONCE"});
  EXPECT_FALSE(gacha.pendingPremiumTutorialSignal());
}

}  // namespace
}  // namespace keg::test
