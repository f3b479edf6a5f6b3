/*
 * Works out draw prices, pity counts, candidate lists, rarity rolls and rate text from a rate
 * table and the unit catalogue. It holds no state: randomness comes in through the caller's
 * Random, and the catalogue is only read. One test, a positive weight plus at least one catalogue
 * unit with an id, gates the rarity roll, its fallback and the displayed percentages. A draw can
 * roll a rarity and then a unit within it, or take the flat candidate list.
 */
#include "meta/gacha/gacha_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/random.h"

namespace keg {
namespace {

constexpr int kDiscountCount = 10;
constexpr float kTenDrawDiscount = 0.9f;
// The order must match the fields of RarityWeights, because AvailableRarityWeights fills that
// struct by index.
constexpr std::array kRarities = {UnitRare::normal, UnitRare::rare, UnitRare::hero, UnitRare::legend};

bool Eligible(const RarityRate& row, const UnitDatabase* catalogue) {
  return row.weight > 0 && HasDatabaseCandidates(catalogue, row.rarity);
}

}  // namespace

RarityRates DefaultNormalRates() {
  return {{UnitRare::normal, 70, 3, 10},
          {UnitRare::rare, 20, 3, 10},
          {UnitRare::hero, 8, 3, 10},
          {UnitRare::legend, 2, 3, 10}};
}

RarityRates DefaultPremiumRates() {
  return {{UnitRare::normal, 50, 5, 12},
          {UnitRare::rare, 30, 5, 12},
          {UnitRare::hero, 15, 5, 12},
          {UnitRare::legend, 5, 5, 12}};
}

GachaEntry::Rarity ToGachaRarity(UnitRare rarity) {
  switch (rarity) {
    case UnitRare::rare:
      return GachaEntry::Rarity::Rare;
    case UnitRare::hero:
      return GachaEntry::Rarity::Hero;
    case UnitRare::legend:
      return GachaEntry::Rarity::Legend;
    default:
      return GachaEntry::Rarity::Normal;
  }
}

// A negative price counts as 0 and a count below 1 as one draw. The product is taken in 64 bits,
// so two large ints cannot overflow before the cap at INT32_MAX.
int GachaDrawCost(int pricePerDraw, int count) {
  const int64_t price = std::max(pricePerDraw, 0);
  const int64_t total = price * std::max(count, 1);
  // Nine draws at 1000 cost the full 9000, the same as ten after the discount.
  if (count < kDiscountCount) return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
  // The product stays in single precision: widened to double, 10000 * 0.9f floors to 8999.
  const float discounted = static_cast<float>(total) * kTenDrawDiscount;
  // The cap is compared in double because a float cannot hold INT32_MAX exactly, and rounding it
  // up would put the cast out of range.
  return static_cast<int>(std::min<double>(std::floor(discounted), INT32_MAX));
}

// The count wraps at N: with N = 10, a pity count of 0 gives 10, 9 gives 1, and 10 gives 10 again.
int RemainingToLegend(int pityCount, int everyN) {
  const int n = std::max(everyN, 1);
  return std::clamp(n - std::max(pityCount, 0) % n, 1, n);
}

// Uses the same remainder as RemainingToLegend, so the two must change together. With N = 10 it is
// due at a count of 9 or 19; N of 1 or less makes every pick due while enabled.
bool LegendGuaranteeDue(bool enabled, int pityCount, int everyN) {
  const int n = std::max(everyN, 1);
  return enabled && n - std::max(pityCount, 0) % n == 1;
}

const RarityRate* FindRarityRate(const RarityRates& rates, UnitRare rarity) {
  for (const RarityRate& row : rates)
    if (row.rarity == rarity) return &row;
  return nullptr;
}

bool HasDatabaseCandidates(const UnitDatabase* catalogue, UnitRare rarity) {
  if (!catalogue) return false;
  return std::ranges::any_of(catalogue->units,
                             [&](const UnitDef& unit) { return unit.su == rarity && !unit.id.empty(); });
}

std::vector<GachaEntry> BuildGachaCandidates(const UnitDatabase* catalogue, const RarityRates& rates) {
  std::vector<GachaEntry> entries;
  if (!catalogue) return entries;
  for (const UnitDef& unit : catalogue->units) {
    if (unit.id.empty()) continue;
    const RarityRate* row = FindRarityRate(rates, unit.su);
    if (!row || row->weight <= 0) continue;
    // Each unit carries its row's whole weight, not a share of it: ten normal units at 70 add up
    // to 700 against 2 for a single legend.
    entries.push_back(
        {unit.id, row->weight, ToGachaRarity(unit.su), row->shardsMin, row->shardsMax, unit.title});
  }
  return entries;
}

UnitRare PickAvailableRarityFromRates(const RarityRates& rates, const UnitDatabase* catalogue) {
  for (const RarityRate& row : rates)
    if (Eligible(row, catalogue)) return row.rarity;
  // Normal here does not promise that a normal unit exists, so PickRandomUnitByRarity can still
  // return null for it.
  return UnitRare::normal;
}

UnitRare PickRarityFromRates(const RarityRates& rates, const UnitDatabase* catalogue, Random& random) {
  int totalWeight = 0;
  for (const RarityRate& row : rates)
    if (Eligible(row, catalogue)) totalWeight += row.weight;
  if (totalWeight <= 0) return PickAvailableRarityFromRates(rates, catalogue);
  // With weights 70, 20, 8 and 2, a roll of 92 drops to 22, then 2, then -6, which picks hero.
  // Both loops must apply the same test, or the total would not match the rows walked.
  int roll = random.Below(totalWeight);
  for (const RarityRate& row : rates) {
    if (!Eligible(row, catalogue)) continue;
    roll -= row.weight;
    if (roll < 0) return row.rarity;
  }
  return PickAvailableRarityFromRates(rates, catalogue);
}

const UnitDef* PickRandomUnitByRarity(const UnitDatabase* catalogue, UnitRare rarity, Random& random) {
  if (!catalogue) return nullptr;
  std::vector<const UnitDef*> units;
  for (const UnitDef& unit : catalogue->units)
    if (unit.su == rarity && !unit.id.empty()) units.push_back(&unit);
  // Returns before the roll, so Below is not asked for a number out of zero. The pointer returned
  // points into the catalogue and is good only while its units stay in place.
  if (units.empty()) return nullptr;
  return units[random.Below(static_cast<int>(units.size()))];
}

int RollShards(int shardsMin, int shardsMax, Random& random) {
  const int lo = std::max(shardsMin, 0);
  const int hi = std::max(shardsMax, lo);
  // The range holds at least one value, since hi is never under lo: 3 to 10 rolls among 8 values,
  // while a reversed 8 to 5 gives 8.
  return lo + random.Below(hi - lo + 1);
}

RarityWeights AvailableRarityWeights(const RarityRates& rates, const UnitDatabase* catalogue) {
  std::array<float, kRarities.size()> weights{};
  for (size_t i = 0; i < kRarities.size(); ++i) {
    // Takes the first row of a rarity, whereas the roll adds up every row, so the shown rates
    // match the roll only when a rarity has a single row.
    const RarityRate* row = FindRarityRate(rates, kRarities[i]);
    if (row && Eligible(*row, catalogue)) weights[i] = static_cast<float>(row->weight);
  }
  return {weights[0], weights[1], weights[2], weights[3]};
}

std::string RarityProbabilityText(const RarityWeights& weights, const std::string& format, int decimals) {
  const float total = weights.total();
  if (total <= 0) return "후보 없음";
  const int places = std::max(decimals, 0);
  const std::string spec = places == 0 ? "0" : "0." + std::string(places, '0');
  // Percentages are shares of what can be drawn, not of the table: 70, 20 and 8 with no legend
  // units show normal as 70 / 98, about 71.4. The check for a zero total above keeps this division
  // valid.
  const auto percent = [&](float weight) { return FormatFloat(weight / total * 100, spec); };
  return Format(format, percent(weights.normal), percent(weights.rare), percent(weights.hero),
                percent(weights.legend));
}

}  // namespace keg
