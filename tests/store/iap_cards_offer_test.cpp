// Product cards (store choice, owned once-only products, bindings), the host shop list and the
// limited offer.
#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "iap_fixture.h"
#include "store/iap_product_card_ui.h"
#include "store/shop_iap_ui.h"
#include "ui/ui_juice.h"

namespace keg::test {
namespace {

using Provider = IapProductCardUI::IapProvider;

// Puts together the smallest card the tests need: a button on the root and children for the price
// and the sold mark. MakeCard calls it directly, and cardTemplate uses it as its builder.
void BuildCard(SceneObject& root) {
  root.AddComponent<RectTransform>();
  auto& card = root.AddComponent<IapProductCardUI>();
  card.buyButton = &root.AddComponent<Button>();
  card.priceText = &UiNode("Price", &root).AddComponent<Label>();
  card.purchasedMark = &UiNode("Purchased", &root);
}

class IapCardsTest : public IapTest {
 protected:
  // Sets the ids and the provider in the same dormant build that makes the card's parts, with no
  // step of the world in between.
  IapProductCardUI& MakeCard(std::string zuvoSku, std::string googleSku, Provider provider = Provider::Auto) {
    IapProductCardUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& root = UiNode("Card", nullptr);
      BuildCard(root);
      made = root.GetComponent<IapProductCardUI>();
      made->zuvoSku = std::move(zuvoSku);
      made->googlePlaySku = std::move(googleSku);
      made->provider = provider;
    });
    return *made;
  }
  static bool Interactable(const IapProductCardUI& card) { return card.buyButton->interactable(); }

  Template cardTemplate{"test/iap_card", BuildCard};
};

// An Auto card picks its store by which manager is present, not by which id is filled in. With the
// Android store there it resolves to that one even though only the host id is set, and so it
// cannot buy.
TEST_F(IapCardsTest, AnAutoCardBuysInTheAndroidStoreWhenItIsThereElseInTheHostStore) {
  MakeLoadedStore(ReturningPlayer());
  MakeZuvo();
  IapProductCardUI& card = MakeCard("gem_500", "");
  EXPECT_EQ(card.ResolveProvider(), Provider::Zuvo);
  EXPECT_TRUE(Interactable(card));
  MakeGoogle();
  // The card was made before the Android manager, so it is told to look again.
  card.RefreshInteractable();
  EXPECT_EQ(card.ResolveProvider(), Provider::GooglePlay);
  EXPECT_FALSE(Interactable(card)) << "no Android id";
  // Turns off only the greying out: the card still has no Android id, but its button can be
  // pressed.
  card.disableWhenInvalid = false;
  card.RefreshInteractable();
  EXPECT_TRUE(Interactable(card));
}

TEST_F(IapCardsTest, AOnceOnlyProductBoughtInEitherStoreIsOwned) {
  MakeLoadedStore(ReturningPlayer());
  TestPopup popup = MakePopup();
  MakeZuvo();
  MakeGoogle();
  IapProductCardUI& android = MakeCard("", "remove_ads");
  IapProductCardUI& host = MakeCard("remove_ads", "", Provider::Zuvo);
  EXPECT_TRUE(Interactable(android));
  EXPECT_TRUE(Interactable(host));

  // Writes the Android store's own record of the purchase. The host store keeps its record under a
  // key without the gp_iap_ prefix, so owning the product in one store leaves the other card open.
  storage.SetInt("gp_iap_entitlement_remove_ads", 1);
  android.RefreshInteractable();
  host.RefreshInteractable();
  EXPECT_FALSE(Interactable(android)) << "owned in the Android store";
  EXPECT_TRUE(Interactable(host)) << "the host card asks the host's key";
  // Makes the button pressable although the product is owned, so the press below has to be refused
  // by the click handler itself.
  android.disableWhenInvalid = false;
  android.RefreshInteractable();
  EXPECT_TRUE(Interactable(android));
  android.OnClickBuy();
  EXPECT_EQ(popup.asked(), "") << "an owned product is not bought again";

  storage.SetInt("entitlement_remove_ads", 1);
  host.RefreshInteractable();
  EXPECT_FALSE(Interactable(host));
}

TEST_F(IapCardsTest, ABoundCardShowsItsSoldMarkOnceItsOnceOnlyProductIsPaidAndAfterALaunch) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  IapProductCardUI& removeAds = MakeCard("", "remove_ads");
  IapProductCardUI& gems = MakeCard("", "gem_500");
  // The cards are bound to the manager, which lets it mark them when a purchase is paid.
  manager.manualCardBindings = {{"remove_ads", &removeAds}, {"gem_500", &gems}};
  EXPECT_FALSE(removeAds.purchasedMark->activeSelf());
  for (const char* sku : {"remove_ads", "gem_500"}) {
    BuyAndPay(sku);
    StepSeconds(1);
  }
  EXPECT_TRUE(removeAds.purchasedMark->activeSelf()) << "marked at once, without a page change";
  EXPECT_FALSE(Interactable(removeAds));
  EXPECT_FALSE(gems.purchasedMark->activeSelf()) << "gems are sold again and again";
  EXPECT_TRUE(Interactable(gems));

  // After the launch the test makes a new manager and a new card and leaves the earlier references
  // alone. The mark can then come only from what was stored.
  Launch();
  MakeGoogle();
  EXPECT_TRUE(MakeCard("", "remove_ads").purchasedMark->activeSelf());
}

TEST_F(IapCardsTest, BindingsWriteIdsAndPricesMatchedIgnoringCaseAndClearWhatIsMissing) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  IapProductCardUI& found = MakeCard("", "");
  IapProductCardUI& missing = MakeCard("", "");
  // An old price is put in first, so that its clearing can be seen.
  missing.SetPriceText("old");
  // The first id is trimmed and matched without regard to case, and the card keeps the binding's
  // own spelling, GEM_500. The second matches no product, and its two flags ask for the price to
  // be cleared and the card to be hidden.
  manager.manualCardBindings = {{" GEM_500 ", Ref<IapProductCardUI>(&found)},
                                {"nothing", Ref<IapProductCardUI>(&missing), true, true}};
  manager.ApplyManualBindings({{"gem_500", "젬", "₩5,900", "", ""}});
  EXPECT_EQ(found.googlePlaySku, "GEM_500");
  EXPECT_EQ(found.priceText->text(), "₩5,900");
  EXPECT_TRUE(Interactable(found));
  EXPECT_EQ(missing.priceText->text(), "");
  EXPECT_FALSE(missing.object().activeSelf());

  // At the end of its start the manager binds with the store's own list.
  missing.object().SetActive(true);
  // This binding has neither flag and names a product that the store does list, so the price comes
  // from there.
  manager.manualCardBindings = {{"remove_ads", Ref<IapProductCardUI>(&missing)}};
  (void)manager.BindConfiguredShopCardsAsync();
  // The task's result is dropped above, so the binding is given time to finish before the price is
  // read.
  Settle();
  EXPECT_EQ(missing.priceText->text(), "₩4,900");
}

TEST_F(IapCardsTest, TheHostListMakesOneCardPerProductEachBoundToItsOwn) {
  MakeLoadedStore(ReturningPlayer());
  ZuvoIAPManager& host = MakeZuvo();
  // Three products with different ids and prices, so a card bound to its neighbour's product would
  // be noticed.
  host.editorMockProducts = {{"a", "A", "₩1", "", ""}, {"b", "B", "₩2", "", ""}, {"c", "C", "₩3", "", ""}};
  ShopIapUI* list = nullptr;
  world.BuildDormant([&] {
    SceneObject& root = UiNode("HostList", nullptr);
    list = &root.AddComponent<ShopIapUI>();
    list->contentRoot = root.GetComponent<RectTransform>();
    list->cardPrefab = &cardTemplate;
  });
  Step();
  ASSERT_EQ(list->cards().size(), 3u);
  EXPECT_EQ(list->cards()[1]->zuvoSku, "b");
  EXPECT_EQ(list->cards()[2]->priceText->text(), "₩3");

  // With the mock products off, switching the list off and on makes it load again. The cards of
  // the first load must go, not stay beside an empty answer.
  host.editorMockEnabled = false;
  list->object().SetActive(false);
  list->object().SetActive(true);
  Step(2);
  EXPECT_TRUE(list->cards().empty());
}

class OfferTest : public IapTest {
 protected:
  // The offer as the lobby places it: the component on an always-active object, its root a
  // child; asleep until something wakes it.
  LimitedPackageOfferCanvas& MakeOffer(bool asleep) {
    LimitedPackageOfferCanvas* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Offer", nullptr);
      holder.AddComponent<UIJuice>();
      made = &holder.AddComponent<LimitedPackageOfferCanvas>();
      made->root = &UiNode("Root", &holder);
      made->closeButton = &UiNode("Close", made->root.get()).AddComponent<Button>();
      // Puts the holder itself to sleep, component included, so that opening has to wake it.
      if (asleep) holder.SetActive(false);
    });
    return *made;
  }
};

// The request is a static flag. A try that finds no canvas leaves it set, so the offer is not
// lost, and a successful opening clears it. Being static, it would also carry over into the next
// test if left set.
TEST_F(OfferTest, AQueuedOfferOpensOnTheNextHomeVisitEvenFromASleepingCanvas) {
  EXPECT_FALSE(LimitedPackageOfferCanvas::TryOpenQueuedOnHome()) << "nothing queued";
  LimitedPackageOfferCanvas::QueueOpenOnNextHomeVisit();
  EXPECT_FALSE(LimitedPackageOfferCanvas::TryOpenQueuedOnHome()) << "no canvas";
  EXPECT_TRUE(LimitedPackageOfferCanvas::pendingOpenOnHome);

  LimitedPackageOfferCanvas& offer = MakeOffer(true);
  ASSERT_TRUE(LimitedPackageOfferCanvas::TryOpenQueuedOnHome());
  EXPECT_TRUE(offer.IsShown());
  EXPECT_TRUE(offer.WasOpenedOnce());
  EXPECT_FALSE(LimitedPackageOfferCanvas::pendingOpenOnHome);
}

TEST_F(OfferTest, TheHomeTriggerOpensItShortlyAfterHomeShowsAndClosingAsksFirst) {
  TestPopup popup = MakePopup();
  LimitedPackageOfferCanvas& offer = MakeOffer(false);
  EXPECT_FALSE(offer.IsShown());
  LimitedPackageOfferCanvas::QueueOpenOnNextHomeVisit();
  SceneObject& home = UiNode("Home", nullptr);
  // Home is put to sleep before the trigger is added, so that waking it below counts as the visit.
  home.SetActive(false);
  home.AddComponent<LimitedPackageOfferHomeTrigger>();
  home.SetActive(true);
  Step();
  EXPECT_FALSE(offer.IsShown()) << "a tenth of a second later";
  // One step was too short for the trigger's delay of a tenth of a second; 0.15 more goes past it.
  StepSeconds(0.15f);
  ASSERT_TRUE(offer.IsShown());

  offer.closeButton->Press();
  // The popup's title and its message come back as one text, joined by a bar.
  EXPECT_EQ(popup.asked(), "한정 패키지|지금 닫으면 다시 구매할 수 없습니다.\n정말 닫을까요?");
  // Cancelling keeps the offer open; the second press then confirms, which closes it.
  popup.Cancel();
  EXPECT_TRUE(offer.IsShown());
  offer.closeButton->Press();
  popup.Confirm();
  EXPECT_FALSE(offer.IsShown());

  // With no popup anywhere, the close is at once.
  world.DestroyImmediate(popup.popup->object());
  offer.Open();
  // Drops the offer's link to the popup destroyed above, so that closing finds none to ask with.
  offer.confirmPopup.Reset();
  offer.RequestClose();
  EXPECT_FALSE(offer.IsShown());
}

TEST_F(OfferTest, BuyingTheGrowthPackageClosesAnOpenOffer) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  LimitedPackageOfferCanvas& offer = MakeOffer(false);
  offer.Open();
  // Queued while the offer is already open, so the purchase has two things to undo: the open offer
  // and the one waiting for the next visit.
  LimitedPackageOfferCanvas::QueueOpenOnNextHomeVisit();
  manager.HandleLimitedPackageOfferAfterPurchase("growth");
  EXPECT_FALSE(offer.IsShown());
  EXPECT_FALSE(LimitedPackageOfferCanvas::pendingOpenOnHome);
}

}  // namespace
}  // namespace keg::test
