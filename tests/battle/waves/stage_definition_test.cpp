/*
 * Looks up, wave by wave, what a stage sends and pays: enemies, mid-bosses, bosses, difficulty
 * multipliers and clear points. The profiles are plain data with lookups that need no scene, so
 * each test fills one and asks it directly.
 */
#include "battle/waves/stage_definition.h"

#include <gtest/gtest.h>

namespace keg {
namespace {

// Wave 4 has two groups and wave 5 several mid-bosses, so the tests can tell which one wins. The
// mid-boss of wave 6 is hidden from the preview.
WaveStageProfile Profile() {
  WaveStageProfile profile;
  profile.waveEnemies = {{3, {}}, {4, {{"troll", 2, true}}}, {4, {{"goblin", 1, true}}}};
  profile.defaultRandomEnemies = {{"goblin", 3, true}, {"wolf_rider", 1, false}};
  profile.midBossEntries = {
      {5, "", 1}, {5, "yeti", 0}, {5, "goblin_chief", 2}, {5, "ogre", 1}, {6, "ogre", 1}};
  profile.midBossEntries[4].showInPreview = false;
  return profile;
}

TEST(WaveStageProfile, EnemiesForAWave) {
  WaveStageProfile profile = Profile();
  EXPECT_EQ(profile.GetEnemiesForWave(4)->front().prefab, "troll");        // the first group of the wave
  EXPECT_EQ(profile.GetEnemiesForWave(3), &profile.defaultRandomEnemies);  // its group is empty
  EXPECT_EQ(profile.GetEnemiesForWave(9), &profile.defaultRandomEnemies);
  profile.defaultRandomEnemies.clear();
  // With no defaults left the lookup returns null, so callers must check it, while the preview
  // returns an empty list.
  EXPECT_EQ(profile.GetEnemiesForWave(9), nullptr);
  EXPECT_TRUE(profile.GetPreviewEnemiesForWave(9).empty());
}

TEST(WaveStageProfile, MidBossesAndPreview) {
  WaveStageProfile profile = Profile();
  // Entries without a template or with no count are passed over.
  ASSERT_TRUE(profile.HasMidBossWave(5));
  // The first usable entry in list order wins: yeti has a count of 0, and ogre comes later.
  EXPECT_EQ(profile.GetMidBossEntryForWave(5)->prefab, "goblin_chief");
  EXPECT_FALSE(profile.HasMidBossWave(7));

  auto preview = profile.GetPreviewEnemiesForWave(5);
  // Two default enemies plus the one mid-boss that won.
  ASSERT_EQ(preview.size(), 3u);
  EXPECT_EQ(preview.back(), (WaveEnemyEntry{"goblin_chief", 0, true}));
  EXPECT_EQ(profile.defaultRandomEnemies.size(), 2u);         // the copy never aliases the profile
  EXPECT_EQ(profile.GetPreviewEnemiesForWave(6).size(), 2u);  // a mid-boss kept out of the preview
}

TEST(WaveStageProfile, BossWaves) {
  WaveStageProfile profile;
  EXPECT_FALSE(profile.IsBossWave(10));  // no boss template
  profile.bossPrefab = "ogre";
  // Boss waves repeat at multiples of bossWave, here 10, 20 and so on; 0 turns them off.
  EXPECT_TRUE(profile.IsBossWave(20));
  EXPECT_FALSE(profile.IsBossWave(15));
  profile.bossWave = 0;
  EXPECT_FALSE(profile.IsBossWave(10));
}

TEST(WaveDifficultyProfile, TypeMultipliers) {
  WaveDifficultyProfile profile;
  EXPECT_FLOAT_EQ(profile.GetTypeMult(EnemyType::Boss).hpMult, 5);
  profile.enemyTypeMults = {{EnemyType::Tank, 2, 2, 2, 2}, {EnemyType::Tank, 3, 0, 1, -1}};
  EnemyTypeMult tank = profile.GetTypeMult(EnemyType::Tank);
  EXPECT_FLOAT_EQ(tank.hpMult, 3);  // the later row wins
  // Multipliers of 0 or less read as 1, so a blank cell cannot stop an enemy or void its damage.
  EXPECT_FLOAT_EQ(tank.speedMult, 1);
  EXPECT_FLOAT_EQ(tank.damageMult, 1);
  // A type without a row gets 1.
  EXPECT_FLOAT_EQ(profile.GetTypeMult(EnemyType::Siege).hpMult, 1);
}

TEST(WaveRewardProfile, ClearPoints) {
  WaveRewardProfile reward;
  EXPECT_EQ(reward.ClearPointsForWave(1), 10);
  EXPECT_EQ(reward.ClearPointsForWave(5), 30);
  EXPECT_EQ(reward.ClearPointsForWave(20), 50);
  reward.capWaveClearPoints = false;
  // 10 for the first wave and 5 for each one after: 10 + 19 x 5 = 105, which the cap holds at 50.
  EXPECT_EQ(reward.ClearPointsForWave(20), 105);
  FlowBalanceProfile flow;
  EXPECT_EQ(flow.gameOverOnClearWave(), 80);
}

}  // namespace
}  // namespace keg
