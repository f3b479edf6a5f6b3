/*
 * Chooses the key of the stage to play by precedence and looks it up in the table, in a strict and
 * a trimming variant.
 */
#include "run/stage_keys.h"

#include "engine/core/text.h"

namespace keg {

std::string StageResolveKey(std::string_view manualKey, std::string_view storedKey,
                            std::string_view sceneName) {
  // A key of blanks alone counts as missing: manual "  " and stored " Forest " give "Forest".
  if (!Trim(manualKey).empty()) return std::string(Trim(manualKey));
  if (!Trim(storedKey).empty()) return std::string(Trim(storedKey));
  return std::string(sceneName);
}

const StageDefinitionEntry* FindStageAtCreation(const std::vector<StageDefinitionEntry>& entries,
                                                std::string_view key) {
  // The result points into `entries`, so it holds only while that vector is unchanged.
  for (const StageDefinitionEntry& entry : entries)
    if (entry.definition && !entry.key.empty() && EqualsIgnoreCase(entry.key, key)) return &entry;
  return nullptr;
}

const StageDefinitionEntry* FindStageByKey(const std::vector<StageDefinitionEntry>& entries,
                                           std::string_view key) {
  // A blank `key` finds nothing, since blank entry keys are skipped.
  const std::string_view wanted = Trim(key);
  for (const StageDefinitionEntry& entry : entries)
    if (entry.definition && !Trim(entry.key).empty() && EqualsIgnoreCase(Trim(entry.key), wanted))
      return &entry;
  return nullptr;
}

}  // namespace keg
