// The goods of each product type, as both purchase managers grant them, and where they differ.
#include <gtest/gtest.h>

#include "iap_fixture.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/shop/daily_shop.h"

namespace keg::test {
namespace {

using Type = IapRewardType;

// Turns catalogue rows into goods and reads the result back from three places: the runtime mails,
// the flags and pass days on the save, and the queued limited package offer. The tests make a save
// first, loaded or held back, then a manager, and mostly hand rows straight to ApplyReward, so no
// order passes through the billing store; the host's Buy is the exception and answers through
// callbacks. Mails pile up across grants, so a test empties the list where it counts a later grant
// alone. The loaded unit catalogue is shared state too, and the base class puts the shipped one
// back.
class IapGrantsTest : public IapTest {};

TEST_F(IapGrantsTest, SingleMailProductsPostTheirGoodsTable) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  struct Case {
    SkuReward row;
    std::string title;
    std::vector<QuestReward> rewards;
  };
  // The row's amount means something different per type. For gem and gold it is the quantity and
  // appears in the title: 500 gives 500 gems and "젬 500개". The box pays the same 20000 gold and
  // 1000 gems although its row says 7. For beer it sets the first unit's shards, 3 here, while the
  // 5, the 50 and the currencies stay fixed.
  const std::vector<Case> cases = {
      {Row("gem_500", Type::gem, 500), "젬 500개 구매 보상", {{QuestRewardType::Gem, 500, ""}}},
      {Row("gold_9", Type::gold, 9), "골드 9 구매 보상", {{QuestRewardType::Gold, 9, ""}}},
      {Row("box", Type::box, 7),
       "구매 상품 보상",
       {{QuestRewardType::Gold, 20000, ""}, {QuestRewardType::Gem, 1000, ""}}},
      {Row("beer", Type::beer, 3),
       "구매 상품 보상",
       {{QuestRewardType::UnitShard, 3, "DarkBeerKnight"},
        {QuestRewardType::UnitShard, 5, "BeerKnight"},
        {QuestRewardType::UnitShard, 50, "Shield"},
        {QuestRewardType::Gold, 3000, ""},
        {QuestRewardType::Gem, 300, ""}}},
  };
  for (const Case& c : cases) {
    // Without emptying the list, the second case would find two mails and read the first case's
    // mail at index 0.
    MailStore::SaveRuntimeMailsToPrefs({});
    ASSERT_TRUE(manager.ApplyReward(c.row)) << c.row.sku;
    std::vector<RewardMailData> mails = Mails();
    ASSERT_EQ(mails.size(), 1u) << c.row.sku;
    EXPECT_EQ(mails[0].title, c.title);
    EXPECT_EQ(mails[0].rewards, c.rewards) << c.row.sku;
    // The id is compared by its prefix, which carries the sku; what follows the last underscore is
    // left open.
    EXPECT_TRUE(mails[0].mailId.starts_with("gp_iap_mail_" + c.row.sku + "_")) << mails[0].mailId;
    EXPECT_EQ(mails[0].expiresInDays, 10);
  }
  // These types need a positive amount in this manager. Beer at 0 is refused here, while the host
  // grants it in a later test.
  for (Type refused : {Type::gem, Type::gold, Type::beer, Type::chef, Type::prison})
    EXPECT_FALSE(manager.ApplyReward(Row("zero", refused, 0))) << static_cast<int>(refused);
  // The one mail left is the beer case's, from the last pass of the loop above.
  EXPECT_EQ(Mails().size(), 1u) << "a refused grant posts nothing";
}

TEST_F(IapGrantsTest, PackagesPostOneMailPerRowAndLeaveOutARarityWithoutUnits) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  // Package contents are fixed, so a row with amount 0 is accepted, unlike the gem and gold rows.
  ASSERT_TRUE(manager.ApplyReward(Row("legend", Type::legendPackage)));
  std::vector<RewardMailData> legend = Mails();
  ASSERT_EQ(legend.size(), 5u);
  EXPECT_EQ(legend[0].rewards[0], (QuestReward{QuestRewardType::Gold, 90000, ""}));
  EXPECT_EQ(legend[1].rewards[0], (QuestReward{QuestRewardType::Gem, 1800, ""}));
  // The three shard rows each draw a legend unit at random. The test catalogue has a single legend
  // unit, so the draw can only give the dragon.
  for (int i = 2; i < 5; ++i)
    EXPECT_EQ(legend[i].rewards[0], (QuestReward{QuestRewardType::UnitShard, 1, "dragon"}));
  EXPECT_EQ(legend[4].title, "전설 출정 패키지 보상");
  // The id ends in the mail's index within the package, so the fifth mail ends in _4.
  EXPECT_TRUE(legend[4].mailId.starts_with("gp_iap_package_mail_legend_") &&
              legend[4].mailId.ends_with("_4"));

  // No normal unit: the beginner package has four rows, numbered 0 to 3.
  MailStore::SaveRuntimeMailsToPrefs({});
  // The removal works on a copy, which then replaces the loaded catalogue, so the database others
  // may still hold is not changed under them.
  auto noNormal = std::make_shared<UnitDatabase>(*UnitDatabase::Loaded());
  std::erase_if(noNormal->units, [](const UnitDef& unit) { return unit.su == UnitRare::normal; });
  UnitDatabase::SetLoaded(noNormal);
  // The manager was made before the swap, so this holds only if units are looked up at grant time
  // and not kept from its start.
  ASSERT_TRUE(manager.ApplyReward(Row("beginner", Type::beginnerPackage)));
  std::vector<RewardMailData> beginner = Mails();
  ASSERT_EQ(beginner.size(), 4u);
  // A row left out takes no number. The ids run on without a gap, and the last of four mails ends
  // in _3.
  EXPECT_TRUE(beginner[3].mailId.ends_with("_3"));
  // With the normal unit's row gone, the rare unit's shards move up to index 0.
  EXPECT_EQ(beginner[0].rewards[0], (QuestReward{QuestRewardType::UnitShard, 30, "Thief"}));
  EXPECT_EQ(beginner[3].rewards[0], (QuestReward{QuestRewardType::Gem, 100, ""}));
  EXPECT_EQ(beginner[0].title, "초보자 패키지 보상");
}

TEST_F(IapGrantsTest, APassStartsThirtyDaysMailsTodayAndMarksItClaimed) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  ASSERT_TRUE(manager.ApplyReward(Row("daily_pass_30", Type::dailyRewardPass)));
  std::vector<RewardMailData> mails = Mails();
  ASSERT_EQ(mails.size(), 1u) << "no gold mail: the pass pays no gold";
  EXPECT_EQ(mails[0].title, "패스 보상");
  EXPECT_EQ(mails[0].rewards[0], (QuestReward{QuestRewardType::Gem, 100, ""}));
  EXPECT_TRUE(mails[0].mailId.starts_with("gp_iap_pass_mail_daily_pass_30_") &&
              mails[0].mailId.ends_with("_0"));
  // The count includes today, whose reward is already in the mailbox; the claimed mark below keeps
  // that day from being open for a second claim.
  EXPECT_EQ(save.GetDailyRewardPassRemainingDays("daily_pass_30"), 30);
  EXPECT_TRUE(save.HasClaimedDailyRewardPassToday("daily_pass_30"));
  EXPECT_FALSE(save.IsRemoveAdsPurchased());

  // Rebought while active: extended, and today's reward is mailed again.
  SkuReward vip = Row("vip", Type::dailyRewardPass);
  // The spaces are deliberate: the days are read back below under "vip_pass", so the id has to be
  // trimmed before it is stored.
  vip.dailyPassId = " vip_pass ";
  vip.dailyPassGold = 50;
  vip.dailyPassAlsoRemoveAds = true;
  MailStore::SaveRuntimeMailsToPrefs({});
  ASSERT_TRUE(manager.ApplyReward(vip));
  // One mail per currency: the gems the row leaves at their default, and the 50 gold set above.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"VIP 보상", "VIP 보상"}));
  EXPECT_TRUE(save.IsRemoveAdsPurchased());
  ASSERT_TRUE(manager.ApplyReward(vip));
  EXPECT_EQ(Mails().size(), 4u);
  // Two purchases of 30 days add up to 60; the second does not restart the count.
  EXPECT_EQ(save.GetDailyRewardPassRemainingDays("vip_pass"), 60);
}

TEST_F(IapGrantsTest, RemoveAdsAndThePassAreRefusedWithoutALoadedSaveInBothManagers) {
  // Set before the store is made, so its load stays unanswered and the save exists without a
  // record.
  cloud->holdLoads = true;
  SaveManager& save = MakeStore();
  GooglePlayIAPManager& google = MakeGoogle();
  ZuvoIAPManager& host = MakeZuvo();
  // The casts give the braced list one element type; two different manager pointers would not
  // deduce.
  for (IapManager* manager : {static_cast<IapManager*>(&google), static_cast<IapManager*>(&host)}) {
    EXPECT_FALSE(manager->ApplyReward(Row("remove_ads", Type::removeAds)));
    EXPECT_FALSE(manager->ApplyReward(Row("daily_pass_30", Type::dailyRewardPass)));
  }
  // The refusal has to come before any mail is posted, or the pass would pay today's goods with no
  // days recorded.
  EXPECT_TRUE(Mails().empty());
  EXPECT_FALSE(save.IsLoaded());
}

TEST_F(IapGrantsTest, TheHostGrantsOnceOnlyTypesOnceAndTheRestEveryTime) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  std::vector<SkuReward> rows = Catalogue();
  rows.push_back(Row("beer", Type::beer, 0));
  rows.push_back(Row("gem_500", Type::gem, 7));  // the host takes the last of two rows
  ZuvoIAPManager& host = MakeZuvo(rows);
  std::vector<std::string> heard;
  auto onSuccess = [&heard](const std::string& result) { heard.push_back(result); };
  auto onFailed = [&heard](const std::string& reason) { heard.push_back("failed:" + reason); };

  host.Buy("remove_ads", onSuccess, onFailed);
  // A repeat of a once-only product still answers success, so the caller cannot tell it from the
  // first purchase.
  host.Buy("remove_ads", onSuccess, onFailed);
  host.Buy("gem_500", onSuccess, onFailed);
  host.Buy("gem_500", onSuccess, onFailed);
  // Amount 0 leaves out the first unit's shards, and the rest of the pack is still mailed.
  host.Buy("beer", onSuccess, onFailed);
  // No row carries this sku, so the mock has nothing to grant and answers with a failure.
  host.Buy("editor.mock.gem100", onSuccess, onFailed);
  // Compared without stepping the world: in mock mode the host calls back inside Buy.
  EXPECT_EQ(heard, (std::vector<std::string>{"editor_mock_success", "editor_mock_success",
                                             "editor_mock_success", "editor_mock_success",
                                             "editor_mock_success", "failed:editor_mock_no_mapping"}));
  EXPECT_TRUE(save.IsRemoveAdsPurchased());
  // The host keeps its own device key, without the gp_ prefix that the Android manager's key and
  // mail ids have.
  EXPECT_EQ(storage.GetInt("entitlement_remove_ads"), 1);
  std::vector<RewardMailData> mails = Mails();
  ASSERT_EQ(mails.size(), 3u) << "two gem mails and the beer pack, whose first unit has no shards";
  EXPECT_EQ(mails[0].title, "젬 7개 구매 보상");
  EXPECT_TRUE(mails[0].mailId.starts_with("iap_mail_gem_500_"));
  EXPECT_TRUE(LimitedPackageOfferCanvas::pendingOpenOnHome);

  // With the mock off, even a sku that has a row fails outside a web build.
  host.editorMockEnabled = false;
  heard.clear();
  host.Buy("gem_500", onSuccess, onFailed);
  EXPECT_EQ(heard, (std::vector<std::string>{"failed:not_webgl"}));
}

TEST_F(IapGrantsTest, TheGrowthAndLegendPackagesCloseTheOfferAndEverythingElseQueuesIt) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  manager.HandleLimitedPackageOfferAfterPurchase("gem_500");
  EXPECT_TRUE(LimitedPackageOfferCanvas::pendingOpenOnHome);
  // The offer is queued at this point, so the false below shows that the call clears it and does
  // not merely leave it alone.
  manager.HandleLimitedPackageOfferAfterPurchase("growth");
  EXPECT_FALSE(LimitedPackageOfferCanvas::pendingOpenOnHome);
  // A sku without a row has no type to match, so it falls in with everything else and queues the
  // offer.
  manager.HandleLimitedPackageOfferAfterPurchase("no_such_product");
  EXPECT_TRUE(LimitedPackageOfferCanvas::pendingOpenOnHome);
}

TEST_F(IapGrantsTest, PackageUnitsComeFromTheSummonsThenTheDailyShopThenTheShippedCatalogue) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  // Outside the lobby and the run: the catalogue the app shipped with.
  EXPECT_EQ(manager.ResolveUnitDatabase(), UnitDatabase::Loaded());
  const UnitDef* hero = manager.PickRandomUnitByRarity(UnitRare::hero);
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->id, "BeerKnight");

  // Each source gets one hero of its own, so the id picked tells which database answered.
  auto catalogue = [](const char* heroId) {
    auto units = std::make_shared<UnitDatabase>();
    UnitDef unit;
    unit.id = heroId;
    unit.su = UnitRare::hero;
    units->units.push_back(unit);
    return units;
  };
  DailyShop* shop = nullptr;
  GachaManager* gacha = nullptr;
  world.BuildDormant([&] {
    shop = &UiNode("DailyShop", nullptr).AddComponent<DailyShop>();
    shop->unitDatabase = catalogue("ShopHero");
    gacha = &UiNode("Gacha", nullptr).AddComponent<GachaManager>();
  });
  // The manager was given no reference to the shop; it finds the active one in the world.
  EXPECT_EQ(manager.PickRandomUnitByRarity(UnitRare::hero)->id, "ShopHero");
  manager.gachaManager = gacha;
  EXPECT_EQ(manager.PickRandomUnitByRarity(UnitRare::hero)->id, "ShopHero") << "a summons without units";
  gacha->unitDatabase = catalogue("SummonHero");
  EXPECT_EQ(manager.PickRandomUnitByRarity(UnitRare::hero)->id, "SummonHero");
  // The Gacha object stays in the world with its units, so the shipped catalogue below also shows
  // that the summons is used through the manager's reference alone.
  shop->object().SetActive(false);
  manager.gachaManager.Reset();
  EXPECT_EQ(manager.ResolveUnitDatabase(), UnitDatabase::Loaded()) << "a hidden daily shop is not looked for";
}

}  // namespace
}  // namespace keg::test
