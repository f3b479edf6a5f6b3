/*
 * Turns summon candidates into priced offers in stages: SplitShopPools sorts them by rarity, then
 * AddPicksFromPool draws from one pool at a time, using PickFromCandidates to choose and
 * MakeEntryFromGacha to price. ShopCardOrder works later, on the finished entries. Nothing is kept
 * between calls, and the draws use the Random passed in.
 */
#include "meta/shop/daily_shop_rules.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/random.h"

namespace keg {
namespace {

// Leans on UnitRare's numeric values: 1 to 3 rank as themselves, and anything else ranks 0 and
// sorts first.
int Rank(const UnitDef& unit) {
  const int rarity = static_cast<int>(unit.su);
  return rarity >= 1 && rarity <= 3 ? rarity : 0;
}

}  // namespace

// The catalogue decides the rarity, while weight and shard range stay the candidate's own. A
// rarity outside the four cases lands in no pool.
ShopPools SplitShopPools(const std::vector<GachaEntry>& candidates, const UnitDatabase& catalogue,
                         bool useWeightedPick) {
  ShopPools pools;
  for (const GachaEntry& candidate : candidates) {
    if (candidate.unitId.empty() || (useWeightedPick && candidate.weight <= 0)) continue;
    const UnitDef* unit = catalogue.GetById(candidate.unitId);
    if (!unit) continue;
    switch (unit->su) {
      case UnitRare::legend:
        pools.legend.push_back(candidate);
        break;
      case UnitRare::hero:
        pools.hero.push_back(candidate);
        break;
      case UnitRare::normal:
      case UnitRare::rare:
        pools.normalAndRare.push_back(candidate);
        break;
    }
  }
  return pools;
}

// The result points into `pool` and is good only until that vector changes.
const GachaEntry* PickFromCandidates(const std::vector<GachaEntry>& pool, bool useWeightedPick,
                                     Random& random) {
  if (pool.empty()) return nullptr;
  if (!useWeightedPick) return &pool[random.Below(static_cast<int>(pool.size()))];
  int total = 0;
  for (const GachaEntry& candidate : pool) total += std::max(candidate.weight, 0);
  if (total <= 0) return nullptr;
  // Walks the weights until the roll is used up. Weights 3, 0 and 5 total 8; a roll of 4 becomes
  // 1, stays 1, then falls to -4 and picks the third. A weight of 0 can never take the roll below
  // 0, so it is never picked.
  int roll = random.Below(total);
  for (const GachaEntry& candidate : pool) {
    roll -= std::max(candidate.weight, 0);
    if (roll < 0) return &candidate;
  }
  return nullptr;
}

ShopEntry MakeEntryFromGacha(const GachaEntry& pick, const UnitDatabase& catalogue,
                             const ShopRollSettings& settings, Random& random) {
  // The shop's own range includes both ends: 5 to 12 gives 5 + Below(8).
  const int shards = settings.useGachaShardRange
                         ? RollShards(pick.shardsMin, pick.shardsMax, random)
                         : settings.shardMin + random.Below(settings.shardMax - settings.shardMin + 1);
  const UnitDef* unit = catalogue.GetById(pick.unitId);
  const PricePerShard& prices = settings.pricePerShard;
  ShopCurrency currency = ShopCurrency::Gold;
  int perShard = prices.normalGold;
  if (unit && unit->su == UnitRare::legend) {
    currency = ShopCurrency::Gem;
    perShard = std::max(prices.legendGem, 0);
  } else if (unit && unit->su == UnitRare::rare) {
    perShard = prices.rareGold;
  } else if (unit && unit->su == UnitRare::hero) {
    perShard = prices.heroGold;
  }
  // The price covers the whole bundle: 8 shards of a rare unit at 200 each cost 1600 gold.
  return {pick.unitId, shards, shards * perShard, currency, settings.stockPerItem};
}

// The pool is a copy, so erasing picks leaves the caller's pool whole. Without duplicates, four
// slots and three units give three entries and false.
bool AddPicksFromPool(std::vector<ShopEntry>& entries, std::vector<GachaEntry> pool, int count,
                      const UnitDatabase& catalogue, const ShopRollSettings& settings, Random& random) {
  while (count > 0 && !pool.empty()) {
    const GachaEntry* pick = PickFromCandidates(pool, settings.useWeightedPick, random);
    if (!pick) return true;
    entries.push_back(MakeEntryFromGacha(*pick, catalogue, settings, random));
    // Comes after the entry is built, because `pick` points into the pool and erasing invalidates
    // it.
    if (!settings.allowDuplicateUnits) pool.erase(pool.begin() + (pick - pool.data()));
    --count;
  }
  return count <= 0;
}

std::string ShopEntrySignature(const std::vector<ShopEntry>& entries) {
  if (entries.empty()) return "(empty)";
  std::string signature;
  for (const ShopEntry& entry : entries) {
    if (!signature.empty()) signature += " | ";
    signature += Format("{0}:{1}:{2}:{3}:{4}", entry.unitId, entry.shardAmount, entry.price, entry.currency,
                        entry.stock);
  }
  return signature;
}

std::vector<size_t> ShopCardOrder(const std::vector<ShopEntry>& entries, const UnitDatabase& catalogue) {
  std::vector<size_t> order;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].unitId.empty() && catalogue.GetById(entries[i].unitId)) order.push_back(i);
  // Missing units were filtered out above, so the comparison can dereference both lookups. Being
  // stable, the sort keeps duplicates of one unit in their stored order.
  std::ranges::stable_sort(order, [&](size_t a, size_t b) {
    const int rankA = Rank(*catalogue.GetById(entries[a].unitId));
    const int rankB = Rank(*catalogue.GetById(entries[b].unitId));
    if (rankA != rankB) return rankA < rankB;
    return entries[a].unitId < entries[b].unitId;
  });
  return order;
}

}  // namespace keg
