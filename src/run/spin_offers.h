// Spin offers: one offer record, how a normal offer's unit is rolled, and the set on show.
//
// Offers are shared records: the cards that show them and the placement that pays for them hold
// the same objects, which outlive the set they came from. A used offer stays in the set, marked.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "run/spin_odds.h"
#include "run/spin_pool.h"

namespace keg {

class Random;

struct SpinOfferEntry {
  std::string unitId;
  const UnitDef* unitDef = nullptr;
  int level = 1;  // always 1
  UnitRare rare = UnitRare::normal;
  bool isSpell = false;
  int buyPrice = 0;
  bool purchased = false;
};
using SpinOffer = std::shared_ptr<SpinOfferEntry>;

// An offer of `unit`, or none without a unit or a template.
SpinOffer MakeSpinOffer(const UnitDef* unit, bool hasTemplate, bool isSpell);

struct NormalRollRules {
  std::optional<std::string> forcedUnitId;  // the tutorial's forced unit
  std::optional<RarityOdds> debugOverride;  // fixed odds from the debug group
  RarityOddsInputs odds;                    // the candidates' part is filled in per roll
  std::function<bool(const UnitDef&)> hasTemplate;
};

// A normal offer never draws a legend. nullptr with an empty pool or no non-legend unit.
const UnitDef* RollNormalOfferUnit(const SpinPool& pool, NormalRollRules rules, Random& rng);

// The candidates' part of the odds inputs.
void FillCandidateOdds(RarityOddsInputs& odds, std::span<const UnitDef* const> candidates,
                       const SpinPool& pool);

class SpinOfferSet {
 public:
  static constexpr int kOffersPerSpin = 3;
  static constexpr int kAttempts = 100;

  const std::vector<SpinOffer>& current() const { return _current; }
  // A copy of each offer made, emptied with the set; nothing reads it.
  const std::vector<SpinOfferEntry>& displayed() const { return _displayed; }
  bool empty() const { return _current.empty(); }
  bool isWaitingSpinChoice = false;

  void Clear();
  // Up to kAttempts calls of `create` while the set holds fewer than `count`; the same unit may
  // come more than once. Appends to what is there.
  void Fill(int count, const std::function<SpinOffer()>& create);
  // Every offer there and used.
  bool AllPurchased() const;

 private:
  std::vector<SpinOffer> _current;
  std::vector<SpinOfferEntry> _displayed;
};

}  // namespace keg
