// The purchase managers' records: a catalogue row that maps a store product id to its goods, a
// product as a shop lists it, a product the Android store is asked to define, and the binding
// that lets a manager write ids and prices into a product card. The products file
// (data/products.json) holds them all, with the stand-in store's own listing.
#pragma once

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "engine/core/records.h"
#include "engine/scene/object.h"
#include "platform/billing.h"

namespace keg {

class IapProductCardUI;

// Numbered as the product data stores it; numbers above legendPackage may be read and are refused.
enum class IapRewardType {
  gem = 0,
  gold = 1,
  box = 2,
  beer = 3,
  chef = 4,
  prison = 5,
  removeAds = 6,
  dailyRewardPass = 7,
  beginnerPackage = 8,
  growthPackage = 9,
  legendPackage = 10,
};
BOOST_DESCRIBE_ENUM(IapRewardType, gem, gold, box, beer, chef, prison, removeAds, dailyRewardPass,
                    beginnerPackage, growthPackage, legendPackage)
KEG_JSON_ENUM_AS_NAME(IapRewardType)

struct SkuReward {
  std::string displayName;  // a label for whoever edits the data; nothing reads it
  std::string sku;          // matched trimmed and case-sensitive
  IapRewardType rewardType = IapRewardType::gem;
  int amount = 0;              // gems or gold; shards of the pack's first unit for beer, chef and prison
  bool nonConsumable = false;  // Android: granted once, then held as an entitlement
  std::string entitlementKeyOverride;
  std::string dailyPassId = "daily_pass_30";
  int dailyPassDurationDays = 30;
  int dailyPassGold = 0;
  int dailyPassGem = 100;
  bool dailyPassExtendIfActive = true;
  bool dailyPassAlsoRemoveAds = false;
};
BOOST_DESCRIBE_STRUCT(SkuReward, (),
                      (displayName, sku, rewardType, amount, nonConsumable, entitlementKeyOverride,
                       dailyPassId, dailyPassDurationDays, dailyPassGold, dailyPassGem,
                       dailyPassExtendIfActive, dailyPassAlsoRemoveAds))

// One product as a shop shows it; displayAmount is the price text.
struct IapProductItem {
  std::string sku;
  std::string displayName;
  std::string displayAmount;
  std::string iconUrl;
  std::string description;
};
BOOST_DESCRIBE_STRUCT(IapProductItem, (), (sku, displayName, displayAmount, iconUrl, description))

struct StoreProductDef {
  std::string sku;
  ProductType productType = ProductType::Consumable;
};
BOOST_DESCRIBE_STRUCT(StoreProductDef, (), (sku, productType))

struct ManualCardBinding {
  std::string sku;
  Ref<IapProductCardUI> card;
  bool disableCardIfMissing = false;
  bool clearPriceIfMissing = true;
};

// One card of the lobby's shop: the product in each store, and what the card says of itself.
struct ProductCardDef {
  std::string zuvoSku;
  std::string googlePlaySku;
  std::string icon;           // sprite name
  bool limitedOffer = false;  // shown on the limited offer instead of the shop
};
BOOST_DESCRIBE_STRUCT(ProductCardDef, (), (zuvoSku, googlePlaySku, icon, limitedOffer))

struct ProductsFile {
  bool hostMockEnabled = false;             // the host manager's free test purchases; off for players
  std::vector<ListedProduct> storeListing;  // what the stand-in store sells, with won prices
  std::vector<StoreProductDef> products;    // what the Android manager asks the store to define
  std::vector<SkuReward> skuRewards;        // the Android manager's catalogue
  std::vector<SkuReward> hostSkuRewards;    // the host-app manager's catalogue
  std::vector<IapProductItem> hostMockProducts;
  std::vector<ProductCardDef> cards;
};
BOOST_DESCRIBE_STRUCT(ProductsFile, (),
                      (hostMockEnabled, storeListing, products, skuRewards, hostSkuRewards, hostMockProducts,
                       cards))

}  // namespace keg
