// The summon's arithmetic on plain values: draw prices, the legend guarantee, the candidate list
// a rate table makes of the catalogue, the rarity roll and the rate text. GachaManager applies
// them; the daily shop rolls its offers from the same candidates.
//
//   int cost = GachaDrawCost(1000, 10);                          // 9000
//   std::vector<GachaEntry> pool = BuildGachaCandidates(&units, DefaultNormalRates());
//   std::optional<UnitRare> rarity = RollRarity(rates, &units, GameRandom());
#pragma once

#include <boost/describe/enum.hpp>
#include <optional>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"

namespace keg {

class Random;

enum class GachaType { Normal = 0, Premium = 1 };
BOOST_DESCRIBE_ENUM(GachaType, Normal, Premium)

// Normal summons are paid in gold, premium ones in gems.
enum class GachaCurrency { Gold = 0, Gem = 1 };
BOOST_DESCRIBE_ENUM(GachaCurrency, Gold, Gem)

// One row of a rate table.
struct RarityRate {
  UnitRare rarity = UnitRare::normal;
  int weight = 1;
  int shardsMin = 5;
  int shardsMax = 12;
};
using RarityRates = std::vector<RarityRate>;

// One candidate of a draw, or one drawn result.
struct GachaEntry {
  enum class Rarity { Normal = 0, Rare = 1, Hero = 2, Legend = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(Rarity, Normal, Rare, Hero, Legend)

  std::string unitId;
  int weight = 1;
  Rarity rarity = Rarity::Normal;
  int shardsMin = 5;
  int shardsMax = 12;
  std::string displayName;
};

// 70 / 20 / 8 / 2 for 3 to 10 shards.
RarityRates DefaultNormalRates();
// 50 / 30 / 15 / 5 for 5 to 12 shards.
RarityRates DefaultPremiumRates();

// A unit rarity outside rare..legend counts as normal.
GachaEntry::Rarity ToGachaRarity(UnitRare rarity);

// The price of `count` draws at `pricePerDraw`: ten or more take 10% off, floored.
int GachaDrawCost(int pricePerDraw, int count);

// Draws left to the guaranteed legend, 1..N.
int RemainingToLegend(int pityCount, int everyN);
// The next pick is the guaranteed one.
bool LegendGuaranteeDue(bool enabled, int pityCount, int everyN);

// The first row of that rarity, or null.
const RarityRate* FindRarityRate(const RarityRates& rates, UnitRare rarity);
// The catalogue holds a unit of that rarity with an id.
bool HasDatabaseCandidates(const UnitDatabase* catalogue, UnitRare rarity);
// One entry per catalogue unit whose rarity has a row of positive weight, in catalogue order.
std::vector<GachaEntry> BuildGachaCandidates(const UnitDatabase* catalogue, const RarityRates& rates);

// The first row with a positive weight and catalogue units, else normal.
UnitRare PickAvailableRarityFromRates(const RarityRates& rates, const UnitDatabase* catalogue);
// A weighted roll over the rows with a positive weight and catalogue units; the first available
// rarity when none has weight.
UnitRare PickRarityFromRates(const RarityRates& rates, const UnitDatabase* catalogue, Random& random);
// One unit of that rarity, uniformly, or null.
const UnitDef* PickRandomUnitByRarity(const UnitDatabase* catalogue, UnitRare rarity, Random& random);
// Uniform in max(min, 0)..max(max, that), both ends included.
int RollShards(int shardsMin, int shardsMax, Random& random);

// The weight each rarity takes in a roll: the row's when positive and the catalogue has such units.
struct RarityWeights {
  float normal = 0;
  float rare = 0;
  float hero = 0;
  float legend = 0;
  float total() const { return normal + rare + hero + legend; }
};
RarityWeights AvailableRarityWeights(const RarityRates& rates, const UnitDatabase* catalogue);
// The four percentages in `format` with `decimals` decimals; "후보 없음" when nothing can be drawn.
std::string RarityProbabilityText(const RarityWeights& weights, const std::string& format, int decimals);

}  // namespace keg
