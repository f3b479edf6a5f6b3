/*
 * Builds a new save record and brings an existing one back within its limits. The functions keep
 * no state: they work on the record, list or deck passed in and take the configured values from
 * RecordDefaults. Starter ids are trimmed and freed of duplicates before they become owned units,
 * and blank deck slots are filled only with default units the deck does not hold yet. The bool
 * results tell the caller whether anything was changed.
 */
#include "account/record_rules.h"

#include <algorithm>

#include "engine/core/text.h"

namespace keg {
namespace {

bool DeckHolds(const std::vector<std::string>& deck, std::string_view id) {
  return std::find(deck.begin(), deck.end(), id) != deck.end();
}

}  // namespace

std::string NormalizeStageId(std::string_view id) {
  return std::string(Trim(id));
}

std::string NormalizeUnitId(std::string_view id) {
  return std::string(Trim(id));
}

std::vector<std::string> GetConfiguredStarterUnitIds(const RecordDefaults& defaults) {
  std::vector<std::string> ids;
  for (const StarterUnitGrantEntry& entry : defaults.starterUnitEntries) {
    if (!entry.grant) continue;
    std::string id = NormalizeUnitId(entry.unitId);
    // Compared after trimming, so " oak" and "oak" count as one unit; the first entry sets its
    // place in the order.
    if (id.empty() || DeckHolds(ids, id)) continue;
    ids.push_back(std::move(id));
  }
  return ids;
}

bool AddConfiguredStarterUnits(const RecordDefaults& defaults, std::vector<OwnedUnitState>& owned) {
  bool added = false;
  for (std::string& id : GetConfiguredStarterUnitIds(defaults)) {
    bool has =
        std::any_of(owned.begin(), owned.end(), [&](const OwnedUnitState& unit) { return unit.id == id; });
    // An owned unit keeps its level and shards, so calling this again with the same defaults adds
    // nothing.
    if (has) continue;
    owned.emplace_back(std::move(id), 1, 0);
    added = true;
  }
  return added;
}

SaveData CreateDefault(const RecordDefaults& defaults, std::string randomName) {
  SaveData data;
  data.gold = std::max(defaults.defaultGold, 0);
  data.gem = std::max(defaults.defaultGem, 0);
  data.bestWave = 0;
  data.playerName = std::move(randomName);
  data.playerNameSetupCompleted = false;
  // True from the start because the starter units are added below in this same call.
  data.starterUnitsGranted = true;
  data.musicOn = true;
  data.sfxOn = true;
  data.removeAdsPurchased = false;
  AddConfiguredStarterUnits(defaults, data.ownedUnits);
  data.battleDeck = defaults.defaultBattleDeck;
  return data;
}

void SanitizeOwnedUnits(SaveData& data) {
  std::vector<OwnedUnitState> kept;
  kept.reserve(data.ownedUnits.size());
  for (const OwnedUnitState& unit : data.ownedUnits) {
    if (unit.id.empty()) continue;
    OwnedUnitState clamped(unit.id, unit.level, unit.shards);
    auto first =
        std::find_if(kept.begin(), kept.end(), [&](const OwnedUnitState& k) { return k.id == unit.id; });
    if (first == kept.end()) {
      kept.push_back(std::move(clamped));
      continue;
    }
    // Duplicates merge field by field, taking the larger value and not the sum: level 3 with 2
    // shards and level 1 with 9 shards become level 3 with 9 shards.
    first->level = std::max(first->level, clamped.level);
    first->shards = std::max(first->shards, clamped.shards);
  }
  data.ownedUnits = std::move(kept);
  data.gold = std::max(data.gold, 0);
  data.gem = std::max(data.gem, 0);
  data.bestWave = std::max(data.bestWave, 0);
}

void SanitizeStageIds(std::vector<std::string>& ids) {
  std::vector<std::string> kept;
  for (const std::string& raw : ids) {
    std::string id = NormalizeStageId(raw);
    if (id.empty()) continue;
    // Stage ids match regardless of case, unlike unit ids: "Forest" followed by "forest" keeps
    // only "Forest".
    bool seen =
        std::any_of(kept.begin(), kept.end(), [&](const std::string& k) { return EqualsIgnoreCase(k, id); });
    if (!seen) kept.push_back(std::move(id));
  }
  ids = std::move(kept);
}

bool SanitizeBattleDeck(std::vector<std::string>& deck, const RecordDefaults& defaults) {
  bool changed = false;
  // The size is settled before filling: slots added here are empty, so the fill step can give them
  // units. A deck that is too long loses the slots at its end.
  if (deck.size() < kBattleDeckSlots) {
    deck.resize(kBattleDeckSlots);
    changed = true;
  }
  if (deck.size() > kBattleDeckSlots) {
    deck.resize(kBattleDeckSlots);
    changed = true;
  }
  if (FillEmptyBattleDeckSlotsFromDefault(deck, defaults)) changed = true;
  return changed;
}

bool FillEmptyBattleDeckSlotsFromDefault(std::vector<std::string>& deck, const RecordDefaults& defaults) {
  if (defaults.defaultBattleDeck.empty()) return false;
  bool filled = false;
  const int slots = std::min<int>(kBattleDeckSlots, static_cast<int>(deck.size()));
  for (int slot = 0; slot < slots; ++slot) {
    if (!IsBlank(deck[slot])) continue;
    std::string id = FindDefaultBattleDeckUnitForSlot(deck, defaults, slot);
    if (IsBlank(id)) continue;
    // Written back before the next slot is looked at, so the next search sees this unit and does
    // not place it twice.
    deck[slot] = std::move(id);
    filled = true;
  }
  return filled;
}

// Prefers the default unit of the same slot, then the first default not in the deck. With defaults
// oak, fir, elm and a deck of fir and two blanks, slot 1 finds fir taken and gets oak, and slot 2
// gets elm. When the deck already holds every default, the answer is "" and the slot stays blank.
std::string FindDefaultBattleDeckUnitForSlot(const std::vector<std::string>& deck,
                                             const RecordDefaults& defaults, int slotIndex) {
  const std::vector<std::string>& source = defaults.defaultBattleDeck;
  if (source.empty()) return "";
  if (slotIndex >= 0 && slotIndex < static_cast<int>(source.size())) {
    std::string id = NormalizeUnitId(source[slotIndex]);
    if (!id.empty() && !DeckHolds(deck, id)) return id;
  }
  for (const std::string& raw : source) {
    std::string id = NormalizeUnitId(raw);
    if (!id.empty() && !DeckHolds(deck, id)) return id;
  }
  return "";
}

}  // namespace keg
