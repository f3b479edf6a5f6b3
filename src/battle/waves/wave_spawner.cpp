/*
 * Runs one wave at a time, from picking the stage to telling the run controller that the wave is
 * cleared. PrepareSpawnPlanForWave may draw and cache a plan for the preview; StartWave takes it
 * over or draws its own, then starts one routine for normal enemies and delayed ones for bosses
 * and mid-bosses. Each unit made passes through Arm, which scales it and ties its landing and
 * death to the counters. Two gates follow: all planned units must have landed, then none may be
 * alive for a short while. The stage must be resolved or set before a wave starts.
 */
#include "battle/waves/wave_spawner.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "battle/enemies/enemy.h"
#include "battle/enemies/enemy_drop_in.h"
#include "battle/run_controllers.h"
#include "battle/waves/boss_warning_blinker.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "platform/device_storage.h"

namespace keg {
namespace {

constexpr int kNoLimit = INT_MAX;
constexpr float kFallbackWindow = 5;
constexpr int kDefaultConfirmLoops = 3;
constexpr float kDefaultClearDelay = 0.35f;
constexpr int kDefaultPhaseLength = 10;
constexpr int kBossHeroLevelUpWave = 200;
constexpr const char* kLaneRootName = "LaneDropTargets_Runtime";

int AtLeastOne(int wave) {
  return std::max(1, wave);
}

std::string NameOf(const StageDefinition* definition) {
  return definition ? definition->stageId : "null";
}

// The rule of the three wave factors, each with its own fields.
float Factor(const WaveDifficultyProfile* d, int wave, float perWave, float WaveStepMult::*step,
             float global) {
  if (!d) return 1;
  // Growth per wave and step rows add up before the global factor multiplies, and each step row
  // stays in force from its wave on. With 0.1 per wave, a 0.2 step at wave 3 and a 0.5 step at
  // wave 10, wave 5 gives 1 + 0.4 + 0.2 = 1.6; a global factor of 1.5 makes it 2.4.
  float automatic = d->useAutoPerWaveMultipliers ? perWave * float(std::max(0, wave - 1)) : 0;
  float steps = 0;
  if (d->useStepMultipliers)
    for (const WaveStepMult& s : d->stepMults)
      if (s.wave > 0 && s.wave <= AtLeastOne(wave)) steps += s.*step;
  // The two floors keep the result above 0 even when negative percents or a global factor of 0 are
  // authored.
  return std::max(0.1f, 1 + automatic + steps) * std::max(0.01f, global);
}

// Matches a trimmed key ordinally, ignoring case; the first entry with a definition wins.
const StageDefinitionEntry* FindEntry(const std::vector<StageDefinitionEntry>& entries,
                                      std::string_view key) {
  for (const StageDefinitionEntry& entry : entries) {
    if (!entry.definition || Trim(entry.key).empty()) continue;
    if (EqualsIgnoreCase(Trim(entry.key), key)) return &entry;
  }
  return nullptr;
}

}  // namespace

void WaveSpawner::Awake() {
  if (autoResolveStageDefinitionOnAwake) ResolveStageDefinition();
}

Random& WaveSpawner::Rng() const {
  return random ? *random : GameRandom();
}

const Template* WaveSpawner::TemplateFor(const std::string& enemyId) const {
  if (enemyId.empty() || !enemyTemplates) return nullptr;
  return enemyTemplates(enemyId);
}

std::string WaveSpawner::ResolvedStageKey() const {
  std::string_view manual = Trim(manualStageKey);
  // The manual key wins, then the stored selection, then the active scene's name. A key of blanks
  // counts as none and passes the turn on.
  if (!manual.empty()) return std::string(manual);
  if (storage) {
    std::string stored(Trim(storage->GetString(SELECTED_STAGE_KEY, "")));
    if (!stored.empty()) return stored;
  }
  World* world = World::CurrentOrNull();
  return world ? std::string(Trim(world->activeScene().name())) : std::string();
}

void WaveSpawner::ResolveStageDefinition() {
  std::string key = ResolvedStageKey();
  if (key.empty()) {
    LogWarning("[WaveSpawner] ResolveStageDefinition: resolvedKey is empty.");
    return;
  }
  if (const StageDefinitionEntry* entry = FindEntry(stageDefinitions, key)) {
    stageDefinition = entry->definition.target;
    LogInfo("[WaveSpawner] StageDefinition resolved by key='" + key + "' => " +
            NameOf(stageDefinition.get()));
    return;
  }
  // A key without a match keeps the definition already in place, so a preset one serves as the
  // default.
  LogWarning("[WaveSpawner] No StageDefinition matched key='" + key +
             "'. Using existing stageDefinition=" + NameOf(stageDefinition.get()));
}

void WaveSpawner::SetStageDefinition(std::shared_ptr<const StageDefinition> definition) {
  if (!definition) {
    LogWarning("[WaveSpawner] SetStageDefinition called with null.");
    return;
  }
  stageDefinition = std::move(definition);
  LogInfo("[WaveSpawner] StageDefinition manually set => " + NameOf(stageDefinition.get()));
}

void WaveSpawner::SetStageDefinitionByKey(std::string_view key) {
  std::string trimmed(Trim(key));
  if (trimmed.empty()) {
    LogInfo("[WaveSpawner] SetStageDefinitionByKey: key is empty.");
    return;
  }
  if (const StageDefinitionEntry* entry = FindEntry(stageDefinitions, trimmed)) {
    stageDefinition = entry->definition.target;
    LogInfo("[WaveSpawner] StageDefinition set by key='" + trimmed + "' => " + NameOf(stageDefinition.get()));
    return;
  }
  LogWarning("[WaveSpawner] SetStageDefinitionByKey: no match for key='" + trimmed + "'");
}

std::vector<WaveSpawner::StageSelectionEntry> WaveSpawner::GetStageSelectionEntries() const {
  std::vector<StageSelectionEntry> entries;
  for (const StageDefinitionEntry& entry : stageDefinitions) {
    std::string_view key = Trim(entry.key);
    // The same filter as in FindEntry, so each key listed here can also be selected. Of keys that
    // differ only in case, selecting one finds the first entry.
    if (!entry.definition || key.empty()) continue;
    entries.push_back({std::string(key), entry.definition.target});
  }
  return entries;
}

const WaveStageProfile* WaveSpawner::Stage() const {
  // An override replaces the whole profile and not single fields, and it works without any stage
  // definition. Stage and difficulty are overridden independently of each other.
  if (overrideWaveStage) return overrideWaveStage.get();
  return stageDefinition ? stageDefinition->waveStage.get() : nullptr;
}

const WaveDifficultyProfile* WaveSpawner::Difficulty() const {
  if (overrideDifficulty) return overrideDifficulty.get();
  return stageDefinition ? stageDefinition->difficulty.get() : nullptr;
}

const WaveRuntimeProfile* WaveSpawner::RuntimeProfile() const {
  const WaveStageProfile* stage = Stage();
  return stage ? stage->runtimeProfile.get() : nullptr;
}

const WaveRewardProfile* WaveSpawner::RewardProfile() const {
  const WaveStageProfile* stage = Stage();
  return stage ? stage->rewardProfile.get() : nullptr;
}

const Template* WaveSpawner::bossPrefab() const {
  const WaveStageProfile* stage = Stage();
  return stage ? TemplateFor(stage->bossPrefab) : nullptr;
}

int WaveSpawner::bossWave() const {
  const WaveStageProfile* stage = Stage();
  return stage ? stage->bossWave : 0;
}

std::string WaveSpawner::bossWarningMessage() const {
  const WaveStageProfile* stage = Stage();
  return stage ? stage->bossWarningMessage : "BOSS INCOMING!";
}

int WaveSpawner::GetStartHPOrFallback(int fallback) const {
  const WaveStageProfile* stage = Stage();
  // Start HP of 0 or less counts as unset and gives way to the fallback, itself raised to at least
  // 1. Start points differ: 0 is a valid choice there, and only a missing stage brings in the
  // fallback.
  if (stage && stage->startHP > 0) return stage->startHP;
  return std::max(1, fallback);
}

int WaveSpawner::GetStartPointsOrFallback(int fallback) const {
  const WaveStageProfile* stage = Stage();
  return stage ? std::max(0, stage->startPoints) : fallback;
}

int WaveSpawner::GetMaxWaveOrFallback(int fallback) const {
  const WaveStageProfile* stage = Stage();
  return stage && stage->maxWave > 0 ? stage->maxWave : fallback;
}

int WaveSpawner::GetSpawnPhaseLength() const {
  const WaveDifficultyProfile* d = Difficulty();
  return d ? std::max(1, d->spawnPhaseLength) : kDefaultPhaseLength;
}

int WaveSpawner::GetPhaseWaveByLength(int wave, int length) {
  // Waves count from 1 within a phase as well: with length 10, wave 10 is phase wave 10 and wave
  // 11 is phase wave 1.
  return (AtLeastOne(wave) - 1) % std::max(1, length) + 1;
}

int WaveSpawner::GetSpawnCount(int waveNumber) const {
  const WaveRuntimeProfile* runtime = RuntimeProfile();
  if (!runtime) return 1;
  int w = AtLeastOne(waveNumber);
  int length = GetSpawnPhaseLength();
  const WaveDifficultyProfile* d = Difficulty();
  bool reset = d && d->resetSpawnEachPhase;
  // With resets on, the step per wave starts over in each phase, while every finished phase adds
  // its own bonus. For base 3, step 1, length 10 and a bonus of 2, wave 12 is phase wave 2 after
  // one finished phase: 3 + 2 + 1 = 6. With resets off the bonus never applies, and the same wave
  // gives 3 + 11 = 14.
  int phaseWave = reset ? GetPhaseWaveByLength(w, length) : w;
  int finishedPhases = reset ? (w - 1) / length : 0;
  int perReset = d ? std::max(0, d->addSpawnPerReset) : 0;
  int count =
      runtime->baseSpawnCount + perReset * finishedPhases + runtime->addSpawnPerWave * (phaseWave - 1);
  // The result is at least 1 whatever the profile says, so a started wave has at least one normal
  // slot.
  return std::clamp(count, 1, std::max(1, runtime->maxSpawnCount));
}

float WaveSpawner::GetSpawnDuration(int waveNumber) const {
  const WaveStageProfile* stage = Stage();
  float fallback = stage ? stage->fallbackSpawnDuration : kFallbackWindow;
  float window = fallback;
  if (const WaveRuntimeProfile* runtime = RuntimeProfile()) {
    float d = runtime->baseSpawnDuration + runtime->addDurationPerWave * float(std::max(0, waveNumber - 1));
    if (d > 0) window = d;
  }
  // CoSpawnWave divides by this window, so it must stay above 0 even if both the profile and the
  // fallback give nothing usable.
  return std::max(0.01f, window);
}

float WaveSpawner::GetHpMult(int waveNumber) const {
  const WaveDifficultyProfile* d = Difficulty();
  return Factor(d, waveNumber, d ? d->hpPctPerWave : 0, &WaveStepMult::hpPct,
                d ? d->globalEnemyHpMultiplier : 1);
}

float WaveSpawner::GetSpeedMult(int waveNumber) const {
  const WaveDifficultyProfile* d = Difficulty();
  return Factor(d, waveNumber, d ? d->speedPctPerWave : 0, &WaveStepMult::speedPct,
                d ? d->globalEnemySpeedMultiplier : 1);
}

float WaveSpawner::GetDamageMult(int waveNumber) const {
  const WaveDifficultyProfile* d = Difficulty();
  return Factor(d, waveNumber, d ? d->damagePctPerWave : 0, &WaveStepMult::damagePct,
                d ? d->globalEnemyDamageMultiplier : 1);
}

WaveSpawner::WaveFactors WaveSpawner::Factors(int waveNumber) const {
  return {GetHpMult(waveNumber), GetSpeedMult(waveNumber), GetDamageMult(waveNumber)};
}

bool WaveSpawner::IsBossWave(int waveNumber) const {
  const WaveStageProfile* stage = Stage();
  // The boss template must really resolve here, whereas the profile's own IsBossWave is content
  // with a non-empty id. A boss id without a template therefore makes no boss wave for the
  // spawner.
  return stage && bossPrefab() && stage->bossWave > 0 && waveNumber % stage->bossWave == 0;
}

const MidBossEntry* WaveSpawner::GetMidBossEntry(int waveNumber) const {
  const WaveStageProfile* stage = Stage();
  return stage ? stage->GetMidBossEntryForWave(waveNumber) : nullptr;
}

bool WaveSpawner::HasSpecialWave(int waveNumber) const {
  // Raised to 1 first, because 0 is divisible by any boss interval and would pass for a boss wave.
  int w = AtLeastOne(waveNumber);
  return IsBossWave(w) || HasMidBossWave(w);
}

std::string WaveSpawner::GetSpecialWaveWarningMessage(int waveNumber) const {
  int w = AtLeastOne(waveNumber);
  if (IsBossWave(w)) {
    std::string message = bossWarningMessage();
    return message.empty() ? "BOSS INCOMING!" : message;
  }
  if (const MidBossEntry* entry = GetMidBossEntry(w))
    return entry->warningMessage.empty() ? "MID BOSS INCOMING!" : entry->warningMessage;
  return "BOSS APPROACHING!";
}

int WaveSpawner::GetLaneCount(const std::vector<Ref<SceneObject>>& points) {
  return std::min(kMaxLanes, static_cast<int>(points.size()));
}

const std::vector<Ref<SceneObject>>& WaveSpawner::GetActiveSpawnPoints() const {
  // The choice depends on the member `wave`, so StartWave has to set that before it places lanes
  // or spawns.
  if (wave == 1 && !firstWaveSpawnPoints.empty()) return firstWaveSpawnPoints;
  return spawnPoints;
}

const Template* WaveSpawner::PickEnemyPrefabForWave(int waveNumber) {
  const WaveStageProfile* stage = Stage();
  const std::vector<WaveEnemyEntry>* entries =
      stage ? stage->GetEnemiesForWave(AtLeastOne(waveNumber)) : nullptr;
  if (!entries || entries->empty()) return nullptr;
  int total = 0;
  // Only entries whose template resolves add to the total, and the loop below skips the same ones;
  // the two must agree or the draw would miss its range. With weights 3, 0 and 1 the total is 4:
  // draws 0 to 2 take the first entry, while draw 3 becomes 0 after subtracting 3, passes over the
  // zero weight and takes the third.
  for (const WaveEnemyEntry& entry : *entries)
    if (TemplateFor(entry.prefab)) total += std::max(0, entry.weight);
  if (total <= 0) {
    LogWarning(Format("[WaveSpawner] No valid weighted enemies for wave {0}.", waveNumber));
    return nullptr;
  }
  int x = Rng().Below(total);
  const Template* first = nullptr;
  for (const WaveEnemyEntry& entry : *entries) {
    const Template* prefab = TemplateFor(entry.prefab);
    if (!prefab) continue;
    if (!first) first = prefab;
    if (entry.weight <= 0) continue;
    if (entry.weight > x) return prefab;
    x -= entry.weight;
  }
  return first;
}

std::vector<const Template*> WaveSpawner::DrawPlan(int count, int waveNumber) {
  std::vector<const Template*> plan;
  // A failed pick is left out, so the plan can be shorter than `count`; SpawnOneNormal draws
  // afresh once the plan runs out.
  for (int i = 0; i < count; ++i)
    if (const Template* pick = PickEnemyPrefabForWave(waveNumber)) plan.push_back(pick);
  return plan;
}

void WaveSpawner::Shuffle(std::vector<const Template*>& plan) {
  const WaveStageProfile* stage = Stage();
  if (!stage || !stage->shuffleSpawnPlan) return;
  // Fisher-Yates from the back: each step swaps a random element of the first i into place i - 1,
  // which later steps no longer touch.
  for (int i = static_cast<int>(plan.size()); i >= 2; --i) std::swap(plan[Rng().Below(i)], plan[i - 1]);
}

void WaveSpawner::BuildPlan(int count) {
  _plan = DrawPlan(count, wave);
  _planIndex = 0;
  if (_plan.empty()) {
    LogWarning(Format(
        "[WaveSpawner] Spawn plan is empty at wave {0}. Falling back to first valid wave entry.", wave));
    const WaveStageProfile* stage = Stage();
    // The fallback ignores weights and adds a single entry, the first whose template resolves.
    if (const auto* entries = stage ? stage->GetEnemiesForWave(wave) : nullptr)
      for (const WaveEnemyEntry& entry : *entries)
        if (const Template* prefab = TemplateFor(entry.prefab)) {
          _plan.push_back(prefab);
          break;
        }
  }
  Shuffle(_plan);
}

WaveSpawner::SpawnPlanPreview WaveSpawner::PrepareSpawnPlanForWave(int waveNumber) {
  SpawnPlanPreview preview;
  int w = AtLeastOne(waveNumber);
  preview.wave = w;
  // Past the last wave the preview carries just the wave number, and a plan cached earlier stays
  // as it was.
  if (w > GetMaxWaveOrFallback(kNoLimit)) return preview;

  std::vector<const Template*> plan = DrawPlan(GetSpawnCount(w), w);
  Shuffle(plan);

  const WaveStageProfile* stage = Stage();
  int bosses = IsBossWave(w) && stage ? std::max(0, stage->bossCount) : 0;
  const MidBossEntry* midBoss = GetMidBossEntry(w);
  int midBosses = midBoss ? std::max(0, midBoss->count) : 0;
  // StartWave uses this cache only for the same wave number. Preparing a wave again draws anew and
  // replaces it, so the latest preview is the one that gets played.
  _cachedPlanWave = w;
  _cachedPlan = plan;
  _cachedBossExtra = bosses;
  _cachedMidBossExtra = midBosses;

  std::vector<std::pair<std::string, int>> rows;
  // Rows merge by the prototype's name, so a boss that shares its name with a normal enemy raises
  // that row's count and gets no line of its own.
  auto add = [&rows](const std::string& name, int count) {
    for (auto& row : rows)
      if (row.first == name) {
        row.second += count;
        return;
      }
    rows.emplace_back(name, count);
  };
  for (const Template* prefab : plan) add(prefab->prototype().name(), 1);
  if (bosses > 0)
    if (const Template* boss = bossPrefab()) add(boss->prototype().name(), bosses);
  if (midBosses > 0)
    if (const Template* mid = TemplateFor(midBoss->prefab)) add(mid->prototype().name(), midBosses);
  // Largest count first. The stable sort leaves ties in the order they were added: normal enemies
  // as planned, then the boss, then the mid-boss.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, count] : rows) preview.lines.push_back(Format("{0} x {1}", name, count));
  preview.normalCount = static_cast<int>(plan.size());
  preview.bossCount = bosses;
  preview.midBossCount = midBosses;
  return preview;
}

void WaveSpawner::StartWave(int waveNumber) {
  _spawnFinished = false;
  const WaveStageProfile* stage = Stage();
  // Both checks come before the wave number, the counters and the running routines are touched, so
  // a refused start leaves those as they were.
  if (!stage) {
    LogError("[WaveSpawner] Stage profile is missing.");
    return;
  }
  const auto* entries = stage->GetEnemiesForWave(AtLeastOne(waveNumber));
  if (!entries || entries->empty()) {
    LogError(Format("[WaveSpawner] No wave enemy entries found for wave {0}.", waveNumber));
    return;
  }

  // Set before anything else below, since spawn points, plan building and enemy scaling all read
  // this member.
  wave = AtLeastOne(waveNumber);
  // A wave abandoned within a boss delay must not send its boss into the next one.
  if (_spawnRoutine) StopRoutine(_spawnRoutine);
  if (_bossRoutine) StopRoutine(_bossRoutine);
  if (_midBossRoutine) StopRoutine(_midBossRoutine);
  // The counters are reset only after the old routines have been stopped, as those routines read
  // them and spawn against them.
  alive = 0;
  spawned = 0;
  _spawnPointCursor = 0;
  _dropArrivedCount = 0;
  _dropAllArrived = false;
  toSpawn = GetSpawnCount(wave);

  PlaceLaneTargets();
  const MidBossEntry* midBoss = GetMidBossEntry(wave);
  bool bossWaveNow = IsBossWave(wave);
  if (bossWaveNow || midBoss) SetBlink(true);

  bool cached = _cachedPlanWave == wave;
  if (stage->usePrecomputedSpawnPlan) {
    if (cached && !_cachedPlan.empty()) {
      // The previewed plan, copied: a later preview must not change the wave under way.
      _plan = _cachedPlan;
      _planIndex = 0;
    } else {
      BuildPlan(toSpawn);
    }
  } else {
    // Without a precomputed plan the list stays empty, and SpawnOneNormal draws each enemy at the
    // moment it appears.
    _plan.clear();
    _planIndex = 0;
  }

  int bosses = bossWaveNow ? std::max(0, stage->bossCount) : 0;
  int midBosses = midBoss ? std::max(0, midBoss->count) : 0;
  if (cached) {
    bosses = std::max(bosses, _cachedBossExtra);
    midBosses = std::max(midBosses, _cachedMidBossExtra);
  }
  // The number of arrivals the wave waits for. Every planned unit must report exactly one, even if
  // it could not be made. For 12 normal enemies, 1 boss and 2 mid-bosses it is 15. It has to be
  // set before the routines start, because their spawns are counted against it.
  _plannedTotalThisWave = toSpawn + bosses + midBosses;

  _spawnRoutine = StartRoutine(CoSpawnWave());
  if (bosses > 0) _bossRoutine = StartRoutine(CoBossDelay(stage->bossSpawnDelay, bossPrefab(), bosses));
  if (midBoss && midBosses > 0) _midBossRoutine = StartRoutine(CoMidBossDelay(*midBoss));
}

void WaveSpawner::StopSpawning() {
  // Stopping the spawn routine also ends the clear check inside it, so an interrupted wave is not
  // reported as cleared. Enemies already on the field are not removed here.
  if (_spawnRoutine) StopRoutine(_spawnRoutine);
  _spawnRoutine.Reset();
  // Only the spawn routine's own clear would put the warning out, and the controller usually
  // stops that routine first.
  if (_bossRoutine) StopRoutine(_bossRoutine);
  if (_midBossRoutine) StopRoutine(_midBossRoutine);
  _bossRoutine.Reset();
  _midBossRoutine.Reset();
  SetBlink(false);
}

void WaveSpawner::SetBlink(bool on) {
  if (bossBlinker) bossBlinker->SetActiveBlink(on);
}

void WaveSpawner::OnEnemyDeath() {
  alive = std::max(0, alive - 1);
}

void WaveSpawner::OnEnemyDropArrived() {
  // The count stops at the planned total and the flag lets the rest through once, so the
  // controller hears of readiness at most once per wave. The flag is set even without that
  // controller, since CoSpawnWave waits for it.
  if (_dropArrivedCount < _plannedTotalThisWave) ++_dropArrivedCount;
  if (_dropAllArrived || _dropArrivedCount < _plannedTotalThisWave) return;
  _dropAllArrived = true;
  if (RunController* live = RunControllers::SlotMachine()) live->NotifyEnemiesReady();
}

void WaveSpawner::PlaceLaneTargets() {
  const auto& points = GetActiveSpawnPoints();
  int lanes = GetLaneCount(points);
  // Targets are rebuilt only when the root is gone or the lane count has changed; otherwise the
  // existing ones are moved. Each takes its x from the spawn point and its y from the drop point.
  if (!_laneRoot || static_cast<int>(_laneTargets.size()) != lanes) {
    if (_laneRoot) Destroy(*_laneRoot);
    _laneTargets.clear();
    SceneObject* root = SceneObject::Create(kLaneRootName);
    _laneRoot = root;
    for (int i = 0; i < lanes; ++i)
      _laneTargets.emplace_back(SceneObject::Create(Format("LaneDrop_{0}", i), root));
  }
  float y = dropPoint ? dropPoint->position().y : 0;
  for (int i = 0; i < lanes; ++i) {
    if (!points[i] || !_laneTargets[i]) continue;
    _laneTargets[i]->SetPosition(Vec3(points[i]->position().x, y, 0));
  }
}

SceneObject* WaveSpawner::LandingTarget(int lane) const {
  // With no drop point there is no landing target, and Arm then counts the unit as landed at once.
  if (!dropPoint) return nullptr;
  if (!_laneTargets.empty()) {
    // The lane may come from a boss point's index in spawnPoints, which can exceed the number of
    // lanes. With 4 targets, lane 6 lands on target 3.
    int index = std::clamp(lane, 0, static_cast<int>(_laneTargets.size()) - 1);
    if (_laneTargets[index]) return _laneTargets[index].get();
  }
  return dropPoint.get();
}

Vec3 WaveSpawner::NextLanePosition(int& lane) {
  const auto& points = GetActiveSpawnPoints();
  int lanes = GetLaneCount(points);
  if (lanes == 0) {
    lane = 0;
    return object().position();
  }
  // Spawns take the lanes in turn: 0, 1, 2, 0 for three lanes. Special enemies without boss points
  // move the same cursor, and an empty point still uses up its turn, with the spawner's own
  // position in its place.
  lane = _spawnPointCursor % lanes;
  ++_spawnPointCursor;
  return points[lane] ? points[lane]->position() : object().position();
}

bool WaveSpawner::Arm(SceneObject& made, SceneObject* landing, bool dropInAllowed, bool bossKillReward,
                      const char* missingEnemyError) {
  Enemy* enemy = made.GetComponent<Enemy>();
  if (!enemy) {
    LogError(missingEnemyError);
    Destroy(made);
    // It never lands; counted as landed, or the engage gate would wait for it for good.
    OnEnemyDropArrived();
    return false;
  }
  WaveFactors f = Factors(wave);
  const WaveDifficultyProfile* d = Difficulty();
  EnemyTypeMult m = d ? d->GetTypeMult(enemy->enemyType) : EnemyTypeMult{};
  // Wave factor and type factor multiply: a Tank with the default 1.6 in a wave with HP factor 1.6
  // gets 2.56.
  enemy->ApplyWaveScale(f.hp * m.hpMult, f.speed * m.speedMult, f.damage * m.damageMult);
  if (bossKillReward) enemy->countsAsBossKillReward = true;
  Ref<WaveSpawner> self(this);
  // Under the card shop's run nothing holds the units back while enemies drop in, so one may die
  // before it lands: it counts as landed then, or the wave would wait for it for good.
  auto landed = std::make_shared<bool>(false);
  // Both the drop-in and the death callback hold a copy of this function. The shared flag makes
  // whichever comes first count and the other do nothing; a plain bool would be copied and count
  // twice. The enemy keeps these callbacks, hence the check that the spawner still exists.
  const auto land = [self, landed] {
    if (*landed) return;
    *landed = true;
    if (self) self->OnEnemyDropArrived();
  };
  enemy->onDeath = [self, land] {
    if (self) self->OnEnemyDeath();
    land();
  };
  // Counted before the drop begins, so that a death during the drop has something to take away.
  ++alive;

  EnemyDropIn* drop = enemy->dropIn ? enemy->dropIn.get() : made.GetComponent<EnemyDropIn>();
  // Without permission, a target or a drop-in component the unit stays where it was made and
  // counts as landed right away.
  if (!dropInAllowed || !landing || !drop) {
    land();
    return true;
  }
  drop->arriveDistance = dropArriveDistance;
  if (wave == 1 && disableDropSeparationOnFirstWave) drop->useSeparation = false;
  float dropSpeed = std::max(0.01f, enemy->speed) * std::max(0.01f, dropMoveSpeedMult);
  drop->BeginDropIn(landing, dropSpeed, land);
  return true;
}

void WaveSpawner::SpawnOneNormal() {
  const Template* prefab = nullptr;
  if (_planIndex < _plan.size()) {
    prefab = _plan[_planIndex++];
  } else {
    prefab = PickEnemyPrefabForWave(wave);
  }
  if (!prefab) {
    LogError(Format("[WaveSpawner] No enemy prefab to spawn at wave {0}.", wave));
    // Nothing was made, so `alive` stays as it is, but the slot still has to report its arrival or
    // the wave would never pass the landing gate.
    OnEnemyDropArrived();
    return;
  }
  int lane = 0;
  Vec3 position = NextLanePosition(lane);
  SceneObject* made = prefab->Instantiate(spawnedEnemyParent.get(), position);
  Arm(*made, LandingTarget(lane), true, false, "Spawned prefab has no Enemy component.");
}

void WaveSpawner::SpawnSpecialBatch(const Template* prefab, int count, bool bossKillReward) {
  if (count <= 0) return;
  if (!prefab) {
    LogError(Format("[WaveSpawner] No enemy prefab to spawn at wave {0}.", wave));
    for (int i = 0; i < count; ++i) OnEnemyDropArrived();
    return;
  }
  // Lane targets are placed again because the spawn or drop points may have moved during the boss
  // delay.
  PlaceLaneTargets();
  const std::vector<Ref<SceneObject>>& bossPoints = bossSpawnPoints;
  for (int i = 0; i < count; ++i) {
    int lane = 0;
    Vec3 position;
    if (!bossPoints.empty()) {
      const Ref<SceneObject>& point = bossPoints[Rng().Below(static_cast<int>(bossPoints.size()))];
      position = point ? point->position() : object().position();
      // The lane is the boss point's index among the regular spawn points; a point that is not one
      // of them uses lane 0.
      auto found = std::find(spawnPoints.begin(), spawnPoints.end(), point.get());
      lane = found == spawnPoints.end() || !point ? 0 : static_cast<int>(found - spawnPoints.begin());
    } else {
      position = NextLanePosition(lane);
    }
    SceneObject* made = prefab->Instantiate(spawnedEnemyParent.get(), position);
    // Sets the flag both ways, so a mid-boss does not count for the boss reward even if its
    // template says so. Arm alone only ever turns it on.
    if (Enemy* enemy = made->GetComponent<Enemy>()) enemy->countsAsBossKillReward = bossKillReward;
    // A boss drop point replaces the lane target, yet the drop-in itself still depends on the
    // regular drop point being there.
    SceneObject* landing = bossDropPoint ? bossDropPoint.get() : LandingTarget(lane);
    Arm(*made, landing, dropPoint.alive(), bossKillReward, "Special enemy prefab has no Enemy component.");
  }
}

Routine WaveSpawner::CoSpawnWave() {
  float window = GetSpawnDuration(wave);
  double start = Time().time;
  int perFrame = std::max(1, maxSpawnPerFrame);
  for (;;) {
    float t = float(Time().time - start);
    // Enemies fall due evenly over the window. For 10 enemies in 5 seconds, at 1.2 seconds 2.4
    // rounds down to 2 due. The first comes at 0.5 seconds and the last at the window's end.
    int due = static_cast<int>(std::floor(Clamp01(t / window) * float(toSpawn)));
    // A long frame can make many enemies due at once; perFrame spreads them over the following
    // frames.
    for (int batch = 0; due - spawned > 0 && batch < perFrame && spawned < toSpawn; ++batch) {
      SpawnOneNormal();
      ++spawned;
    }
    if (t >= window || spawned >= toSpawn) break;
    co_await NextFrame();
  }
  // Catch-up: whatever the window left, in batches, the first in this very frame.
  while (spawned < toSpawn) {
    for (int batch = 0; batch < perFrame && spawned < toSpawn; ++batch) {
      SpawnOneNormal();
      ++spawned;
    }
    if (spawned < toSpawn) co_await NextFrame();
  }
  // Normal spawning is done, but a boss may still be in its delay. Because its arrival is part of
  // the planned total, the landing wait below keeps the wave from clearing when the normal enemies
  // die early.
  _spawnFinished = true;

  while (!_dropAllArrived) co_await NextFrame();

  const WaveStageProfile* stage = Stage();
  for (;;) {
    while (alive > 0) co_await NextFrame();
    int loops = stage ? std::max(1, stage->aliveConfirmLoops) : kDefaultConfirmLoops;
    float delay = stage ? stage->waveClearDelay : kDefaultClearDelay;
    // The field must be empty at several checks in a row. With 3 loops and 0.35 seconds they come
    // about 0.117 seconds apart, and one living enemy sends the routine back to waiting for all
    // deaths.
    float step = std::max(0.01f, delay / float(loops));
    bool empty = true;
    for (int i = 0; i < loops && empty; ++i) {
      co_await Seconds(step);
      empty = alive <= 0;
    }
    if (empty) break;
  }

  SetBlink(false);
  RunController* live = RunControllers::SlotMachine();
  // The hero reward is queued before OnWaveCleared, so it is already there when the controller
  // handles the clear. Wave 199 still gives level 1, wave 200 gives level 2.
  if (IsBossWave(wave) && live) live->QueueBossKillHeroReward(wave < kBossHeroLevelUpWave ? 1 : 2);
  // Only one controller is told: the card shop's hears of the clear just when no slot machine
  // controller exists.
  if (live) {
    live->OnWaveCleared();
  } else if (RunController* older = RunControllers::CardShop()) {
    older->OnWaveCleared();
  }
  _spawnFinished = true;
}

Routine WaveSpawner::CoBossDelay(float delay, const Template* prefab, int count) {
  SetBlink(true);
  co_await Seconds(delay);
  // Switched on again after the delay, in case the warning was put out meanwhile.
  SetBlink(true);
  SpawnSpecialBatch(prefab, count, true);
}

// The entry is taken by value, so the routine keeps its own copy across the delay and does not
// depend on the profile's list.
Routine WaveSpawner::CoMidBossDelay(MidBossEntry entry) {
  SetBlink(true);
  co_await Seconds(std::max(0.0f, entry.spawnDelay));
  SetBlink(true);
  SpawnSpecialBatch(TemplateFor(entry.prefab), std::max(0, entry.count), false);
}

}  // namespace keg
