// The host purchase manager's readers of host answers, its member writer, and its unit shard
// grant with the summons' result screen.
#include <gtest/gtest.h>

#include "engine/core/records.h"
#include "iap_fixture.h"
#include "meta/gacha/gacha_manager.h"
#include "store/host_members.h"

namespace keg::test {
namespace {

using Item = IapProductItem;
using Order = ZuvoIAPManager::PendingOrder;

// Bad text is recorded as a failure but does not stop the test, which goes on with whatever root
// the document has.
JsonElement Answer(std::string_view text) {
  JsonDocument doc = JsonDocument::Parse(text);
  EXPECT_TRUE(doc.Ok()) << doc.Error();
  return doc.Root();
}

// Four entries give two products, because null and 7 are not objects and are dropped. Both sides
// are compared in their JSON form.
TEST(HostReadersTest, ProductsAreReadByMemberNameIgnoringCaseAndNonTextsByTheirText) {
  const JsonElement answer = Answer(R"({"Products": [
      {"SKU": "gem_500", "displayName": "젬 500개", "DISPLAYAMOUNT": "₩5,900", "iconUrl": null,
       "description": "젬"},
      null, 7,
      {"sku": 1100, "displayAmount": 1100.5, "description": true}]})");
  // The number 1100 becomes "1100" and the flag becomes "true", while a null icon and members that
  // are absent become empty texts.
  EXPECT_EQ(ToJson(ZuvoIAPManager::ParseProductItems(answer)),
            ToJson(std::vector<Item>{{"gem_500", "젬 500개", "₩5,900", "", "젬"},
                                     {"1100", "", "1100.5", "", "true"}}));

  // An absent list, a null one, an object in its place and a root that is itself a list all give
  // no products instead of an error.
  for (const char* nothing : {R"({})", R"({"products": null})", R"({"products": {"sku": "a"}})", R"([1])"})
    EXPECT_TRUE(ZuvoIAPManager::ParseProductItems(Answer(nothing)).empty()) << nothing;
}

// Each member has two spellings, and the second is tried when the first is absent, null or empty.
TEST(HostReadersTest, PendingOrdersTakeTheOtherSpellingWhenTheFirstHoldsNoText) {
  const JsonElement answer = Answer(R"({"orders": [
      {"orderId": "A1", "sku": "gem_500"},
      {"OrderId": "B2", "Sku": "remove_ads"},
      {"orderId": null, "OrderId": "C3", "sku": "", "Sku": "vip_pass"},
      {"extra": 1}]})");
  // In the third order the null id gives way to "C3" and the empty sku to "vip_pass". The fourth
  // has neither member yet still becomes an order with two empty texts, so callers have to expect
  // those.
  EXPECT_EQ(
      ToJson(ZuvoIAPManager::ParsePendingOrders(answer)),
      ToJson(std::vector<Order>{{"A1", "gem_500"}, {"B2", "remove_ads"}, {"C3", "vip_pass"}, {"", ""}}));
}

// The writer goes through the candidate names in order and stops at the first member that exists
// and can take the value; it returns false when none does.
TEST(HostReadersTest, TheMemberWriterConvertsToTheMembersTypeOrPassesToTheNextName) {
  SkuReward row;
  // A text member takes any value's text form.
  EXPECT_TRUE(SetFirstMatchingMember(row, {"SKU"}, 42));
  EXPECT_EQ(row.sku, "42");
  EXPECT_TRUE(SetFirstMatchingMember(row, {"sku"}, std::string_view("remove_ads")));
  EXPECT_EQ(row.sku, "remove_ads");
  // An enum takes a name in any case, and not a number: the next candidate takes that.
  EXPECT_TRUE(SetFirstMatchingMember(row, {"rewardType"}, "REMOVEADS"));
  EXPECT_EQ(row.rewardType, IapRewardType::removeAds);
  // No member is called missing, and rewardType refuses a number, so the 6 lands in amount and
  // rewardType keeps the value set above.
  EXPECT_TRUE(SetFirstMatchingMember(row, {"missing", "rewardType", "amount"}, 6));
  EXPECT_EQ(row.rewardType, IapRewardType::removeAds);
  EXPECT_EQ(row.amount, 6);
  // The member exists, but the text names none of its enum's values, so nothing takes it.
  EXPECT_FALSE(SetFirstMatchingMember(row, {"rewardType"}, "box_of_gold"));
  EXPECT_FALSE(SetFirstMatchingMember(row, {"nothing", "none"}, 1));

  struct Case {
    const char* what;
    // An empty optional means that the value could not be converted, which differs from a
    // conversion to 0.
    std::optional<int> got;
    std::optional<int> wanted;
  };
  // Spaces and a plus sign around digits are accepted, other characters are not. Halves go to the
  // even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value of 2 to the power 40 does not fit an
  // int and is refused, not cut down.
  const std::vector<Case> numbers = {
      {"a text of digits", ConvertIfNeeded<int>(std::string(" +12 ")), 12},
      {"a text that is no number", ConvertIfNeeded<int>(std::string("12 gems")), std::nullopt},
      {"a half to the even neighbour", ConvertIfNeeded<int>(2.5), 2},
      {"another half", ConvertIfNeeded<int>(3.5), 4},
      {"too large", ConvertIfNeeded<int>(int64_t{1} << 40), std::nullopt},
      {"a flag", ConvertIfNeeded<int>(true), 1},
  };
  for (const Case& c : numbers) EXPECT_EQ(c.got, c.wanted) << c.what;
  EXPECT_EQ(ConvertIfNeeded<bool>(std::string("True")), true);
  EXPECT_EQ(ConvertIfNeeded<bool>(std::string("yes")), std::nullopt);
  // A flag turns into "True" with a capital here, unlike the "true" that the product reader takes
  // from JSON.
  EXPECT_EQ(ConvertIfNeeded<std::string>(true), "True");
  EXPECT_EQ(ConvertIfNeeded<std::string>(IapRewardType::gold), "gold");
}

class HostGrantsTest : public IapTest {};

TEST_F(HostGrantsTest, AUnitShardGrantAddsTheUnitWhenNewAndShowsOnTheSummonsResultScreen) {
  SaveData record = ReturningPlayer();
  // Leaves Thief, added below, as the only unit owned, so one grant meets a new unit and the other
  // an owned one.
  record.ownedUnits.clear();
  SaveManager& save = MakeLoadedStore(record);
  save.AddUnit("Thief");
  ZuvoIAPManager& host = MakeZuvo();
  RewardResultCanvasUI& panel = MakeResultPanel();
  world.BuildDormant([&] {
    auto& gacha = UiNode("Gacha", nullptr).AddComponent<GachaManager>();
    // The host has no panel of its own in this test: it reaches the summons' result screen through
    // the gacha manager.
    gacha.rewardResultCanvas = Ref<RewardResultCanvasUI>(&panel);
    host.gachaManager = &gacha;
  });

  std::vector<ZuvoIAPManager::UnitShardResult> results;
  // Results are appended in the order of the calls. The last value of each tells whether the unit
  // was new, so it is true for dragon and false for Thief.
  host.GrantUnitShard("dragon", 3, &results);
  host.GrantUnitShard("Thief", 5, &results);
  EXPECT_EQ(results,
            (std::vector<ZuvoIAPManager::UnitShardResult>{{"dragon", 3, true}, {"Thief", 5, false}}));
  EXPECT_TRUE(save.HasUnit("dragon"));

  host.ShowRewardResult(results);
  // Gives the panel time to bring its cards in, one for each result.
  StepSeconds(3);
  EXPECT_EQ(CardsOn(panel).size(), 2u);
}

TEST_F(HostGrantsTest, AUnitShardGrantBeforeTheSaveLoadsRecordsNothing) {
  // Keeps the save from loading, so the grant meets a store that is present but not ready. It must
  // then leave both the results and the units untouched.
  cloud->holdLoads = true;
  SaveManager& save = MakeStore();
  ZuvoIAPManager& host = MakeZuvo();
  std::vector<ZuvoIAPManager::UnitShardResult> results;
  host.GrantUnitShard("dragon", 3, &results);
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(save.HasUnit("dragon"));
}

TEST_F(HostGrantsTest, TheHostsBeginnerPackageMailsCarryTheirTitleAndShareOneIdStem) {
  MakeLoadedStore(ReturningPlayer());
  ZuvoIAPManager& host = MakeZuvo();
  const SkuReward row = Row("beginner", IapRewardType::beginnerPackage);
  ASSERT_TRUE(host.SendBeginnerPackageRewardMails(&row, host.BuildBeginnerPackageRewards()));
  std::vector<RewardMailData> mails = Mails();
  // Must stop the test on failure, because the next line reads the first mail.
  ASSERT_EQ(mails.size(), 5u);
  // Cuts off the last character, the mail's index. This works while indexes have one digit, as 0
  // to 4 do here; an eleventh mail would need another way to find the stem.
  const std::string stem = mails[0].mailId.substr(0, mails[0].mailId.size() - 1);
  for (size_t i = 0; i < mails.size(); ++i) {
    EXPECT_EQ(mails[i].title, "초보자 패키지 보상");
    EXPECT_EQ(mails[i].mailId, stem + std::to_string(i));
  }
  EXPECT_TRUE(stem.starts_with("iap_mail_beginner_")) << stem;
  // With no rewards to send the call reports false, so a caller can tell that no mail went out.
  EXPECT_FALSE(host.SendBeginnerPackageRewardMails(&row, {}));
}

}  // namespace
}  // namespace keg::test
