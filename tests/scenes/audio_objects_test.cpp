/*
 * Loads three small scenes in the order a first start meets them and checks which tune plays after
 * one step in each. The audio manager is built in the second scene and lives on into the third,
 * which registers nothing but an effects pool, so the combat tune there must come from the
 * surviving instance.
 */
#include "scenes/common/audio_objects.h"

#include <gtest/gtest.h>

#include "audio/audio_flow.h"
#include "audio/tutorial_bgm_player.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_source.h"
#include "platform/device_storage.h"
#include "support/captured_log.h"
#include "ui/vfx_pool.h"

namespace keg {
namespace {

// The route of a first start: the tutorial with its own tune, then the lobby, then a run.
TEST(AudioObjects, ShippedClipsAndTheTuneOfEachScene) {
  test::CapturedLog log;
  AudioDevice::SetSilent(true);
  // Declared before the world so that it outlives the audio manager, which is built from it.
  MemoryDeviceStorage storage;
  World world;
  world.RegisterScene("Tutorial", [] {
    BuildTutorialBgm();
    BuildVfxPool();
  });
  world.RegisterScene("Start", [&] {
    BuildAudioManager(storage);
    BuildVfxPool();
  });
  world.RegisterScene("Game", [] { BuildVfxPool(); });

  world.LoadScene("Tutorial");
  world.Step(1.0f / 60);
  auto* tutorial = world.FindObjectOfType<TutorialBgmPlayer>();
  ASSERT_TRUE(tutorial);
  ASSERT_TRUE(tutorial->source()->clip);
  EXPECT_EQ(tutorial->source()->clip->name(), "music/tutorial");
  EXPECT_TRUE(tutorial->source()->isPlaying());

  world.LoadScene("Start");
  world.Step(1.0f / 60);
  ASSERT_TRUE(AudioFlow::Instance);
  // This reference is used again after the Game scene loads, so it depends on the manager
  // surviving that load.
  AudioFlow& flow = *AudioFlow::Instance;
  for (const AudioClipPtr& clip :
       {flow.startBgmClip, flow.combatBgmClip, flow.attack, flow.arrow, flow.oakBarrel, flow.dragonBreath,
        flow.click, flow.end, flow.enemyDie, flow.select, flow.enemyAttack, flow.slotRoll, flow.slotComplete,
        flow.evolution})
    EXPECT_TRUE(clip);
  EXPECT_EQ(flow.unitSpawnClips.size(), 3u);
  EXPECT_EQ(flow.vikingCombatVoices.size(), 4u);
  for (const auto& list : {flow.unitSpawnClips, flow.vikingCombatVoices})
    for (const AudioClipPtr& clip : list) EXPECT_TRUE(clip);
  // The log was opened before the first scene, so this covers the loading of the tutorial as well.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  EXPECT_EQ(flow.bgmSource()->clip->name(), "music/lobby");
  EXPECT_TRUE(flow.bgmSource()->isPlaying());

  world.LoadScene("Game");
  world.Step(1.0f / 60);
  EXPECT_EQ(flow.bgmSource()->clip->name(), "music/combat");
  EXPECT_TRUE(flow.bgmSource()->isPlaying());
  EXPECT_EQ(world.FindObjectsOfType<VfxPool>().size(), 1u) << "each later pool gave way to the first";
  EXPECT_EQ(world.FindObjectsOfType<AudioFlow>().size(), 1u);
  AudioDevice::SetSilent(false);
}

}  // namespace
}  // namespace keg
