// The legend shop's rules as plain functions on values: what a sacrifice is worth, the chance an
// early attempt opens the shop, the sacrifices' dominant type and how an attempt uses them up, and
// which owned legends a visit may offer.
//
//   LegendShopSacrifices& s = ...;
//   s.Add(unit, SacrificeValue(unit, weights));
//   float chance = SacrificeSuccessChance(s.count, required);   // (count / required)^2
//   s.Consume(std::min(s.count, required));
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"

namespace keg {

struct LegendShopSacrificeRecord {
  UnitType type = UnitType::Single;
  int value = 1;
};

struct SacrificeWeights {
  bool useRarityWeight = false;
  int normal = 1, rare = 2, hero = 3, legend = 4;
};

// 1 without a record or rarity weights; otherwise the rarity's weight, at least 1.
int SacrificeValue(const UnitDef* unit, const SacrificeWeights& weights);

// (count / required) clamped to [0, 1], squared; 0 when nothing is required.
float SacrificeSuccessChance(int count, int required, float exponent = 2);

// The sacrifices gathered this run. The count and the records' values are kept apart: the count
// is what the altar shows, the records what the dominant type is read from.
struct LegendShopSacrifices {
  int count = 0;
  std::vector<LegendShopSacrificeRecord> records;  // oldest first
  bool hasTargetType = false;
  UnitType targetType = UnitType::Single;

  // Adds `value` to the count and, for a unit with a record, a record of its type.
  void Add(const UnitDef* unit, int value);
  // Uses `n` of value from the oldest records on; a record only partly used keeps the rest.
  void Consume(int n);
  // The type with the most records (records, not values). A tie goes to the type of the oldest
  // record among the tied ones, not to the first to reach the count. None without records.
  std::optional<UnitType> DominantType() const;
  // Type state and records gone; the count stays.
  void ClearTypeState();
  void Reset() { *this = LegendShopSacrifices{}; }
};

struct LegendCandidateRules {
  std::function<bool(const UnitDef&)> hasTemplate;
  std::function<bool(const UnitDef&)> isSpell;
  std::set<std::string, std::less<>> owned;  // every owned unit's id
  std::optional<UnitType> onlyType;
  bool fallbackToAnyType = true;
};

// The owned, non-spell legends of the catalogue that a visit may offer, in catalogue order.
std::vector<const UnitDef*> LegendShopCandidates(const UnitDatabase& catalogue,
                                                 const LegendCandidateRules& rules);

}  // namespace keg
