// The authored stages, from data/stages.json:
//
//   { "flowBalanceProfiles":   { "normal": { ... } },
//     "waveRuntimeProfiles":   { "standard": { ... } },
//     "waveRewardProfiles":    { "standard": { ... } },
//     "waveStageProfiles":     { "forest": { ..., "runtimeProfile": "standard", "rewardProfile": "standard" }
//     }, "waveDifficultyProfiles":{ "normal": { ... } }, "stages":                { "stage_01": {
//     "stageName": "...", "waveStage": "forest", ... } }, "stageLists":            { "Game": [ { "key":
//     "stage_01", "definition": "stage_01" } ], "HardGame": [...] }, "stageSlots":            [ {
//     "progressId": "1", "stageId": "stage_01" } ] }
//
// Profiles and stages are named, so that stages share profiles; every name must resolve, every
// enemy id must be listed in data/enemies.json and every picture must exist. A stage list is what a
// scene's wave spawner selects from by key; the slots are the lobby's stage picker.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/unit_def.h"
#include "battle/waves/stage_definition.h"
#include "engine/core/records.h"

namespace keg {

// One selectable stage of a spawner's list.
struct StageDefinitionEntry {
  std::string key;
  NamedRef<StageDefinition> definition;
};
BOOST_DESCRIBE_STRUCT(StageDefinitionEntry, (), (key, definition))

// One clear reward of a stage: gold, gems, or shards of a random unit of a rarity.
enum class StageRewardType { Gold = 0, Gem = 1, UnitShard = 2 };
BOOST_DESCRIBE_ENUM(StageRewardType, Gold, Gem, UnitShard)
KEG_JSON_ENUM_AS_NAME(StageRewardType)

struct StageRewardConfig {
  StageRewardType rewardType = StageRewardType::Gold;
  int amount = 0;  // 0 or less: no cell, never granted
  UnitRare shardRare = UnitRare::normal;
};
BOOST_DESCRIBE_STRUCT(StageRewardConfig, (), (rewardType, amount, shardRare))

// One place in the lobby's stage picker: the stage's progress id, the key it shows and its clear
// rewards.
struct StageSlotConfig {
  std::string progressId;
  std::string stageId;
  std::vector<StageRewardConfig> rewards;
};
BOOST_DESCRIBE_STRUCT(StageSlotConfig, (), (progressId, stageId, rewards))

struct StageCatalog {
  std::map<std::string, std::shared_ptr<const StageDefinition>> stages;
  std::map<std::string, std::vector<StageDefinitionEntry>> stageLists;
  std::vector<StageSlotConfig> stageSlots;

  // The list of a scene's spawner by its name ("Game", "HardGame", "Tutorial"); empty for none.
  const std::vector<StageDefinitionEntry>& List(std::string_view name) const;

  static ReadResult<std::shared_ptr<const StageCatalog>> Load(const std::vector<std::string>& enemyIds,
                                                              std::string_view file = "data/stages.json");
};

}  // namespace keg
