// Which stage a run plays, as plain functions over the controller's key-to-stage table.
//
// The two lookups differ on purpose: at creation entry keys are compared as written (a key with a
// blank around it never matches); a later change by key trims both sides and skips blank keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/waves/stage_catalog.h"

namespace keg {

// The manual key, else the key the lobby stored, else the active scene's name; each trimmed.
std::string StageResolveKey(std::string_view manualKey, std::string_view storedKey,
                            std::string_view sceneName);
// The first entry with a definition and a non-empty key equal to `key` ignoring case.
const StageDefinitionEntry* FindStageAtCreation(const std::vector<StageDefinitionEntry>& entries,
                                                std::string_view key);
// The first entry with a definition and a non-blank key whose trimmed key equals the trimmed `key`
// ignoring case.
const StageDefinitionEntry* FindStageByKey(const std::vector<StageDefinitionEntry>& entries,
                                           std::string_view key);

}  // namespace keg
