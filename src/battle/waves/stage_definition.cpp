/*
 * Answers per-wave questions from a stage's authored profiles: the points for a clear, which
 * enemies may appear, which mid-boss joins and how an enemy type is scaled. The preview list
 * starts from the same lookup as the real spawn, so both draw on one enemy list. Nothing here
 * changes a profile, and gaps in the data fall back to defaults.
 */
#include "battle/waves/stage_definition.h"

#include <algorithm>
#include <climits>

namespace keg {
namespace {

float OneWhenNotPositive(float value) {
  return value > 0 ? value : 1;
}

}  // namespace

// The sum is done in 64 bits so that a large step or wave cannot overflow before the final clamp.
// With the default fields wave 4 gives 10 + 5 x 3 = 25, and wave 20 gives 105, capped to 50.
int WaveRewardProfile::ClearPointsForWave(int wave) const {
  int64_t points = static_cast<int64_t>(baseClearPoints) +
                   static_cast<int64_t>(std::max(0, addClearPointsPerWave)) * std::max(0, wave - 1);
  if (capWaveClearPoints) points = std::min<int64_t>(points, std::max(0, maxWaveClearPoints));
  return static_cast<int>(std::clamp<int64_t>(points, 0, INT_MAX));
}

const std::vector<WaveEnemyEntry>* WaveStageProfile::GetEnemiesForWave(int wave) const {
  for (const WaveEnemyGroup& group : waveEnemies) {
    // Only the first group with this wave number is looked at; if its list is empty, the default
    // list stands in.
    if (group.wave != wave) continue;
    if (!group.enemies.empty()) return &group.enemies;
    break;
  }
  if (!defaultRandomEnemies.empty()) return &defaultRandomEnemies;
  return nullptr;
}

std::vector<WaveEnemyEntry> WaveStageProfile::GetPreviewEnemiesForWave(int wave) const {
  std::vector<WaveEnemyEntry> preview;
  if (const std::vector<WaveEnemyEntry>* entries = GetEnemiesForWave(wave)) preview = *entries;
  AppendMidBossPreviewEntries(preview, wave);
  return preview;
}

void WaveStageProfile::AppendMidBossPreviewEntries(std::vector<WaveEnemyEntry>& list, int wave) const {
  const MidBossEntry* entry = GetMidBossEntryForWave(wave);
  if (!entry || !entry->showInPreview) return;
  list.push_back(WaveEnemyEntry{entry->prefab, 0, true});
}

const MidBossEntry* WaveStageProfile::GetMidBossEntryForWave(int wave) const {
  for (const MidBossEntry& entry : midBossEntries)
    if (entry.wave == wave && !entry.prefab.empty() && entry.count > 0) return &entry;
  return nullptr;
}

std::vector<EnemyTypeMult> DefaultEnemyTypeMults() {
  return {
      {EnemyType::Normal, 1, 1, 1, 1},
      {EnemyType::Fast, 0.85f, 1.25f, 1.0f, 1.0f},
      {EnemyType::Tank, 1.6f, 0.85f, 1.2f, 1.0f},
      {EnemyType::Ranged, 1.0f, 1.0f, 1.1f, 1.1f},
      {EnemyType::Elite, 2.2f, 1.05f, 1.8f, 1.3f},
      {EnemyType::Boss, 5.0f, 0.9f, 5.0f, 1.8f},
      {EnemyType::Siege, 1.6f, 0.95f, 1.5f, 1.1f},
  };
}

EnemyTypeMult WaveDifficultyProfile::GetTypeMult(EnemyType type) const {
  EnemyTypeMult found{type, 1, 1, 1, 1};
  for (const EnemyTypeMult& row : enemyTypeMults) {
    // No early exit, so a later row of the type replaces the earlier one as a whole.
    if (row.type != type) continue;
    found = {type, OneWhenNotPositive(row.hpMult), OneWhenNotPositive(row.speedMult),
             OneWhenNotPositive(row.rewardMult), OneWhenNotPositive(row.damageMult)};
  }
  return found;
}

}  // namespace keg
