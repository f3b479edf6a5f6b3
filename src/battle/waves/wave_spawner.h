// WaveSpawner: turns the active stage's waves into enemies.
//
// The run controller asks it about a wave (start HP and points, the last wave, how many normal
// enemies, whether a boss or mid-boss comes and what the warning says, a preview of the next
// wave), then starts the wave. The spawner spreads the normal enemies over the wave's window,
// cycling over up to four lanes, drops each into its lane, sends the bosses and mid-bosses after
// their delays, and scales every enemy by the wave's difficulty. It tells the live controller once
// every planned enemy has landed (the engage gate), and reports the clear when everything has
// spawned, landed and the field has stayed empty through a short confirmation.
//
//   SpawnPlanPreview next = spawner.PrepareSpawnPlanForWave(wave + 1);   // in the shop
//   spawner.StartWave(wave);             // the previewed wave spawns exactly the previewed enemies
//   spawner.StopSpawning();              // whenever the controller ends or abandons a wave
//
// Enemy templates are named by enemy id; `enemyTemplates` finds them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/waves/stage_catalog.h"
#include "battle/waves/stage_definition.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class BossWarningBlinker;
class DeviceStorage;
class Enemy;
class Random;
class SceneObject;
class Template;

class WaveSpawner : public Component {
 public:
  using StageDefinitionEntry = keg::StageDefinitionEntry;
  struct StageSelectionEntry {
    std::string key;  // trimmed
    std::shared_ptr<const StageDefinition> definition;
  };
  struct SpawnPlanPreview {
    int wave = 0;
    int normalCount = 0;
    int bossCount = 0;
    int midBossCount = 0;
    std::vector<std::string> lines;  // "{name} x {count}", most numerous first
  };

  static constexpr const char* SELECTED_STAGE_KEY = "SELECTED_STAGE_KEY";
  static constexpr int kMaxLanes = 4;

  // Scene wiring and settings.
  Ref<SceneObject> spawnedEnemyParent;  // none: the scene root
  std::shared_ptr<const StageDefinition> stageDefinition;
  std::vector<StageDefinitionEntry> stageDefinitions;
  bool autoResolveStageDefinitionOnAwake = true;
  std::string manualStageKey;
  std::shared_ptr<const WaveStageProfile> overrideWaveStage;
  std::shared_ptr<const WaveDifficultyProfile> overrideDifficulty;
  std::vector<Ref<SceneObject>> bossSpawnPoints;
  std::vector<Ref<SceneObject>> firstWaveSpawnPoints;
  std::vector<Ref<SceneObject>> spawnPoints{4};  // only the first four count
  Ref<SceneObject> dropPoint;                    // its height is every lane's landing height
  float dropArriveDistance = 0.15f;
  float dropMoveSpeedMult = 1;
  bool disableDropSeparationOnFirstWave = true;
  Ref<SceneObject> bossDropPoint;
  Ref<BossWarningBlinker> bossBlinker;
  int maxSpawnPerFrame = 30;
  // Where enemy templates come from, by id; and the device storage the lobby's choice is in.
  std::function<const Template*(std::string_view enemyId)> enemyTemplates;
  DeviceStorage* storage = nullptr;
  Random* random = nullptr;  // none: the game's generator

  // Stage selection.
  void SetStageDefinition(std::shared_ptr<const StageDefinition> definition);
  void SetStageDefinitionByKey(std::string_view key);
  std::vector<StageSelectionEntry> GetStageSelectionEntries() const;
  const std::shared_ptr<const StageDefinition>& CurrentStageDefinition() const { return stageDefinition; }
  // The key the spawner resolves when it wakes: the manual key, else the lobby's, else the scene's.
  std::string ResolvedStageKey() const;
  void ResolveStageDefinition();

  // The active profiles, read each time.
  const WaveStageProfile* Stage() const;
  const WaveStageProfile* GetCurrentWaveStageProfile() const { return Stage(); }
  const WaveDifficultyProfile* Difficulty() const;
  const WaveRuntimeProfile* RuntimeProfile() const;
  const WaveRewardProfile* RewardProfile() const;
  const Template* bossPrefab() const;
  int bossWave() const;
  std::string bossWarningMessage() const;

  int GetStartHPOrFallback(int fallback) const;
  int GetStartPointsOrFallback(int fallback) const;
  int GetMaxWaveOrFallback(int fallback) const;

  // Wave questions; a wave below 1 reads as 1.
  int GetSpawnCount(int wave) const;
  float GetSpawnDuration(int wave) const;
  int GetSpawnPhaseLength() const;
  static int GetPhaseWaveByLength(int wave, int length);
  float GetHpMult(int wave) const;
  float GetSpeedMult(int wave) const;
  float GetDamageMult(int wave) const;
  bool IsBossWave(int wave) const;
  const MidBossEntry* GetMidBossEntry(int wave) const;
  bool HasMidBossWave(int wave) const { return GetMidBossEntry(wave) != nullptr; }
  bool HasSpecialWave(int wave) const;
  std::string GetSpecialWaveWarningMessage(int wave) const;
  int GetLaneCount() const { return GetLaneCount(spawnPoints); }
  static int GetLaneCount(const std::vector<Ref<SceneObject>>& points);
  const std::vector<Ref<SceneObject>>& GetActiveSpawnPoints() const;
  const Template* PickEnemyPrefabForWave(int wave);

  // Preview and wave control.
  SpawnPlanPreview PrepareSpawnPlanForWave(int wave);
  void StartWave(int wave);
  // Ends the spawn routine and the boss delays, and puts the warning out.
  void StopSpawning();
  bool IsSpawnFinished() const { return _spawnFinished; }
  int GetAliveEnemyCount() const { return alive; }
  int GetTotalEnemyCountThisWave() const { return _plannedTotalThisWave; }
  void SendBossWaveEvent(int /*wave*/) {}
  void OnEnemyDeath();
  void OnEnemyDropArrived();

  // Run-time state.
  int alive = 0;
  int toSpawn = 0;
  int spawned = 0;
  int wave = 1;
  int plannedTotalThisWave() const { return _plannedTotalThisWave; }
  int dropArrivedCount() const { return _dropArrivedCount; }
  bool dropAllArrived() const { return _dropAllArrived; }
  const std::vector<const Template*>& currentPlan() const { return _plan; }
  SceneObject* laneTargetsRoot() const { return _laneRoot.get(); }

 protected:
  void Awake() override;

 private:
  struct WaveFactors {
    float hp = 1, speed = 1, damage = 1;
  };
  WaveFactors Factors(int wave) const;
  Random& Rng() const;
  const Template* TemplateFor(const std::string& enemyId) const;
  std::vector<const Template*> DrawPlan(int count, int waveNumber);
  void Shuffle(std::vector<const Template*>& plan);
  void BuildPlan(int count);
  void PlaceLaneTargets();
  SceneObject* LandingTarget(int lane) const;
  Vec3 NextLanePosition(int& lane);
  void SpawnOneNormal();
  void SpawnSpecialBatch(const Template* prefab, int count, bool bossKillReward);
  // Scales, wires and drops a fresh enemy; false when the template carried no Enemy.
  bool Arm(SceneObject& spawnedObject, SceneObject* landing, bool dropInAllowed, bool bossKillReward,
           const char* missingEnemyError);
  void SetBlink(bool on);
  Routine CoSpawnWave();
  Routine CoBossDelay(float delay, const Template* prefab, int count);
  Routine CoMidBossDelay(MidBossEntry entry);

  std::vector<const Template*> _plan;
  size_t _planIndex = 0;
  int _plannedTotalThisWave = 0;
  int _dropArrivedCount = 0;
  bool _dropAllArrived = false;
  int _spawnPointCursor = 0;
  int _cachedPlanWave = -1;
  std::vector<const Template*> _cachedPlan;
  int _cachedBossExtra = 0;
  int _cachedMidBossExtra = 0;
  bool _spawnFinished = false;
  Ref<SceneObject> _laneRoot;
  std::vector<Ref<SceneObject>> _laneTargets;
  RoutineHandle _spawnRoutine;
  RoutineHandle _bossRoutine;
  RoutineHandle _midBossRoutine;
};

}  // namespace keg
