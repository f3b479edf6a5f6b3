// How a new player's save record is made, and how a loaded one is repaired before use: the default
// balances, the starter units, the default battle deck, and the clean-up of owned units, stage id
// lists and the 8-slot deck. Unit ids compare exactly; stage and stage reward ids ignoring case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "account/save_data.h"

namespace keg {

inline constexpr int kBattleDeckSlots = 8;

// One starter unit of the configuration; an entry with `grant` off is skipped.
struct StarterUnitGrantEntry {
  bool grant = true;
  std::string unitId;

  StarterUnitGrantEntry() = default;
  StarterUnitGrantEntry(std::string id, bool granted) : grant(granted), unitId(std::move(id)) {}
};

struct RecordDefaults {
  int defaultGold = 0;  // negative counts as 0
  int defaultGem = 0;
  std::vector<StarterUnitGrantEntry> starterUnitEntries{
      {"NormalViking", true}, {"archer", true}, {"oak", true}};
  // Also the source for filling empty deck slots. "oak" stands twice on purpose: the deck is
  // copied as configured, and the run takes it as a set of ids.
  std::vector<std::string> defaultBattleDeck{"NormalViking", "archer", "oak",   "Thief",
                                             "oak",          "Shaman", "Spear", "Horn"};
};

// "" for a blank id, else the id trimmed.
std::string NormalizeStageId(std::string_view id);
std::string NormalizeUnitId(std::string_view id);

// The ids to grant, in order: granted entries only, trimmed, without blanks or repeats.
std::vector<std::string> GetConfiguredStarterUnitIds(const RecordDefaults& defaults);
// Appends each starter id that `owned` lacks at level 1 with 0 shards; true when any was added.
bool AddConfiguredStarterUnits(const RecordDefaults& defaults, std::vector<OwnedUnitState>& owned);

// A new player's record, named `randomName`, owning the starter units, with the default deck.
SaveData CreateDefault(const RecordDefaults& defaults, std::string randomName);

// Drops entries without an id, clamps levels to 1 and shards to 0, merges repeats of an id into
// its first entry (the larger level and the larger shard count: shards are not summed), and
// clamps gold, gems and the best wave to 0.
void SanitizeOwnedUnits(SaveData& data);
// Trims each id, drops blanks and ids equal ignoring case to one already kept.
void SanitizeStageIds(std::vector<std::string>& ids);
inline void SanitizeClearedStageIds(SaveData& data) {
  SanitizeStageIds(data.clearedStageIds);
}
inline void SanitizeClaimedStageRewardIds(SaveData& data) {
  SanitizeStageIds(data.claimedStageRewardIds);
}
// Pads or cuts the deck to 8 slots and fills empty slots from the default deck; true when it
// changed anything. An id already in the deck twice stays twice.
bool SanitizeBattleDeck(std::vector<std::string>& deck, const RecordDefaults& defaults);
bool FillEmptyBattleDeckSlotsFromDefault(std::vector<std::string>& deck, const RecordDefaults& defaults);
// The default deck's id for an empty slot: the same slot of the default when the deck lacks it,
// else the first default id the deck lacks, else "".
std::string FindDefaultBattleDeckUnitForSlot(const std::vector<std::string>& deck,
                                             const RecordDefaults& defaults, int slotIndex);

}  // namespace keg
