// SpinPool: the units a spin can offer, in catalogue order, each with its shop weight.
//
//   SpinPoolSource source{.catalogue = db, .hasTemplate = ..., .deck = &deck, ...};
//   BuildSpinPool(pool, source);        // tutorial list, else the battle deck, else everything
//
// A unit is usable when it has a template, an id and a weight (`pos`) of at least 1.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/unit_def.h"
#include "battle/waves/stage_definition.h"

namespace keg {

class SpinPool {
 public:
  const std::vector<const UnitDef*>& units() const { return _units; }
  bool empty() const { return _units.empty(); }
  bool Has(std::string_view id) const { return _weights.find(id) != _weights.end(); }
  void Clear();
  void Add(const UnitDef& unit);
  // A pool unit weighs its `pos`; anything else 1, nothing 0.
  int WeightOf(const UnitDef* unit) const;

 private:
  std::vector<const UnitDef*> _units;
  std::map<std::string, int, std::less<>> _weights;
};

bool IsUsableForSpin(const UnitDef& unit, const std::function<bool(const UnitDef&)>& hasTemplate);

// The tutorial's own list: while it is locked its first list (which may be empty); once unlocked
// its second list when that has entries, else none, so the normal pool applies.
// `tutorialStep` is the running tutorial's step, or none without one.
std::optional<std::vector<std::string>> TutorialPoolIds(const TutorialConfig& tutorial,
                                                        std::optional<int> tutorialStep);
bool TutorialPoolUnlocked(const TutorialConfig& tutorial, std::optional<int> tutorialStep);
// The unit every normal offer must be while the tutorial forces one; it does not ask whether a
// tutorial runs.
std::optional<std::string> ForcedTutorialUnit(const TutorialConfig& tutorial,
                                              std::optional<int> tutorialStep);

struct SpinPoolSource {
  const UnitDatabase* catalogue = nullptr;
  std::function<bool(const UnitDef&)> hasTemplate;
  std::optional<std::vector<std::string>> tutorialPoolIds;
  bool deckOnly = true;
  bool fallbackToAll = true;
  const std::vector<std::string>* deck = nullptr;  // nullptr: no save store
  // For the log line only.
  bool hasProfile = false;
  bool inlineDeckOnly = true;
};

void BuildSpinPool(SpinPool& pool, const SpinPoolSource& source);

// The first catalogue row whose id equals `id` exactly; nullptr for an empty id.
const UnitDef* FindUnitDefById(const UnitDatabase* catalogue, std::string_view id);

}  // namespace keg
