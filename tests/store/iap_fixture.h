// The purchase tests: the lobby's world with the test store on a file of its own, a small unit
// catalogue, the two purchase managers and a way to read what the mailbox was sent. A launch
// drops the managers and the store as a crash would, and opens them again on the same files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../meta/meta_fixture.h"
#include "battle/units/unit_def.h"
#include "meta/mail/reward_mail.h"
#include "platform/billing.h"
#include "store/google_play_iap_manager.h"
#include "store/limited_package_offer.h"
#include "store/zuvo_iap_manager.h"

namespace keg::test {

inline SkuReward Row(std::string sku, IapRewardType type, int amount = 0, bool nonConsumable = false) {
  SkuReward row;
  row.sku = std::move(sku);
  row.rewardType = type;
  row.amount = amount;
  row.nonConsumable = nonConsumable;
  return row;
}

class IapTest : public MetaTest {
 protected:
  IapTest() {
    LimitedPackageOfferCanvas::ClearQueuedOpen();
    auto units = std::make_shared<UnitDatabase>();
    for (auto [id, rarity] : {std::pair{"NormalViking", UnitRare::normal},
                              {"Thief", UnitRare::rare},
                              {"BeerKnight", UnitRare::hero},
                              {"dragon", UnitRare::legend}}) {
      UnitDef unit;
      unit.id = id;
      unit.su = rarity;
      units->units.push_back(unit);
    }
    _shippedUnits = UnitDatabase::Loaded();
    UnitDatabase::SetLoaded(units);
    Launch();
  }
  ~IapTest() override {
    DropManagers();
    UnitDatabase::SetLoaded(_shippedUnits);
    LimitedPackageOfferCanvas::ClearQueuedOpen();
  }

  static std::vector<SkuReward> Catalogue() {
    return {Row("gem_500", IapRewardType::gem, 500), Row("remove_ads", IapRewardType::removeAds, 0, true),
            Row("daily_pass_30", IapRewardType::dailyRewardPass),
            Row("growth", IapRewardType::growthPackage)};
  }

  // The store as a new launch finds it: the orders kept in its file, nothing else.
  void Launch() {
    DropManagers();
    billing.reset();
    std::string error;
    billing = BillingClient::Open(dataFolder / "billing.db", faults, error);
    ASSERT_TRUE(billing) << error;
    billing->SetListing(
        {{"gem_500", "젬 500개", 5900, "", true}, {"remove_ads", "광고 제거", 4900, "", true}});
    billing->AttachTo(world);
  }

  GooglePlayIAPManager& MakeGoogle(std::vector<SkuReward> rows = Catalogue()) {
    world.BuildDormant([&] {
      google = &SceneObject::Create("GooglePlayIAPManager")->AddComponent<GooglePlayIAPManager>();
      google->billing = billing.get();
      google->products = {{"gem_500", ProductType::Consumable}, {"remove_ads", ProductType::NonConsumable}};
      google->skuRewards = std::move(rows);
    });
    StepSeconds(0.5f);  // connects, fetches the products and the purchases
    return *google;
  }
  ZuvoIAPManager& MakeZuvo(std::vector<SkuReward> rows = Catalogue(), bool mock = true) {
    world.BuildDormant([&] {
      zuvo = &SceneObject::Create("ZuvoIAPManager")->AddComponent<ZuvoIAPManager>();
      zuvo->skuRewards = std::move(rows);
      zuvo->editorMockEnabled = mock;
    });
    return *zuvo;
  }
  void DropManagers() {
    for (IapManager* manager : {static_cast<IapManager*>(google), static_cast<IapManager*>(zuvo)})
      if (manager) world.DestroyImmediate(manager->object());
    google = nullptr;
    zuvo = nullptr;
  }

  // Buys through the test store, paying without a sheet.
  void BuyAndPay(const std::string& sku) {
    billing->ScriptPurchases({ScriptedPurchase::Pay});
    (void)google->BuyAsync(sku, {}, {});
  }
  int PendingOrders() {
    PurchaseList list;
    billing->purchasesFetched.Connect([&list](const PurchaseList& fetched) { list = fetched; });
    billing->FetchPurchases();
    Step(2);
    return static_cast<int>(list.pending.size());
  }

  static std::vector<RewardMailData> Mails() { return MailStore::LoadRuntimeMailsFromPrefs(); }
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const RewardMailData& mail : Mails()) titles.push_back(mail.title);
    return titles;
  }

  ServiceFaults faults;
  std::unique_ptr<BillingClient> billing;
  GooglePlayIAPManager* google = nullptr;
  ZuvoIAPManager* zuvo = nullptr;

 private:
  std::shared_ptr<const UnitDatabase> _shippedUnits;
};

}  // namespace keg::test
