// The Android purchase manager against the test store: a purchase asked for and paid, a crash
// between payment and confirmation, a redelivered order, refused and deferred purchases, the
// restore, and orders that arrive before the save.
#include <gtest/gtest.h>

#include "iap_fixture.h"

namespace keg::test {
namespace {

// Runs purchases through the billing client and back: a script decides how the store answers, the
// paid order waits in the store's file, and stepping the world lets the manager receive it, mail
// the goods and confirm it. PendingOrders then tells what is still unconfirmed. Launch destroys
// the managers and the client but not the save or the mails, so a manager reference taken before
// it is dead and a new one must be made. Scripts and faults have to be set before the step that is
// meant to run into them.
class IapStoreTest : public IapTest {};

TEST_F(IapStoreTest, APurchaseIsAskedForPaidGrantedOnceAndConfirmed) {
  MakeLoadedStore(ReturningPlayer());
  TestPopup popup = MakePopup();
  GooglePlayIAPManager& manager = MakeGoogle();
  ASSERT_TRUE(manager.IsInitialized());
  std::vector<std::string> heard;
  billing->ScriptPurchases({ScriptedPurchase::Pay});
  manager.ConfirmAndBuy(
      "GEM_500", [&heard](const std::string& r) { heard.push_back(r); },
      [&heard](const std::string& r) { heard.push_back("failed:" + r); });
  EXPECT_EQ(popup.asked(), "구매|이 상품을 구매할까요?");
  popup.Confirm();
  // Checked before the world settles: success here means that the request went out, not that it
  // was paid or that goods were mailed.
  EXPECT_EQ(heard, std::vector<std::string>{"purchase_requested"}) << "the store's ids match ignoring case";
  Settle();

  EXPECT_EQ(Titles(), std::vector<std::string>{"젬 500개 구매 보상"});
  EXPECT_EQ(PendingOrders(), 0) << "confirmed";
  EXPECT_TRUE(LimitedPackageOfferCanvas::pendingOpenOnHome);

  // The next launch finds nothing to deliver.
  Launch();
  MakeGoogle();
  Settle();
  EXPECT_EQ(Mails().size(), 1u);
}

TEST_F(IapStoreTest, AnOrderPaidBeforeACrashIsDeliveredOnceAtTheNextLaunch) {
  MakeLoadedStore(ReturningPlayer());
  MakeGoogle();
  BuyAndPay("gem_500");
  // No step runs between payment and this call, so the order is in the store's file while no
  // manager has seen its event.
  Launch();  // the process ends before the order's event is handled
  EXPECT_TRUE(Mails().empty());

  GooglePlayIAPManager& manager = MakeGoogle();
  Settle();
  EXPECT_EQ(Mails().size(), 1u);
  EXPECT_EQ(PendingOrders(), 0);
  // The new manager met the order when it fetched purchases at its start, and noted its key for
  // this run.
  EXPECT_EQ(manager.processingOrderKeys().size(), 1u);
}

TEST_F(IapStoreTest, AnOrderGrantedButNotConfirmedIsConfirmedWithoutGoodsWhenRaisedAgain) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  BuyAndPay("gem_500");
  // Set after payment and before the first step, so the goods are granted and then the
  // confirmation fails.
  faults.billing = ServiceFault::Error;  // the store does not take the confirmation
  Settle();
  EXPECT_EQ(Mails().size(), 1u);
  faults.billing = ServiceFault::None;
  // PendingOrders fetches purchases itself, which raises the order a second time. Its key is
  // already in processingOrderKeys, so it is neither granted nor confirmed and still counts as 1.
  EXPECT_EQ(PendingOrders(), 1) << "raised again in this run, and ignored by its key";
  Settle();
  EXPECT_EQ(Mails().size(), 1u);
  EXPECT_EQ(manager.processingOrderKeys().size(), 1u);

  // The processing keys go with the manager. What stops a second mail now is the lasting record of
  // granted order ids, and the order is then confirmed.
  Launch();
  MakeGoogle();
  Settle();
  EXPECT_EQ(Mails().size(), 1u) << "granted by its order id before";
  EXPECT_EQ(PendingOrders(), 0);
}

TEST_F(IapStoreTest, CancelledDeclinedAndDeferredPurchasesGrantNothingUntilPaid) {
  MakeLoadedStore(ReturningPlayer());
  MakeGoogle();
  // Used up in order, one outcome for each purchase in the loop below.
  billing->ScriptPurchases({ScriptedPurchase::Cancel, ScriptedPurchase::Decline, ScriptedPurchase::Defer});
  for (int i = 0; i < 3; ++i) {
    (void)google->BuyAsync("gem_500", {}, {});
    Settle();
  }
  EXPECT_TRUE(Mails().empty());
  billing->ApproveDeferred();
  Settle();
  EXPECT_EQ(Mails().size(), 1u) << "the deferred order, once approved";
  EXPECT_EQ(PendingOrders(), 0);
}

TEST_F(IapStoreTest, AnOrderWithoutACatalogueRowStaysUnconfirmed) {
  MakeLoadedStore(ReturningPlayer());
  // The store still sells gem_500, because the product list is set apart from the reward rows;
  // only the row that says what to grant is absent.
  MakeGoogle({Row("remove_ads", IapRewardType::removeAds, 0, true)});
  BuyAndPay("gem_500");
  Settle();
  EXPECT_TRUE(Mails().empty());
  // Left unconfirmed, the order can be raised again by a later fetch; confirming it would end it
  // with nothing granted.
  EXPECT_EQ(PendingOrders(), 1);
}

TEST_F(IapStoreTest, RemoveAdsIsRestoredFromTheStoresConfirmedOrders) {
  SaveManager& save = MakeLoadedStore(ReturningPlayer());
  MakeGoogle();
  BuyAndPay("remove_ads");
  Settle();
  ASSERT_TRUE(save.IsRemoveAdsPurchased());
  EXPECT_EQ(storage.GetInt("gp_iap_entitlement_remove_ads"), 1);

  // A new device: the save was reset, the device keys are gone; the store still owns it.
  save.SetLoadedRecord(ReturningPlayer());
  // Clears the entitlement key, so finding it again below proves that the restore writes it. The
  // store's orders are in a file of their own and survive.
  storage.DeleteAll();
  storage.Save();
  Launch();
  MakeGoogle();
  Settle();
  EXPECT_TRUE(save.IsRemoveAdsPurchased());
  EXPECT_EQ(storage.GetInt("gp_iap_entitlement_remove_ads"), 1);
  EXPECT_TRUE(Mails().empty()) << "a restore grants no goods";
}

TEST_F(IapStoreTest, OrdersAndRestoresRaisedBeforeTheSaveLoadsWaitForIt) {
  // Remove Ads was bought on this account; its order is kept, confirmed, in the store.
  SaveManager* save = &MakeLoadedStore(ReturningPlayer());
  MakeGoogle();
  BuyAndPay("remove_ads");
  Settle();
  BuyAndPay("gem_500");
  Launch();  // the gem order is paid, not yet handled
  // The loaded save has to go first, so that the next one starts without a record and stays so
  // while its load is held.
  world.DestroyImmediate(save->object());

  cloud->holdLoads = true;
  save = &MakeStore();
  storage.DeleteAll();
  storage.Save();
  MakeGoogle();
  Settle();
  EXPECT_TRUE(Mails().empty()) << "waiting for the save";
  // One answer releases both waiting jobs: the restore of the confirmed Remove Ads order and the
  // delivery of the paid gem order.
  cloud->AnswerLoad(SaveLoad::Found(ToJson(ReturningPlayer(), true)));
  Settle();
  EXPECT_TRUE(save->IsLoaded());
  EXPECT_TRUE(save->IsRemoveAdsPurchased()) << "restored once the record arrived";
  EXPECT_EQ(Mails().size(), 1u);
  EXPECT_EQ(PendingOrders(), 0);
}

TEST_F(IapStoreTest, ARetryAfterAFailedConnectionHandlesEachEventOnce) {
  MakeLoadedStore(ReturningPlayer());
  (void)billing->InitializeServices();
  Settle();
  faults.billing = ServiceFault::Error;  // the connection fails, after the handlers are attached
  GooglePlayIAPManager& manager = MakeGoogle();
  EXPECT_FALSE(manager.IsInitialized());
  std::vector<std::string> heard;
  (void)manager.BuyAsync("gem_500", {}, [&heard](const std::string& r) { heard.push_back(r); });
  Settle();
  EXPECT_EQ(heard, std::vector<std::string>{"iap_not_initialized"});

  faults.billing = ServiceFault::None;
  Task<bool> init = manager.InitializeAsync();
  // A second call while the first is running does not join it or wait; its result is ready at
  // once.
  EXPECT_FALSE(manager.InitializeAsync().result()) << "answers false while running";
  Settle();
  ASSERT_TRUE(init.result());
  // The failed attempt had already attached its handlers. If the retry attached them again, the
  // count would be 2 and one order would be handled twice.
  EXPECT_EQ(billing->purchasePending.size(), 1u);
  EXPECT_EQ(billing->purchasesFetched.size(), 1u);
}

TEST_F(IapStoreTest, TheProductListIsSortedByIdIgnoringCaseWithTheUnderscoreAfterTheLetters) {
  MakeLoadedStore(ReturningPlayer());
  GooglePlayIAPManager& manager = MakeGoogle();
  billing->FetchProducts({{"pack_a", ProductType::Consumable},
                          {"packc", ProductType::Consumable},
                          {"PackB", ProductType::Consumable},
                          {"PACKC", ProductType::Consumable}});
  Settle();
  Task<std::vector<IapProductItem>> list = manager.FetchProductListAsync();
  Settle();
  std::vector<std::string> ids;
  for (const IapProductItem& item : list.result()) ids.push_back(item.sku);
  // The order is that of upper-cased ids: B (66), C (67), underscore (95), so PACKB, PACKC,
  // PACK_A. Lower-casing would put pack_a first, as the underscore comes before b (98). "packc"
  // was fetched before "PACKC", so its spelling stays.
  EXPECT_EQ(ids, (std::vector<std::string>{"PackB", "packc", "pack_a"}))
      << "the same id twice is one product, under its first spelling";
}

}  // namespace
}  // namespace keg::test
