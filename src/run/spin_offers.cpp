/*
 * Turns the spin pool into the offers of a spin. A normal roll drops legends, sums the remaining
 * candidates' weights by rarity, draws a rarity and then a unit within it, each with its own
 * random number. The chosen unit becomes a shared offer record, and the set collects such records
 * from a supplied factory until it is full or the tries run out.
 */
#include "run/spin_offers.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace keg {

SpinOffer MakeSpinOffer(const UnitDef* unit, bool hasTemplate, bool isSpell) {
  if (!unit || !hasTemplate) return nullptr;
  auto offer = std::make_shared<SpinOfferEntry>();
  offer->unitId = unit->id;
  offer->unitDef = unit;
  offer->level = 1;
  offer->rare = unit->su;
  offer->isSpell = isSpell;
  offer->buyPrice = std::max(unit->buyPrice, 0);
  return offer;
}

void FillCandidateOdds(RarityOddsInputs& odds, std::span<const UnitDef* const> candidates,
                       const SpinPool& pool) {
  // Sums left from an earlier roll are wiped first, because the loop below only adds.
  odds.candidateWeights = {0, 0, 0, 0};
  odds.available = {false, false, false, false};
  odds.anyCandidate = !candidates.empty();
  for (const UnitDef* unit : candidates) {
    const int index = RarityIndex(unit->su);
    odds.candidateWeights[index] += static_cast<float>(pool.WeightOf(unit));
    odds.available[index] = true;
  }
}

const UnitDef* RollNormalOfferUnit(const SpinPool& pool, NormalRollRules rules, Random& rng) {
  if (pool.empty()) return nullptr;
  std::vector<const UnitDef*> candidates;
  for (const UnitDef* unit : pool.units())
    if (unit->su != UnitRare::legend) candidates.push_back(unit);
  if (candidates.empty()) return nullptr;

  // The forced unit skips the odds and uses no random number. Legends are already gone from the
  // candidates, so a forced legend ends in the warning and an ordinary roll.
  if (rules.forcedUnitId) {
    for (const UnitDef* unit : candidates)
      if (!unit->id.empty() && unit->id == *rules.forcedUnitId && rules.hasTemplate &&
          rules.hasTemplate(*unit))
        return unit;
    LogWarning("[Tutorial] Forced unit not found in filtered unit pool: " + *rules.forcedUnitId);
  }

  const UnitWeight weightOf = [&pool](const UnitDef& unit) { return pool.WeightOf(&unit); };
  FillCandidateOdds(rules.odds, candidates, pool);
  if (rules.debugOverride) {
    RarityOdds fixed = *rules.debugOverride;
    // A rarity without candidates loses its share: fixed odds {0.5, 0.5, 0, 0} with no rare unit
    // normalise to {1, 0, 0, 0}.
    for (int i = 0; i < 4; ++i)
      if (!rules.odds.available[i]) fixed[i] = 0;
    const UnitRare rare = DrawRarity(Normalized(fixed), rng.Float01());
    if (const UnitDef* pick = PickWithinRarity(candidates, rare, weightOf, rng.Float01())) return pick;
  }
  const UnitRare rare = DrawRarity(RollRarityOdds(rules.odds), rng.Float01());
  if (const UnitDef* pick = PickWithinRarity(candidates, rare, weightOf, rng.Float01())) return pick;
  return PickAnyByWeight(candidates, weightOf, rng);
}

void SpinOfferSet::Clear() {
  _current.clear();
  _displayed.clear();
}

void SpinOfferSet::Fill(int count, const std::function<SpinOffer()>& create) {
  for (int attempt = 0; attempt < kAttempts && static_cast<int>(_current.size()) < count; ++attempt) {
    SpinOffer offer = create();
    // A null offer still uses up an attempt, so a factory that keeps failing leaves a short set
    // after 100 calls.
    if (!offer) continue;
    _displayed.push_back(*offer);
    _current.push_back(std::move(offer));
  }
}

bool SpinOfferSet::AllPurchased() const {
  // A null entry counts as not purchased; an empty set gives true.
  return std::all_of(_current.begin(), _current.end(), [](const SpinOffer& o) { return o && o->purchased; });
}

}  // namespace keg
