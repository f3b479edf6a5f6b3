/*
 * Checks clip loading by name, then the playing, pausing, looping and stopping of a source. A
 * temporary asset folder supplies the sounds, and the fixture steps a world in fixed frames of
 * 1/60 s, so the 0.1 s tone is over after six frames and clip times can be worked out exactly. The
 * source tests run once with a dummy device and once without one, where only voice and prepared
 * frame counts may differ. Pause, group volume, device and asset root are static state, so each
 * fixture puts back what it changed.
 */
#include "engine/sound/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_mixer.h"

namespace keg {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
const fs::path kTone = fs::path(KEG_TEST_DATA) / "tone.ogg";  // 0.1 s, stereo

// A throwaway asset folder holding audio/sfx/tone.ogg and a file that only looks like a sound.
// The shipped folder is the root again afterwards, for the tests that play shipped sounds.
class AssetFolder {
 public:
  // The old root is read in the initializer list, before SetAssetRoot replaces it, so the
  // destructor can restore it. The process id in the folder name keeps test processes running side
  // by side out of each other's files.
  AssetFolder()
      : _previousRoot(AssetRoot()),
        _root(fs::temp_directory_path() / ("keg_audio_" + std::to_string(::getpid()))) {
    fs::create_directories(_root / "audio/sfx");
    fs::copy_file(kTone, _root / "audio/sfx/tone.ogg", fs::copy_options::overwrite_existing);
    std::ofstream(_root / "audio/sfx/broken.ogg") << "not a sound";
    SetAssetRoot(_root.string());
  }
  ~AssetFolder() {
    // Loaded clips are kept by name, so they are dropped before the root changes back. Otherwise a
    // later test asking for the same name could get the clip loaded from this folder.
    AudioClips::Clear();
    SetAssetRoot(_previousRoot);
    fs::remove_all(_root);
  }

 private:
  std::string _previousRoot;
  fs::path _root;
};

TEST(AudioClips, LoadByNameReportingBadOnesOnce) {
  AssetFolder assets;
  std::vector<std::string> errors;
  ScopedLogSink sink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // The name has neither the audio/ folder nor the .ogg ending; both are added under the asset
  // root.
  AudioClipPtr tone = AudioClips::Get("sfx/tone");
  ASSERT_TRUE(tone);
  EXPECT_EQ(AudioClips::Get("sfx/tone"), tone) << "kept";
  EXPECT_FLOAT_EQ(tone->length(), 0.1f);
  // Samples are counted per channel: 4410 at 44100 Hz make 0.1 s, although the stereo data holds
  // twice as many values.
  EXPECT_EQ(tone->samples(), 4410);
  EXPECT_EQ(tone->frequency(), 44100);
  EXPECT_EQ(tone->channels(), 2);

  EXPECT_FALSE(AudioClips::Get("sfx/nothing"));
  EXPECT_FALSE(AudioClips::Get("sfx/nothing"));
  EXPECT_FALSE(AudioClips::Get("sfx/broken"));
  // Three failed lookups leave two errors, since the second request for the missing name is not
  // reported again. The assertion also guards the indexing below.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("sfx/nothing.ogg"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("not an Ogg Vorbis"), std::string::npos) << errors[1];
}

// Every behaviour twice: through a device that plays into nothing, and with no device at all. The
// answers must not differ.
class AudioSourceTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The driver has to be chosen before a device is opened, which happens no earlier than the
    // first use in a test body.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice::SetSilent(silent());
    source = &SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = tone;
  }
  void TearDown() override {
    AudioListener::SetPaused(false);
    AudioMixer::SetGroupDb(MixerGroup::Effects, 0);
    AudioDevice::Close();
    AudioDevice::SetSilent(false);
  }
  bool silent() const { return GetParam(); }
  int voices() const { return AudioDevice::playingVoices(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }

  // The order of these members matters: the folder must set the asset root before the tone is
  // loaded by name. Destruction runs backwards, so the world and its source go before the clip and
  // the folder.
  AssetFolder assets;
  AudioClipPtr tone = AudioClips::Get("sfx/tone");
  World world;
  AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, PlaysForTheClipsLengthInFrames) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(AudioDevice::isOpen(), !silent());
  EXPECT_EQ(voices(), silent() ? 0 : 1);
  // The time scale does not slow sound: real seconds count.
  world.SetTimeScale(0);
  Frames(1);
  EXPECT_FLOAT_EQ(source->time(), kFrame);
  Frames(4);
  EXPECT_FLOAT_EQ(source->time(), 5 * kFrame);
  EXPECT_TRUE(source->isPlaying());
  // Seven frames make 0.117 s, past the clip's 0.1 s; after five it stood at 0.083 s.
  Frames(2);  // past 0.1 s
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  EXPECT_EQ(voices(), 0);
}

TEST_P(AudioSourceTest, PitchShortensAndLoopWraps) {
  // The decoded sound is exactly the file's frames, with nothing padded that would gap a loop.
  const int64_t noFrames = 0;
  EXPECT_EQ(AudioDevice::Prepare(*tone), silent() ? noFrames : 4410);
  EXPECT_EQ(AudioDevice::Prepare(*tone, 2), silent() ? noFrames : 2205);
  // The length follows the rounded pitch: 4410 / 1.23 gives 3585 frames, where 4410 / 1.234 would
  // give 3573.
  EXPECT_EQ(AudioDevice::Prepare(*tone, 1.234f), silent() ? noFrames : 3585) << "pitch kept to 1.23";

  source->pitch = 2;
  source->Play();
  Frames(2);
  // Time is counted in the clip, not on the clock: two frames at pitch 2 move it by four.
  EXPECT_FLOAT_EQ(source->time(), 4 * kFrame);
  Frames(2);
  EXPECT_FALSE(source->isPlaying()) << "0.1 s at pitch 2 is over within four frames";

  source->pitch = 1;
  source->loop = true;
  source->Play();
  source->loop = false;  // read at Play
  Frames(8);
  EXPECT_TRUE(source->isPlaying());
  // Eight frames are 0.133 s, so one wrap leaves 0.033 s.
  EXPECT_NEAR(source->time(), 8 * kFrame - 0.1f, 1e-5f);
  EXPECT_EQ(voices(), silent() ? 0 : 1);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(voices(), 0);
}

TEST_P(AudioSourceTest, PauseAndTheListenersPauseHoldTime) {
  source->Play();
  Frames(3);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Frames(10);
  EXPECT_FLOAT_EQ(source->time(), 3 * kFrame);
  source->UnPause();
  Frames(1);
  EXPECT_FLOAT_EQ(source->time(), 4 * kFrame);

  AudioListener::SetPaused(true);
  EXPECT_TRUE(source->isPlaying()) << "the listener's pause is not the source's";
  Frames(10);
  EXPECT_FLOAT_EQ(source->time(), 4 * kFrame);
  AudioListener::SetPaused(false);
  // Four frames were played before the listener's pause, so three more reach seven and pass the
  // end.
  Frames(3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, OneShotsPlayAlongsideAndStopWithTheSource) {
  source->Play();
  source->PlayOneShot(tone, 0.5f);
  source->pitch = 1.37f;  // a pitched copy on the side
  source->PlayOneShot(tone);
  EXPECT_EQ(voices(), silent() ? 0 : 3);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(voices(), 0);

  // The pitch is still 1.37, so this one-shot lasts 0.1 / 1.37 = 0.073 s, between four and five
  // frames.
  source->PlayOneShot(tone);
  Frames(4);
  EXPECT_TRUE(source->isPlaying()) << "a one-shot alone still plays";
  EXPECT_EQ(source->time(), 0) << "and moves no clip time";
  Frames(3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, DisablingStopsAndPlayOnAwakeRestarts) {
  source->playOnAwake = true;
  source->Play();
  Frames(2);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(voices(), 0);
  std::vector<std::string> warnings;
  {
    // The sink lives for this one call, so the single warning counted below can come only from
    // playing while disabled.
    ScopedLogSink sink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    source->Play();
  }
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'speaker'"), std::string::npos) << warnings[0];
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);

  // Group volumes: names and decibels.
  EXPECT_TRUE(AudioMixer::SetFloat("SFXVolume", -200));
  // Values below -80 dB are held there, and -80 gives a gain of exactly 0 rather than the 0.0001
  // that the decibel formula would yield. At -20 the formula applies: 10^(-20/20) = 0.1.
  EXPECT_EQ(AudioMixer::GetFloat("SFXVolume"), -80);
  EXPECT_FALSE(AudioMixer::SetFloat("Master", 0));
  EXPECT_EQ(AudioMixer::Gain(-80), 0);
  EXPECT_FLOAT_EQ(AudioMixer::Gain(-20), 0.1f);
  EXPECT_TRUE(source->isPlaying()) << "a silent group still plays";
}

INSTANTIATE_TEST_SUITE_P(Output, AudioSourceTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Silent" : "Device";
                         });

}  // namespace
}  // namespace keg
