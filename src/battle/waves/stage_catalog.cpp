/*
 * Reads the stage file into plain records, turns the names in them into pointers and hands out a
 * read-only catalog, or the text of the first fault. Load parses, then LinkStages works from the
 * bottom up: runtime and reward profiles go into wave stages, those into stages, and stages into
 * lists. The order matters because Share moves records into const objects that can't be linked
 * afterwards. Throughout, an empty string means no fault.
 */
#include "battle/waves/stage_catalog.h"

#include <algorithm>

#include "engine/core/asset_files.h"

namespace keg {
namespace {

template <class T>
using Named = std::map<std::string, T>;

// The records as read, before names are resolved. The field names are the JSON keys, so renaming
// one changes the file format; only stages and stageLists are marked as required.
struct StageFile {
  Named<FlowBalanceProfile> flowBalanceProfiles;
  Named<WaveRuntimeProfile> waveRuntimeProfiles;
  Named<WaveRewardProfile> waveRewardProfiles;
  Named<WaveStageProfile> waveStageProfiles;
  Named<WaveDifficultyProfile> waveDifficultyProfiles;
  Named<StageDefinition> stages;
  Named<std::vector<StageDefinitionEntry>> stageLists;
  std::vector<StageSlotConfig> stageSlots;
};
BOOST_DESCRIBE_STRUCT(StageFile, (),
                      (flowBalanceProfiles, waveRuntimeProfiles, waveRewardProfiles, waveStageProfiles,
                       waveDifficultyProfiles, stages, stageLists, stageSlots))
KEG_JSON_REQUIRED(StageFile, stages, stageLists)

template <class T>
using Shared = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

// Resolves a reference; an empty one stays absent, as the readers allow.
template <class T>
std::string Resolve(NamedRef<T>& ref, const Shared<T>& named, const std::string& where,
                    std::string_view what) {
  if (ref.name.empty()) return {};
  auto found = named.find(ref.name);
  if (found == named.end()) return where + ": no " + std::string(what) + " named \"" + ref.name + "\"";
  ref.target = found->second;
  return {};
}

// Empties the records it is given: the source map keeps its keys, but the values are moved out.
// Finish every change to a record before this call and read it through the result afterwards.
template <class T>
Shared<T> Share(Named<T>& records) {
  Shared<T> shared;
  for (auto& [name, record] : records) shared.emplace(name, std::make_shared<const T>(std::move(record)));
  return shared;
}

class Checker {
 public:
  Checker(std::string_view file, const std::vector<std::string>& enemyIds)
      : _file(file), _enemyIds(enemyIds) {}

  // For "stages.stage_01.waveStage" in data/stages.json this gives "data/stages.json:
  // $.stages.stage_01.waveStage", the start of each message.
  std::string At(std::string_view path) const { return _file + ": $." + std::string(path); }

  std::string Enemy(const std::string& id, const std::string& path) const {
    if (std::find(_enemyIds.begin(), _enemyIds.end(), id) != _enemyIds.end()) return {};
    return At(path) + ": no enemy with the id \"" + id + "\" in data/enemies.json";
  }

  // An empty boss or mid-boss id passes, whereas the enemy lists go through Entries, where an
  // empty id is a fault.
  std::string WaveStage(WaveStageProfile& profile, const std::string& path) const {
    if (!profile.bossPrefab.empty())
      if (auto error = Enemy(profile.bossPrefab, path + ".bossPrefab"); !error.empty()) return error;
    for (size_t i = 0; i < profile.midBossEntries.size(); ++i) {
      const MidBossEntry& entry = profile.midBossEntries[i];
      if (entry.prefab.empty()) continue;
      auto error = Enemy(entry.prefab, path + ".midBossEntries[" + std::to_string(i) + "].prefab");
      if (!error.empty()) return error;
    }
    for (size_t g = 0; g < profile.waveEnemies.size(); ++g) {
      auto error =
          Entries(profile.waveEnemies[g].enemies, path + ".waveEnemies[" + std::to_string(g) + "].enemies");
      if (!error.empty()) return error;
    }
    return Entries(profile.defaultRandomEnemies, path + ".defaultRandomEnemies");
  }

  // An empty name passes, so a stage may leave a picture out.
  std::string Sprite(const std::string& name, const std::string& path) const {
    if (name.empty() || SpriteExists(name)) return {};
    return At(path) + ": no picture named \"" + name + "\"";
  }

 private:
  std::string Entries(const std::vector<WaveEnemyEntry>& entries, const std::string& path) const {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].prefab.empty())
        return At(path + "[" + std::to_string(i) + "].prefab") + ": expected an enemy id";
      auto error = Enemy(entries[i].prefab, path + "[" + std::to_string(i) + "].prefab");
      if (!error.empty()) return error;
    }
    return {};
  }

  std::string _file;
  // Held by reference, so the caller's list must outlive the checker; Load uses its checker within
  // a single call.
  const std::vector<std::string>& _enemyIds;
};

// Links the file's named references and checks its sprites and slots; the first fault, or "".
std::string LinkStages(StageFile& file, const Checker& check, Shared<StageDefinition>& stages) {
  std::string error;
  // Keeps the latest result and tells whether it is a fault. In a chain of || the first fault ends
  // the evaluation, so a later success can't overwrite its message.
  auto fail = [&](std::string found) {
    error = std::move(found);
    return !error.empty();
  };

  auto runtime = Share(file.waveRuntimeProfiles);
  auto rewards = Share(file.waveRewardProfiles);
  for (auto& [name, profile] : file.waveStageProfiles) {
    std::string path = "waveStageProfiles." + name;
    if (fail(check.WaveStage(profile, path))) return error;
    if (fail(Resolve(profile.runtimeProfile, runtime, check.At(path + ".runtimeProfile"), "runtime profile")))
      return error;
    if (fail(Resolve(profile.rewardProfile, rewards, check.At(path + ".rewardProfile"), "reward profile")))
      return error;
  }
  // Shared only now, after the loop above has set the runtime and reward links; the copies behind
  // these pointers are const.
  auto waves = Share(file.waveStageProfiles);
  auto flows = Share(file.flowBalanceProfiles);
  auto difficulties = Share(file.waveDifficultyProfiles);

  for (auto& [name, stage] : file.stages) {
    std::string path = "stages." + name;
    if (fail(Resolve(stage.flowBalance, flows, check.At(path + ".flowBalance"), "flow balance profile")) ||
        fail(Resolve(stage.waveStage, waves, check.At(path + ".waveStage"), "wave stage profile")) ||
        fail(Resolve(stage.difficulty, difficulties, check.At(path + ".difficulty"), "difficulty profile")))
      return error;
    // Pointers avoid copying the names, and the second half of each pair completes the path for
    // the message.
    for (const auto& [sprite, field] : {std::pair{&stage.stageSprite, ".stageSprite"},
                                        {&stage.leftBackSprite, ".leftBackSprite"},
                                        {&stage.rightBackSprite, ".rightBackSprite"},
                                        {&stage.chapterBackgroundSprite, ".chapterBackgroundSprite"}}) {
      if (fail(check.Sprite(*sprite, path + field))) return error;
    }
  }

  // The output is filled before lists and slots are checked, so it can hold stages even when an
  // error is returned; Load then drops it.
  stages = Share(file.stages);
  for (auto& [listName, entries] : file.stageLists) {
    for (size_t i = 0; i < entries.size(); ++i) {
      std::string path = "stageLists." + listName + "[" + std::to_string(i) + "]";
      if (fail(Resolve(entries[i].definition, stages, check.At(path + ".definition"), "stage"))) return error;
    }
  }
  static const std::vector<StageDefinitionEntry> kNoList;
  auto gameList = file.stageLists.find("Game");
  // Slots are matched against the entry keys of the "Game" list alone, not against stage names or
  // other lists. Without that list the first slot is reported as a fault, while a file with no
  // slots passes.
  const auto& game = gameList == file.stageLists.end() ? kNoList : gameList->second;
  for (size_t i = 0; i < file.stageSlots.size(); ++i) {
    const StageSlotConfig& slot = file.stageSlots[i];
    bool listed =
        std::any_of(game.begin(), game.end(), [&](const auto& entry) { return entry.key == slot.stageId; });
    if (!listed)
      return check.At("stageSlots[" + std::to_string(i) + "].stageId") + ": no stage keyed \"" +
             slot.stageId + "\" in stageLists.Game";
  }
  return "";
}

}  // namespace

const std::vector<StageDefinitionEntry>& StageCatalog::List(std::string_view name) const {
  static const std::vector<StageDefinitionEntry> kNone;
  // The map's default ordering compares only std::string, hence the conversion. The static empty
  // list lets an unknown name return a reference that stays valid after the call.
  auto found = stageLists.find(std::string(name));
  return found == stageLists.end() ? kNone : found->second;
}

ReadResult<std::shared_ptr<const StageCatalog>> StageCatalog::Load(const std::vector<std::string>& enemyIds,
                                                                   std::string_view file) {
  ReadResult<std::shared_ptr<const StageCatalog>> result;
  auto read = LoadAssetRecord<StageFile>(file);
  if (!read) {
    result.error = read.error;
    return result;
  }
  StageFile& records = *read;
  Shared<StageDefinition> stages;
  // On a fault the result carries only the message and no catalog, so a caller never sees a partly
  // linked one.
  result.error = LinkStages(records, Checker(file, enemyIds), stages);
  if (!result.error.empty()) return result;

  auto catalog = std::make_shared<StageCatalog>();
  // Copies the pointers, so the catalog and the list entries refer to the same stage objects.
  for (auto& [name, stage] : stages) catalog->stages.emplace(name, stage);
  // Moved only after LinkStages has resolved each entry's definition in place.
  catalog->stageLists = std::move(records.stageLists);
  catalog->stageSlots = std::move(records.stageSlots);
  result.value = std::move(catalog);
  return result;
}

}  // namespace keg
