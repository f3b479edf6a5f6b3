// The daily shard shop: the day's roll and its rarity slots, the stored list across launches,
// buying, the shortage float, the paid reroll, gold packs by mail, and the tab bar.
#include "meta/shop/daily_shop.h"

#include <gtest/gtest.h>

#include "../gacha/gacha_fixture.h"
#include "meta/mail/reward_mail.h"
#include "meta/shop/shop_item_card_ui.h"
#include "meta/shop/shop_tab_bar_ui.h"
#include "support/captured_log.h"

namespace keg::test {
namespace {

// Follows the daily shop from the roll to the stored result. Each shop test loads a save, lets
// MakeShop wire a DailyShop to a gacha manager and a shared catalogue, and then reads the shop's
// entries, its visible cards, the save or the stored keys. Entries stay in roll order while cards
// are sorted for display, so an index into one does not fit the other. A relaunch is played by
// destroying the shop and making another over the same storage. Taps go through button events and
// are answered through the fixture's popup, and refusals are often recognised by their log text.
// The tab bar test stands apart and needs no shop.
bool Said(const CapturedLog& log, std::string_view part) {
  return log.Text().find(part) != std::string::npos;
}

// Plenty of every rarity.
std::shared_ptr<const UnitDatabase> LargeCatalogue() {
  std::vector<UnitDef> units;
  // Seven normal and rare units compete for four common slots, so a full shelf needs no
  // duplicates. The first letter of an id marks its rarity, and the tests read it back from the
  // card titles.
  for (const char* id : {"nA", "nB", "nC", "nD"}) units.push_back(CatalogueUnit(id, UnitRare::normal));
  for (const char* id : {"rA", "rB", "rC"}) units.push_back(CatalogueUnit(id, UnitRare::rare));
  for (const char* id : {"hA", "hB"}) units.push_back(CatalogueUnit(id, UnitRare::hero));
  for (const char* id : {"lA", "lB"}) units.push_back(CatalogueUnit(id, UnitRare::legend));
  return Catalogue(std::move(units));
}

void BuildCard(SceneObject& root) {
  root.AddComponent<RectTransform>();
  auto& card = root.AddComponent<ShopItemCardUI>();
  card.titleText = Ref<Label>(&UiNode("Title", &root).AddComponent<Label>());
  card.shardText = Ref<Label>(&UiNode("Shards", &root).AddComponent<Label>());
  card.priceText = Ref<Label>(&UiNode("Price", &root).AddComponent<Label>());
  // Shelf reads the currency from the gem icon alone: active means gems, anything else counts as
  // gold.
  card.goldIconRoot = Ref<SceneObject>(&UiNode("Gold", &root));
  card.gemIconRoot = Ref<SceneObject>(&UiNode("Gem", &root));
  card.buyButton = Ref<Button>(&UiNode("Buy", &root).AddComponent<Button>());
}

class DailyShopTest : public GachaTest {
 protected:
  // `configure` runs last inside the dormant build, after the usual wiring and before the shop
  // wakes, so it can replace any default, such as removing the popup or allowing duplicates.
  DailyShop& MakeShop(std::shared_ptr<const UnitDatabase> catalogue = LargeCatalogue(),
                      const std::function<void(DailyShop&)>& configure = {}) {
    GachaManager& gacha = MakeGacha(catalogue);
    DailyShop* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Shop", nullptr);
      made = &holder.AddComponent<DailyShop>();
      made->gachaManager = Ref<GachaManager>(&gacha);
      made->unitDatabase = catalogue;
      made->contentRoot = Ref<RectTransform>(UiNode("Cards", &holder).GetComponent<RectTransform>());
      made->itemPrefab = &cardTemplate;
      made->confirmPopup = Ref<ConfirmPopup>(popup.popup);
      made->insufficientText = Ref<Label>(&UiNode("Insufficient", &holder).AddComponent<Label>());
      made->insufficientText->object().SetActive(false);
      // An empty std::function tests false, so the default argument skips the call instead of
      // throwing.
      if (configure) configure(*made);
    });
    return *made;
  }
  // Inactive children are left out, so an index here counts visible cards in layout order.
  std::vector<ShopItemCardUI*> Cards(const DailyShop& shop) {
    std::vector<ShopItemCardUI*> cards;
    for (SceneObject* child : shop.contentRoot->object().children())
      if (child->activeSelf()) cards.push_back(child->GetComponent<ShopItemCardUI>());
    return cards;
  }
  // "title price currency" per card, in layout order.
  std::vector<std::string> Shelf(const DailyShop& shop) {
    std::vector<std::string> shelf;
    for (ShopItemCardUI* card : Cards(shop))
      shelf.push_back(card->titleText->text() + " " + (card->gemIconRoot->activeSelf() ? "gem" : "gold"));
    return shelf;
  }

  Template cardTemplate{"test/shop_card", BuildCard};
};

TEST_F(DailyShopTest, ANewDayShowsSixCardsBySlotAndARelaunchShowsTheSameOnes) {
  MakeLoadedStore(PlayerWith(0, 0));
  DailyShop& shop = MakeShop();
  shop.EnterShop();
  ASSERT_EQ(shop.entries().size(), 6u);
  // A copy, because the shop that holds the entries is destroyed before they are compared again.
  const std::vector<ShopEntry> rolled = shop.entries();
  std::vector<std::string> shelf = Shelf(shop);
  ASSERT_EQ(shelf.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(shelf[i][0] == 'n' || shelf[i][0] == 'r') << shelf[i];
  // Joins the first letter to the currency word: a title "hA" paid in gold reads "hA gold" and
  // gives "hgold". The next line does the same with three letters for "gem".
  EXPECT_EQ(shelf[4].substr(0, 1) + shelf[4].substr(shelf[4].size() - 4), "hgold");
  EXPECT_EQ(shelf[5].substr(0, 1) + shelf[5].substr(shelf[5].size() - 3), "lgem");
  // Normal before rare, and by id within each.
  EXPECT_TRUE(
      std::is_sorted(shelf.begin(), shelf.begin() + 4, [](const std::string& a, const std::string& b) {
        // Differing rarity letters put the normal unit first. Otherwise the whole strings are
        // compared, which orders them by id.
        return (a[0] == 'n') != (b[0] == 'n') ? a[0] == 'n' : a < b;
      }));
  const ShopEntry& legend = rolled[0];  // rolled first, shown last
  EXPECT_EQ(legend.currency, ShopCurrency::Gem);
  // Five gems a shard: the smallest offer of 3 costs 15 and the largest of 10 costs 50.
  EXPECT_EQ(legend.price, legend.shardAmount * 5);
  EXPECT_GE(legend.shardAmount, 3);
  EXPECT_LE(legend.shardAmount, 10);
  EXPECT_EQ(storage.saved().at("DAILY_RESET_DATE_SHOP"), StorageValue(std::string("20270301")));
  const std::string stored = std::get<std::string>(storage.saved().at("SHOP_ENTRIES_JSON"));
  // The 23 characters end right at the opening quote of the first unit id. The id itself is
  // random, so the comparison stops there.
  EXPECT_EQ(stored.substr(0, 23), R"({"entries":[{"unitId":")");
  EXPECT_NE(stored.find(R"(,"currency":1,"stock":1})"), std::string::npos);

  Destroy(shop.object());
  Step();
  DailyShop& again = MakeShop();
  again.EnterShop();
  // The second shop has only the storage to go by, so equal entries mean that the list was read
  // back and not rolled anew.
  EXPECT_EQ(again.entries(), rolled);
  EXPECT_EQ(Shelf(again), shelf);

  // The same shop object is entered again, so the change of day is noticed on entry and needs no
  // relaunch. Only the stored day is checked, since a new roll could happen to match the old one.
  clock.Advance(TimeSpan::FromDays(1));
  again.EnterShop();
  EXPECT_EQ(storage.saved().at("DAILY_RESET_DATE_SHOP"), StorageValue(std::string("20270302")));
}

TEST_F(DailyShopTest, SmallPoolsGiveFewerOffersAndDuplicatesFillSlotsWhenAllowed) {
  MakeLoadedStore(PlayerWith(0, 0));
  // One legend and four common units, with no hero at all: the legend slot and four common slots
  // fill, the hero slot stays empty, and 1 + 0 + 4 gives 5 entries.
  const auto small = Catalogue({CatalogueUnit("solo_legend", UnitRare::legend),
                                CatalogueUnit("n1", UnitRare::normal), CatalogueUnit("n2", UnitRare::normal),
                                CatalogueUnit("r1", UnitRare::rare), CatalogueUnit("r2", UnitRare::rare)});
  // Capturing begins before MakeShop because the roll happens while the shop wakes; the entries
  // are read below without EnterShop.
  CapturedLog log;
  DailyShop& shop = MakeShop(small);
  EXPECT_EQ(shop.entries().size(), 5u);
  EXPECT_TRUE(Said(log, "[DailyShop] Not enough candidates in pool for fixed rarity pick."));

  const auto one = Catalogue({CatalogueUnit("only", UnitRare::normal)});
  // A single normal unit cannot fill the hero or legend slot, but with duplicates allowed it takes
  // all four common slots.
  DailyShop& doubled = MakeShop(one, [](DailyShop& s) { s.roll.allowDuplicateUnits = true; });
  // Rolls outright, so that nothing kept by the shop above, on the same storage and the same day,
  // decides these entries.
  doubled.RerollShopEntries();
  ASSERT_EQ(doubled.entries().size(), 4u);
  for (const ShopEntry& entry : doubled.entries()) EXPECT_EQ(entry.unitId, "only");
}

TEST_F(DailyShopTest, BuyingSpendsAddsShardsAndDisablesTheCardForGood) {
  SaveManager& save = MakeLoadedStore(PlayerWith(100000, 1000));
  DailyShop& shop = MakeShop();
  shop.EnterShop();
  ShopItemCardUI* first = Cards(shop)[0];
  const std::string title = first->titleText->text();
  const int price = std::stoi(first->priceText->text());
  // The shard label has one character in front of its number, which is cut off before parsing.
  const int shards = std::stoi(first->shardText->text().substr(1));

  first->buyButton->onClick.Invoke();
  EXPECT_EQ(popup.asked(), "구매 확인|" + title + "를 구매할까요?");
  popup.Confirm();
  EXPECT_EQ(save.GetGold(), 100000 - price);
  EXPECT_EQ(ShardsOwned(save), shards);
  // Fetched again instead of reusing `first`, since a purchase may lay the cards out anew. The
  // equal title shows that a sold card keeps its place.
  ShopItemCardUI* bought = Cards(shop)[0];
  EXPECT_EQ(bought->titleText->text(), title);
  EXPECT_FALSE(bought->buyButton->interactable());
  // Fires the event itself and not a press, so the disabled button is not what stops the second
  // purchase.
  bought->buyButton->onClick.Invoke();
  // Searched by stock, because card 0 is not entry 0: the legend is rolled first and shown last.
  const auto sold = std::ranges::find_if(shop.entries(), [](const ShopEntry& e) { return e.stock == 0; });
  ASSERT_NE(sold, shop.entries().end());  // the stored entry itself is sold out
  // OnClickItem takes an index into the entries, which the distance from begin() gives.
  shop.OnClickItem(sold - shop.entries().begin());
  EXPECT_EQ(popup.asked(), "");
  // The same sum as after the first purchase: neither of the two later taps was charged.
  EXPECT_EQ(save.GetGold(), 100000 - price);

  Destroy(shop.object());
  Step();
  DailyShop& relaunched = MakeShop();
  relaunched.EnterShop();
  // The sold state survives through storage, and the buyable neighbour shows that it belongs to
  // one entry and not to the whole shelf.
  EXPECT_FALSE(Cards(relaunched)[0]->buyButton->interactable());
  EXPECT_TRUE(Cards(relaunched)[1]->buyButton->interactable());
}

TEST_F(DailyShopTest, AShortageFloatsItsMessageAndATapMidFloatStartsFromTheSameSpot) {
  SaveManager& save = MakeLoadedStore(PlayerWith(0, 0));
  // Without a popup the tap goes straight to the purchase, so the shortage appears with no
  // question in between.
  DailyShop& shop = MakeShop(LargeCatalogue(), [](DailyShop& s) { s.confirmPopup = nullptr; });
  shop.EnterShop();
  RectTransform& text = *shop.insufficientText->object().GetComponent<RectTransform>();
  // A resting place away from the origin tells a return to the start apart from a reset to zero.
  text.SetAnchoredPosition({0, 100});

  // Every later tap lands half a second into the float before it. If a tap took the current height
  // as its start, the second round would begin above 140, climb more than 40 again and pass the
  // limit of 180.
  for (int tap = 0; tap < 3; ++tap) {
    Cards(shop)[5]->buyButton->onClick.Invoke();  // the legend, for gems
    EXPECT_EQ(shop.insufficientText->text(), "젬이 부족합니다.");
    StepSeconds(0.5f);
    EXPECT_GT(text.anchoredPosition().y, 140);
    EXPECT_LT(text.anchoredPosition().y, 180);
  }
  // By now 2.1 seconds have gone by since the last tap, enough for the float to end, hide the text
  // and put it back.
  StepSeconds(1.6f);
  EXPECT_FALSE(shop.insufficientText->object().activeSelf());
  EXPECT_EQ(text.anchoredPosition(), Vec2(0, 100));
  EXPECT_EQ(save.GetGem(), 0);
}

TEST_F(DailyShopTest, APaidRerollChecksTheRollFirstAndThenSpendsExactly) {
  SaveManager& save = MakeLoadedStore(PlayerWith(999, 0));
  DailyShop& shop = MakeShop();
  shop.OnClickRerollPaid();
  // Being one gold short does not block the question; the shortage is added to its text.
  EXPECT_EQ(popup.asked(), "상점 리롤|상점 상품을 새로고침할까요?\n골드 1000 사용\n\n⚠️ 골드가 부족합니다.");
  save.AddGoldInstant(1);  // covered now, but not when asked
  popup.Confirm();
  // Gives a reroll the frames it would need, so that the untouched 1000 gold means none ran. The
  // answer follows what was affordable when the question was asked.
  Step(2);
  EXPECT_EQ(save.GetGold(), 1000);

  shop.OnClickRerollPaid();
  EXPECT_EQ(popup.asked(), "상점 리롤|상점 상품을 새로고침할까요?\n골드 1000 사용\n\n");
  popup.Confirm();
  Step(2);
  EXPECT_EQ(save.GetGold(), 0);
  EXPECT_EQ(shop.entries().size(), 6u);
  // Six and not twelve: the cards of the old list no longer count as visible once the new ones are
  // laid out.
  EXPECT_EQ(Cards(shop).size(), 6u);

  // No candidates: the roll cannot run, so nothing is spent and the offers stay.
  save.AddGoldInstant(1000);
  const std::vector<ShopEntry> kept = shop.entries();
  // Without rates there is no candidate to draw, which makes the roll fail while the gold would
  // suffice.
  shop.gachaManager->rarityRates = {};
  CapturedLog log;
  // Goes past the question, so that the check on the roll is tested by itself.
  shop.DoPaidReroll();
  Step(2);
  EXPECT_EQ(save.GetGold(), 1000);
  EXPECT_EQ(shop.entries(), kept);
  EXPECT_TRUE(Said(log, "[DailyShop] gacha candidates empty."));
  EXPECT_FALSE(Said(log, "Paid reroll completed"));
}

TEST_F(DailyShopTest, AGoldPackSpendsGemsAndSendsItsGoldByMail) {
  // 60 gems pay for the first pack at 50 and leave 10, too few for the second at 100.
  SaveManager& save = MakeLoadedStore(PlayerWith(0, 60));
  DailyShop& shop = MakeShop();
  shop.BuyGoldPack_0();
  EXPECT_EQ(popup.asked(), "구매 확인|젬 50개 사용하여 골드 500를 구매할까요?\n");
  popup.Confirm();
  EXPECT_EQ(save.GetGem(), 10);
  // The bought gold is not credited here; it waits in the mail as a reward.
  EXPECT_EQ(save.GetGold(), 0);
  std::vector<RewardMailData> mails = MailStore::LoadRuntimeMailsFromPrefs();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].title, "골드 500 구매 보상");
  // The id carries the gem price and the gold amount. Only its first 23 characters are compared,
  // as far as the first digit of the part behind them.
  EXPECT_EQ(mails[0].mailId.substr(0, 23), "gold_pack_mail_50_500_6");
  EXPECT_EQ(mails[0].rewards, (std::vector<QuestReward>{{QuestRewardType::Gold, 500, ""}}));
  EXPECT_EQ(toast.text(), "구매가 완료되었습니다. 상품이 우편함으로 발송되었습니다.");

  shop.BuyGoldPack_1();  // 100 gems asked, 10 held
  popup.Confirm();
  EXPECT_EQ(shop.insufficientText->text(), "젬이 부족합니다.");
  CapturedLog log;
  // This handler has no pack behind it: the index is reported in the log, and neither gems nor
  // mails change.
  shop.BuyGoldPack_2();
  EXPECT_TRUE(Said(log, "[DailyShop] Invalid pack index: 2"));
  EXPECT_EQ(save.GetGem(), 10);
  EXPECT_EQ(MailStore::LoadRuntimeMailsFromPrefs().size(), 1u);
}

TEST_F(DailyShopTest, ADamagedStoredListIsRolledAgain) {
  MakeLoadedStore(PlayerWith(0, 0));
  // Three kinds of damage: text that breaks off, valid JSON of the wrong shape, and the right
  // shape with wrongly typed fields.
  for (const char* damaged :
       {"{\"entries\":[{\"unitId\":", "[1,2]", "{\"entries\":[{\"unitId\":7,\"stock\":\"x\"}]}"}) {
    storage.SetString("SHOP_ENTRIES_JSON", damaged);
    // Today's date makes the shop try the stored list. With another day it would roll anyway and
    // the damage would go untested.
    storage.SetString("DAILY_RESET_DATE_SHOP", "20270301");
    DailyShop& shop = MakeShop();
    shop.EnterShop();
    // A text that reads keeps what it could; an entry without a unit gets no card.
    for (ShopItemCardUI* card : Cards(shop)) EXPECT_FALSE(card->titleText->text().empty()) << damaged;
    // Six entries are a fresh roll. One is the third text, read as a single entry whose fields
    // could not be used.
    EXPECT_TRUE(shop.entries().size() == 6u || shop.entries().size() == 1u) << damaged;
  }
}

TEST_F(DailyShopTest, TheTabBarShowsOnePageAndClampsItsDefault) {
  ShopTabBarUI* bar = nullptr;
  std::vector<int> changes;
  world.BuildDormant([&] {
    SceneObject& holder = UiNode("Tabs", nullptr);
    bar = &holder.AddComponent<ShopTabBarUI>();
    for (const char* name : {"A", "B", "C"}) {
      ShopTabBarUI::Tab tab;
      tab.button = Ref<Button>(&UiNode(name, &holder).AddComponent<Button>());
      tab.label = Ref<Label>(&UiNode("Label", &tab.button->object()).AddComponent<Label>());
      tab.contentRoot = Ref<SceneObject>(&UiNode(std::string(name) + "Page", &holder));
      bar->tabs.push_back(tab);
    }
    // Past the end of three tabs, so it is pulled back to the last index, 2. Default and listener
    // are both set before the bar wakes, which is why the first selection is reported as a change
    // too.
    bar->defaultIndex = 5;
    bar->onTabChanged.AddListener([&](int index) { changes.push_back(index); });
  });
  EXPECT_EQ(bar->CurrentIndex(), 2);
  // One digit per page in tab order, so "001" means that only the third page is active.
  const auto shown = [&] {
    std::string pages;
    for (const ShopTabBarUI::Tab& tab : bar->tabs) pages += tab.contentRoot->activeSelf() ? "1" : "0";
    return pages;
  };
  EXPECT_EQ(shown(), "001");
  bar->tabs[0].button->onClick.Invoke();
  EXPECT_EQ(shown(), "100");
  EXPECT_EQ(bar->tabs[0].label->color, bar->selectedTextColor);
  EXPECT_EQ(bar->tabs[2].label->color, bar->normalTextColor);
  bar->SelectTab(0);  // the current one: a repaint, no change
  // Out of range here is ignored and not clamped as the default is: clamping would add another 2
  // to the changes.
  bar->SelectTab(7);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

}  // namespace
}  // namespace keg::test
