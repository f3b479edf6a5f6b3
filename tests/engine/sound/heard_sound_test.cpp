/*
 * Plays a looping music source and an effect, then silences them in one way at a time and asks
 * which clip or how many sounds are heard per mixer group. Each cause is undone before the next,
 * so every empty answer has one explanation. No frame is stepped after Play, so the short effect
 * cannot run out in between.
 */
#include "engine/sound/heard_sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/world.h"
#include "engine/sound/audio_source.h"

namespace keg {
namespace {

const std::filesystem::path kTone = std::filesystem::path(KEG_TEST_DATA) / "tone.ogg";

// Whatever silences a sound, short of stopping it, takes it out of what is heard: its mixer group
// at silence, its own mute or volume 0, or the listener's pause.
TEST(HeardSound, OnlyWhatPlaysAudiblyIsHeard) {
  AudioDevice::SetSilent(true);
  World world;
  world.RegisterScene("Start", [] {});
  world.LoadScene("Start");
  world.Step(1.0f / 60);
  auto& music = SceneObject::Create("Music")->AddComponent<AudioSource>();
  music.group = MixerGroup::Music;
  music.loop = true;
  // Both clips come from the same file; the second argument is the name that HeardClip reports.
  music.clip = AudioClip::Load(kTone.string(), "music/lobby");
  auto& effect = SceneObject::Create("Effect")->AddComponent<AudioSource>();
  effect.clip = AudioClip::Load(kTone.string(), "sfx/click");

  EXPECT_EQ(HeardClip(world, MixerGroup::Music), std::nullopt) << "nothing plays yet";
  music.Play();
  effect.Play();
  // The effect was given no group, so this count also shows that Effects is the default.
  EXPECT_EQ(HeardClip(world, MixerGroup::Music), "music/lobby");
  EXPECT_EQ(HeardCount(world, MixerGroup::Effects), 1);

  AudioMixer::SetGroupDb(MixerGroup::Music, AudioMixer::kSilentDb);
  EXPECT_EQ(HeardClip(world, MixerGroup::Music), std::nullopt);
  EXPECT_EQ(HeardCount(world, MixerGroup::Effects), 1) << "the other group is not touched";
  AudioMixer::SetGroupDb(MixerGroup::Music, 0);

  effect.mute = true;
  EXPECT_EQ(HeardCount(world, MixerGroup::Effects), 0);
  effect.mute = false;
  effect.volume = 0;
  EXPECT_EQ(HeardCount(world, MixerGroup::Effects), 0);
  effect.volume = 1;

  AudioListener::SetPaused(true);
  EXPECT_EQ(HeardClip(world, MixerGroup::Music), std::nullopt);
  EXPECT_EQ(HeardCount(world, MixerGroup::Effects), 0);
  AudioListener::SetPaused(false);

  music.Stop();
  EXPECT_EQ(HeardClip(world, MixerGroup::Music), std::nullopt);
  AudioDevice::SetSilent(false);
}

}  // namespace
}  // namespace keg
