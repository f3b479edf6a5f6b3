// The daily shard shop's records and its rolling on plain values: the stored offers, the price of
// a shard by rarity, the gold packs, the fixed rarity slots (one legend, one hero, four normal or
// rare) filled from the summon's candidates, and the order the cards are laid out in.
#pragma once

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "meta/gacha/gacha_rules.h"

namespace keg {

class Random;

enum class ShopCurrency { Gold = 0, Gem = 1 };
BOOST_DESCRIBE_ENUM(ShopCurrency, Gold, Gem)

// One offer. A stock of 0 is sold out; a negative stock never runs out.
struct ShopEntry {
  std::string unitId;
  int shardAmount = 10;
  int price = 100;
  ShopCurrency currency = ShopCurrency::Gold;
  int stock = 1;
  bool operator==(const ShopEntry&) const = default;
};
BOOST_DESCRIBE_STRUCT(ShopEntry, (), (unitId, shardAmount, price, currency, stock))

// The stored day's offers.
struct ShopSave {
  std::vector<ShopEntry> entries;
};
BOOST_DESCRIBE_STRUCT(ShopSave, (), (entries))

struct PricePerShard {
  int normalGold = 100;  // also for units the catalogue lacks
  int rareGold = 200;
  int heroGold = 350;
  int legendGem = 5;
};

struct GemToGoldPack {
  std::string title = "골드 패키지";
  int gemCost = 50;
  int goldReward = 500;
};

// How offers are rolled.
struct ShopRollSettings {
  bool allowDuplicateUnits = false;
  bool useWeightedPick = true;
  bool useGachaShardRange = true;
  int shardMin = 5;
  int shardMax = 12;
  PricePerShard pricePerShard;
  int stockPerItem = 1;
};

// The candidates split by their unit's catalogue rarity.
struct ShopPools {
  std::vector<GachaEntry> legend;
  std::vector<GachaEntry> hero;
  std::vector<GachaEntry> normalAndRare;
};

// Drops empty ids, units the catalogue lacks, and (weighted) weights of 0 or less.
ShopPools SplitShopPools(const std::vector<GachaEntry>& candidates, const UnitDatabase& catalogue,
                         bool useWeightedPick);
// One candidate, or null when the weights add up to nothing.
const GachaEntry* PickFromCandidates(const std::vector<GachaEntry>& pool, bool useWeightedPick,
                                     Random& random);
ShopEntry MakeEntryFromGacha(const GachaEntry& pick, const UnitDatabase& catalogue,
                             const ShopRollSettings& settings, Random& random);
// Appends up to `count` picks; false when the pool ran out first.
bool AddPicksFromPool(std::vector<ShopEntry>& entries, std::vector<GachaEntry> pool, int count,
                      const UnitDatabase& catalogue, const ShopRollSettings& settings, Random& random);

// "unit:shards:price:currency:stock" joined with " | ", or "(empty)".
std::string ShopEntrySignature(const std::vector<ShopEntry>& entries);

// The card order: normal first, legend last, then by unit id; entries whose unit is missing left
// out. Indexes into `entries`.
std::vector<size_t> ShopCardOrder(const std::vector<ShopEntry>& entries, const UnitDatabase& catalogue);

}  // namespace keg
