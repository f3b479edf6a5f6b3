/*
 * Weighs sacrificed units, keeps what they add up to, and picks the legends on offer. Add puts a
 * sacrifice into both the count and the typed records, while Consume eats into the records alone,
 * so whoever spends sacrifices must lower the count as well. Weights, chance and candidates are
 * computed from their arguments and keep no state.
 */
#include "run/legend_shop.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace keg {
namespace {

constexpr int kTypeCount = 4;

int TypeIndex(UnitType type) {
  const int index = static_cast<int>(type);
  // A type outside the four slots is counted in slot 0, which keeps the array index in range.
  return index >= 0 && index < kTypeCount ? index : 0;
}

bool IsCandidate(const UnitDef& unit, const LegendCandidateRules& rules, bool byType) {
  if (unit.id.empty() || unit.pos < 1 || unit.su != UnitRare::legend) return false;
  if (!rules.owned.contains(unit.id)) return false;
  // A test that is not set lets the unit through.
  if (rules.hasTemplate && !rules.hasTemplate(unit)) return false;
  if (rules.isSpell && rules.isSpell(unit)) return false;
  return !byType || !rules.onlyType || unit.type == *rules.onlyType;
}

}  // namespace

int SacrificeValue(const UnitDef* unit, const SacrificeWeights& weights) {
  if (!unit || !weights.useRarityWeight) return 1;
  switch (unit->su) {
    case UnitRare::legend:
      return std::max(weights.legend, 1);
    case UnitRare::hero:
      return std::max(weights.hero, 1);
    case UnitRare::rare:
      return std::max(weights.rare, 1);
    case UnitRare::normal:
      break;
  }
  return std::max(weights.normal, 1);
}

float SacrificeSuccessChance(int count, int required, float exponent) {
  if (required <= 0) return 0;
  // With 3 of 4 and exponent 2, x is 0.75 and the chance 0.5625; 6 of 4 is cut to 1.
  const float x =
      std::clamp(static_cast<float>(std::max(count, 0)) / static_cast<float>(required), 0.0f, 1.0f);
  return std::pow(x, exponent);
}

void LegendShopSacrifices::Add(const UnitDef* unit, int value) {
  count = std::max(count + value, 0);
  // A null unit raises the count but has no say in the dominant type.
  if (unit) records.push_back({unit->type, std::max(value, 1)});
}

void LegendShopSacrifices::Consume(int n) {
  while (n > 0 && !records.empty()) {
    const int v = std::max(records.front().value, 1);
    // Records worth 2 and 3 with n = 4: the first goes, n drops to 2, and the second stays with 1.
    if (n < v) {
      records.front().value = v - n;
      return;
    }
    records.erase(records.begin());
    n -= v;
  }
}

std::optional<UnitType> LegendShopSacrifices::DominantType() const {
  if (records.empty()) return std::nullopt;
  std::array<int, kTypeCount> counts{};
  for (const LegendShopSacrificeRecord& record : records)
    ++counts[static_cast<size_t>(TypeIndex(record.type))];
  std::optional<UnitType> best;
  int bestCount = 0;
  for (const LegendShopSacrificeRecord& record : records) {
    const int c = counts[static_cast<size_t>(TypeIndex(record.type))];
    if (c > bestCount) {
      bestCount = c;
      best = record.type;
    }
  }
  return best;
}

void LegendShopSacrifices::ClearTypeState() {
  hasTargetType = false;
  targetType = UnitType::Single;
  records.clear();
}

// The pointers lead into catalogue.units, so they last only as long as that vector is left
// unchanged.
std::vector<const UnitDef*> LegendShopCandidates(const UnitDatabase& catalogue,
                                                 const LegendCandidateRules& rules) {
  std::vector<const UnitDef*> found;
  for (const UnitDef& unit : catalogue.units)
    if (IsCandidate(unit, rules, true)) found.push_back(&unit);
  // The second pass lifts only the type limit; the ownership, template and spell tests still
  // apply.
  if (found.empty() && rules.onlyType && rules.fallbackToAnyType)
    for (const UnitDef& unit : catalogue.units)
      if (IsCandidate(unit, rules, false)) found.push_back(&unit);
  return found;
}

}  // namespace keg
