/*
 * Decides which units a spin can draw and how much each weighs. BuildSpinPool empties the pool and
 * tries its sources in order: the tutorial's list, the whole catalogue when the deck filter is
 * off, the battle deck, and the whole catalogue again as a fallback. The tutorial helpers work out
 * from the config and current step which list or forced unit applies. The pool keeps pointers to
 * catalogue rows, so the catalogue must outlive it and must not move its units.
 */
#include "run/spin_pool.h"

#include <algorithm>
#include <set>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace keg {
namespace {

// A null `only` means no filter. The walk follows the catalogue, so the order of ids in the deck
// has no effect on the pool.
void AddEveryUsable(SpinPool& pool, const SpinPoolSource& source,
                    const std::set<std::string, std::less<>>* only) {
  for (const UnitDef& unit : source.catalogue->units) {
    if (!IsUsableForSpin(unit, source.hasTemplate)) continue;
    if (only && !only->contains(unit.id)) continue;
    pool.Add(unit);
  }
}

// True when the tutorial list gave a pool; otherwise the normal rules apply.
bool TryTutorialPool(SpinPool& pool, const SpinPoolSource& source) {
  if (!source.tutorialPoolIds || source.tutorialPoolIds->empty()) return false;
  for (const std::string& entry : *source.tutorialPoolIds) {
    if (Trim(entry).empty()) continue;
    const UnitDef* unit = FindUnitDefById(source.catalogue, Trim(entry));
    if (!unit || !IsUsableForSpin(*unit, source.hasTemplate)) {
      LogWarning("[SlotMachineFlow] Tutorial spin pool unit not found or invalid: " + entry);
      continue;
    }
    // Add appends without checking, so an id listed twice would otherwise stand in the pool twice
    // and be drawn more often.
    if (!pool.Has(unit->id)) pool.Add(*unit);
  }
  if (!pool.empty()) {
    LogInfo(Format("[SlotMachineFlow] BuildUnitPoolFromDatabase -> TUTORIAL pool mode, count={0}",
                   static_cast<int>(pool.units().size())));
    return true;
  }
  LogWarning("[SlotMachineFlow] Tutorial spin pool is configured but empty after validation.");
  // Nothing was added on this path, so the caller can go on filling the same pool by the normal
  // rules.
  return false;
}

}  // namespace

void SpinPool::Clear() {
  _units.clear();
  _weights.clear();
}

void SpinPool::Add(const UnitDef& unit) {
  _units.push_back(&unit);
  _weights[unit.id] = unit.pos;
}

// The lookup goes by id, not by pointer. The floor of 1 applies on reading, so a stored weight of
// 0 or less still counts as 1.
int SpinPool::WeightOf(const UnitDef* unit) const {
  if (!unit) return 0;
  if (unit->id.empty()) return 1;
  auto it = _weights.find(unit->id);
  return it == _weights.end() ? 1 : std::max(it->second, 1);
}

bool IsUsableForSpin(const UnitDef& unit, const std::function<bool(const UnitDef&)>& hasTemplate) {
  return !unit.id.empty() && unit.pos >= 1 && hasTemplate && hasTemplate(unit);
}

// A negative index never unlocks. With index 4, step 3 is locked while 4 and later are unlocked;
// without a running step the pool counts as locked.
bool TutorialPoolUnlocked(const TutorialConfig& tutorial, std::optional<int> tutorialStep) {
  return tutorial.unlockSpinPoolAtStepIndex >= 0 && tutorialStep &&
         *tutorialStep >= tutorial.unlockSpinPoolAtStepIndex;
}

std::optional<std::vector<std::string>> TutorialPoolIds(const TutorialConfig& tutorial,
                                                        std::optional<int> tutorialStep) {
  if (!TutorialPoolUnlocked(tutorial, tutorialStep)) return tutorial.spinPoolUnitIds;
  if (!tutorial.unlockedSpinPoolUnitIds.empty()) return tutorial.unlockedSpinPoolUnitIds;
  return std::nullopt;
}

std::optional<std::string> ForcedTutorialUnit(const TutorialConfig& tutorial,
                                              std::optional<int> tutorialStep) {
  if (!tutorial.forceSpawn) return std::nullopt;
  // Once the pool is unlocked the forced unit can lapse, which lets offers vary again; without
  // this option it stays forced.
  if (tutorial.disableForceSpawnAfterSpinPoolUnlock && TutorialPoolUnlocked(tutorial, tutorialStep))
    return std::nullopt;
  return tutorial.forcedUnitId;
}

void BuildSpinPool(SpinPool& pool, const SpinPoolSource& source) {
  LogInfo(Format("[SpinPool] FlowConfig={0} useOwnedOnly={1} inspectorOwnedOnly={2}", source.hasProfile,
                 source.deckOnly, source.inlineDeckOnly));
  pool.Clear();
  if (!source.catalogue) {
    LogWarning("[SlotMachineFlow] UnitDatabase missing or empty.");
    return;
  }
  if (TryTutorialPool(pool, source)) return;

  if (!source.deckOnly) {
    AddEveryUsable(pool, source, nullptr);
    LogInfo(Format("[SlotMachineFlow] BuildUnitPoolFromDatabase -> ALL units mode, count={0}",
                   static_cast<int>(pool.units().size())));
    return;
  }
  std::set<std::string, std::less<>> deck;
  // A missing deck leaves the set empty, which matches no unit. The pool then stays empty unless
  // the fallback is on.
  if (source.deck) {
    for (const std::string& id : *source.deck)
      if (!id.empty()) deck.insert(id);
  } else {
    LogWarning(
        "[SlotMachineFlow] battleDeck filter enabled but SaveManager.I is null -> will fallback if enabled.");
  }
  AddEveryUsable(pool, source, &deck);
  if (pool.empty() && source.fallbackToAll) {
    LogWarning("[SlotMachineFlow] BattleDeck unitPool is empty -> fallback to ALL units.");
    pool.Clear();
    AddEveryUsable(pool, source, nullptr);
  }
  if (pool.empty())
    LogWarning(
        "[SlotMachineFlow] Unit pool empty. Check battleDeck ids match UnitDatabase ids, and pos/prefab "
        "references.");
  LogInfo(Format("[SlotMachineFlow] BuildUnitPoolFromDatabase -> FILTERED mode, count={0}, useOwnedOnly={1}",
                 static_cast<int>(pool.units().size()), source.deckOnly));
}

const UnitDef* FindUnitDefById(const UnitDatabase* catalogue, std::string_view id) {
  if (!catalogue || id.empty()) return nullptr;
  return catalogue->GetById(id);
}

}  // namespace keg
