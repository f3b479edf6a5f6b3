/*
 * Drives an AudioFlow manager on a silent device in fixed frames of 1/60 s and reads the outcome
 * from its channels, its music source, the mixer groups and an in-memory storage. Loading the
 * Start scene builds the manager, which moves to the persistent scene and outlives later loads,
 * and the static shortcuts reach it through AudioFlow::Instance. The channel count and stored
 * levels must be set before Open, because the manager takes them as it wakes. Mixer levels, the
 * listener's pause and silent mode belong to the process, so the fixture puts them back after each
 * test.
 */
#include "audio/audio_flow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/projectile_audio_emitter.h"
#include "audio/qrv_audio_auto_pause.h"
#include "audio/tutorial_bgm_player.h"
#include "bridge/qrv_visibility_helper.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_source.h"
#include "platform/device_storage.h"
#include "support/captured_log.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;
const std::filesystem::path kTone = std::filesystem::path(KEG_TEST_DATA) / "tone.ogg";

// A 0.1 s sound under the given name, so that tests can tell which clip a channel holds.
AudioClipPtr Clip(const char* name) {
  return AudioClip::Load(kTone.string(), name);
}

// The manager in a "Start" scene with every clip set, as the lobby holds it; the answers of a
// silent device are the same as a real one's, frame for frame.
class AudioFlowTest : public testing::Test {
 protected:
  AudioFlowTest() {
    AudioDevice::SetSilent(true);
    // The listener's pause belongs to the process: a test starts from a heard one, whatever an
    // earlier test's hidden app left behind.
    AudioListener::SetPaused(false);
    // Only Start builds a manager; the other scenes are empty, so what plays there comes from the
    // one carried over. The callbacks keep the bare name pointers, which stay valid because the
    // names are string literals.
    for (const char* name : {"Start", "Game", "HardGame", "Tutorial"})
      world.RegisterScene(name, [this, name] {
        if (std::string_view(name) == "Start") MakeFlow();
      });
  }
  ~AudioFlowTest() override {
    AudioListener::SetPaused(false);
    AudioMixer::SetGroupDb(MixerGroup::Music, 0);
    AudioMixer::SetGroupDb(MixerGroup::Effects, 0);
    AudioDevice::SetSilent(false);
  }

  // Must run inside a scene's builder or BuildDormant, so that the fields are set before the
  // manager wakes. The projectile clips are left unset here.
  void MakeFlow() {
    auto& f = SceneObject::Create("Audio")->AddComponent<AudioFlow>();
    f.storage = &storage;
    f.sfxChannels = channels;
    f.startBgmClip = lobby;
    f.combatBgmClip = combat;
    f.attack = Clip("attack");
    f.click = Clip("click");
    f.enemyDie = Clip("enemyDie");
    f.slotRoll = Clip("slotRoll");
    f.unitSpawnClips = {Clip("spawn1"), Clip("spawn2")};
  }
  // Needs a manager once the load is done: either the scene is Start or an earlier one is still
  // alive, since Instance is dereferenced unchecked.
  AudioFlow& Open(std::string_view scene = "Start") {
    world.LoadScene(scene);
    Step();
    return *AudioFlow::Instance;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  AudioSource& music() { return *AudioFlow::Instance->bgmSource(); }
  AudioSource& channel(int i) { return *AudioFlow::Instance->sfxSources()[i]; }
  // Which channels play, as a string of '1' and '0' from channel 0 on.
  std::string Busy() {
    std::string busy;
    for (const auto& c : AudioFlow::Instance->sfxSources()) busy += c->isPlaying() ? '1' : '0';
    return busy;
  }

  test::CapturedLog log;  // the manager logs every tune change
  MemoryDeviceStorage storage;
  int channels = 12;
  AudioClipPtr lobby = Clip("lobby");
  AudioClipPtr combat = Clip("combat");
  // Declared last and so destroyed first: the manager inside points at the storage above, which
  // must outlive it.
  World world;
};

TEST_F(AudioFlowTest, EffectsTakeChannelsInTurnAndNeverTheRollChannel) {
  Open();
  for (int i = 0; i < 11; ++i) AudioFlow::PlayClick();
  // Of the twelve channels the last, 11, is kept for the roll, so eleven clicks fill 0 to 10 and
  // leave it quiet.
  EXPECT_EQ(Busy(), "111111111110");
  Step(2);
  // Taken after two frames, so that the 0 read next can only come from the restart and not from a
  // clip that never advanced.
  const float before = channel(0).time();
  AudioFlow::PlayClick();  // all busy: channel 0 is cut and starts again
  EXPECT_EQ(channel(0).time(), 0);
  EXPECT_GT(before, 0);
  EXPECT_EQ(Busy(), "111111111110");
  AudioFlow::PlaySlotRoll();
  EXPECT_EQ(Busy(), "111111111111");
  EXPECT_EQ(channel(11).clip->name(), "slotRoll");

  // Once the first ones end, the search goes on from where it stopped.
  // The cut left the search where it was, so it goes on from channel 0.
  Step(10);
  // A 0.1 s clip lasts six frames, so ten frames end every click, while the looping roll plays on.
  EXPECT_EQ(Busy(), "000000000001");
  AudioFlow::PlayEnemyDie();
  AudioFlow::PlayClick();
  EXPECT_EQ(Busy(), "110000000001");
}

TEST_F(AudioFlowTest, FewChannelsShareOrGoWithout) {
  struct Case {
    int channels;
    std::string afterThreePlays;
  };
  // One channel is shared with the roll; with two only the first is ever picked.
  for (const Case& c : {Case{1, "1"}, Case{2, "10"}, Case{3, "110"}, Case{0, ""}}) {
    SCOPED_TRACE(c.channels);
    channels = c.channels;
    Open();
    for (int i = 0; i < 3; ++i) AudioFlow::PlayClick();
    AudioFlow::PlayEnemyDie();
    // With three channels, four plays go round channels 0 and 1 only, as the last is the roll's:
    // "110". With none, every play does nothing and the string is empty.
    EXPECT_EQ(Busy(), c.afterThreePlays);
    // The manager outlives scene loads, so it has to go before the next case: otherwise the copy
    // with the new channel count would remove itself and the old one would be tested again.
    Destroy(AudioFlow::Instance->object());
    Step();
  }
}

TEST_F(AudioFlowTest, StartGetsTheStartTuneAndEveryOtherSceneTheCombatTune) {
  Open();
  EXPECT_EQ(music().clip, lobby);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().volume, 0.7f);
  EXPECT_EQ(music().group, MixerGroup::Music);
  EXPECT_TRUE(music().loop);
  EXPECT_EQ(log.Count(LogLevel::Info, "[BGM] scene=Start clip=lobby vol=0.7 isPlaying=True time=0"), 3)
      << "waking, the mute setting and the scene's load each apply the tune";

  for (const char* scene : {"Game", "HardGame", "Tutorial"}) {
    world.LoadScene(scene);
    Step();
    EXPECT_EQ(music().clip, combat) << scene;
    EXPECT_TRUE(music().isPlaying());
  }
  Step(2);
  world.LoadScene("Game");
  Step();
  // A restart during the load would read 0 here.
  EXPECT_GT(music().time(), 0) << "a reload with the tune playing does not restart it";

  // These calls choose the tune whatever the scene: Game is still loaded, yet the lobby tune
  // plays.
  AudioFlow::Instance->PlayStartBgmNow();
  EXPECT_EQ(music().clip, lobby);
  Step(2);
  AudioFlow::Instance->PlayCombatBgmNow();
  EXPECT_EQ(music().clip, combat);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().time(), 0) << "a new tune starts from its beginning";
}

TEST_F(AudioFlowTest, MuteIsRememberedOnTheDevice) {
  storage.SetInt(AudioFlow::KEY_AUDIO_ENABLED, 2);  // anything but 1 is off
  AudioFlow& flow = Open();
  EXPECT_FALSE(flow.IsAudioEnabled());
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(AudioMixer::groupDb(MixerGroup::Music), AudioFlow::MIN_DB);
  EXPECT_EQ(AudioMixer::groupDb(MixerGroup::Effects), AudioFlow::MIN_DB);
  flow.PlayCombatBgmNow();
  EXPECT_EQ(music().clip, combat) << "the clip is set";
  EXPECT_FALSE(music().isPlaying()) << "but not played";
  AudioFlow::PlayClick();
  AudioFlow::PlayEnemyDie();
  AudioFlow::PlayUnitSpawn();
  AudioFlow::PlaySlotRoll();
  EXPECT_EQ(Busy(), "000000000000");

  // Unmuting chooses the tune afresh from the scene, so the combat clip set while muted gives way
  // to Start's lobby tune.
  flow.UI_SetAudioEnabled(true);
  EXPECT_TRUE(flow.IsAudioEnabled());
  EXPECT_EQ(music().clip, lobby) << "the current scene's tune";
  EXPECT_TRUE(music().isPlaying());
  // With no level stored, music comes back at half: 20 * log10(0.5) = -6.02 dB. Effects come back
  // at full level, 0 dB.
  EXPECT_NEAR(AudioMixer::groupDb(MixerGroup::Music), -6.0206f, 1e-3f);
  EXPECT_EQ(AudioMixer::groupDb(MixerGroup::Effects), 0);
  EXPECT_EQ(std::get<int>(storage.saved().at("AUDIO_ENABLED")), 1) << "saved, not only set";
  AudioFlow::PlayClick();
  AudioFlow::PlaySlotRoll();
  // The click lands on channel 0, so the plays turned away while muted did not move the search on.
  EXPECT_EQ(Busy(), "100000000001");

  AudioFlow::ToggleAudioEnabled();
  EXPECT_EQ(Busy(), "000000000000") << "muting stops every channel, the roll included";
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(std::get<int>(storage.saved().at("AUDIO_ENABLED")), 0);
  AudioFlow::SetAudioEnabled(true, false);
  EXPECT_TRUE(flow.IsAudioEnabled());
  EXPECT_EQ(std::get<int>(storage.saved().at("AUDIO_ENABLED")), 0) << "not saved when not asked";
}

TEST_F(AudioFlowTest, StoredLevelsReachTheMixer) {
  // A linear 0.25 becomes 20 * log10(0.25) = -12.04 dB, and 0.0001 lands exactly on the floor of
  // -80 dB.
  storage.SetFloat(AudioFlow::KEY_BGM, 0.25f);
  storage.SetFloat(AudioFlow::KEY_SFX, 0.0001f);
  Open();
  EXPECT_NEAR(AudioMixer::groupDb(MixerGroup::Music), -12.0412f, 1e-3f);
  EXPECT_EQ(AudioMixer::groupDb(MixerGroup::Effects), -80);

  struct Case {
    float linear, db;
  };
  // Zero has no logarithm, so it must be caught by the floor. 0.00011 is just above it: 20 *
  // log10(0.00011) = -79.17.
  for (Case c :
       {Case{0, -80}, Case{0.0001f, -80}, Case{0.00011f, -79.172f}, Case{0.5f, -6.0206f}, Case{1, 0}})
    EXPECT_NEAR(AudioFlow::LinearToDb(c.linear), c.db, 1e-3f) << c.linear;
}

TEST_F(AudioFlowTest, AnAdPausesMusicWhereItIsAndSilencesTheSharedPath) {
  AudioFlow& flow = Open();
  Step(3);
  AudioFlow::PlayClick();
  AudioFlow::PlaySlotRoll();
  flow.PauseForAd();
  // Pausing twice must count as once: the single resume below has to be enough to bring the music
  // back.
  flow.PauseForAd();
  EXPECT_TRUE(flow.pausedForAd());
  EXPECT_TRUE(music().isPaused());
  const float at = music().time();
  EXPECT_EQ(Busy(), "000000000000");

  AudioFlow::PlayClick();
  AudioFlow::PlayAttack();
  AudioFlow::PlaySlotRoll();
  EXPECT_EQ(Busy(), "000000000000") << "the shared path and the roll wait for the ad";
  AudioFlow::PlayEnemyDie();
  // Channel 1, because the click before the ad took channel 0 and the plays refused during it used
  // up no turn.
  EXPECT_EQ(Busy(), "010000000000") << "the special effects do not";
  Step(2);
  EXPECT_EQ(music().time(), at);

  flow.ResumeAfterAd();
  EXPECT_FALSE(flow.pausedForAd());
  EXPECT_TRUE(music().isPlaying());
  Step();
  // Exactly one frame further than the paused position, so neither the ad's two frames nor a
  // restart from 0 has slipped in.
  EXPECT_FLOAT_EQ(music().time(), at + kFrame) << "resumed where it paused, once";

  // Music stopped during the ad starts again from the top.
  flow.PauseForAd();
  music().Stop();
  flow.ResumeAfterAd();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().time(), 0);
  // Music that was not playing when the ad began stays quiet.
  music().Stop();
  // Whether to resume is settled by the music's state as the ad begins, so a tune stopped before
  // it is not started afterwards.
  flow.PauseForAd();
  flow.ResumeAfterAd();
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(AudioFlowTest, SlotRollLoopsOnceAndStopClearsIt) {
  Open();
  AudioFlow::PlaySlotRoll();
  AudioSource& roll = *AudioFlow::Instance->slotRollSource();
  EXPECT_EQ(&roll, &channel(11));
  EXPECT_EQ(roll.volume, 0.4f);
  EXPECT_EQ(roll.pitch, 1.15f);
  Step(12);  // past the clip's end at this pitch: it loops
  // At pitch 1.15 the 0.1 s clip lasts about 0.087 s, a little over five frames. Twelve frames are
  // 0.2 s, so without the loop it would have ended.
  ASSERT_TRUE(roll.isPlaying());
  const float time = roll.time();
  AudioFlow::PlaySlotRoll();
  EXPECT_EQ(roll.time(), time) << "a second roll leaves the running loop alone";
  AudioFlow::StopSlotRoll();
  EXPECT_FALSE(roll.isPlaying());
  // The clip is dropped as well as stopped, so the channel no longer holds the roll's sound.
  EXPECT_FALSE(roll.clip);
}

TEST_F(AudioFlowTest, PitchSpreadsWhereAskedAndNowhereElse) {
  Open();
  std::vector<float> spawnPitches;
  for (int i = 0; i < 40; ++i) {
    // At the lowest pitch, 0.92, a clip lasts 0.1 / 0.92 = 0.109 s, under seven frames, so eight
    // free every channel.
    Step(8);  // every channel free again
    AudioFlow::PlayUnitSpawn();
    AudioFlow::PlayAttack();
    AudioFlow::PlayClick();
    // Each round makes three plays and each takes the next of the eleven effect channels. In round
    // 4 the spawn is on 12 % 11 = 1, the attack on 2 and the click on 3. The order of the calls
    // above must match these offsets.
    AudioSource& spawn = channel((3 * i) % 11);
    AudioSource& attack = channel((3 * i + 1) % 11);
    AudioSource& click = channel((3 * i + 2) % 11);
    EXPECT_EQ(spawn.clip->name().substr(0, 5), "spawn");
    EXPECT_NEAR(spawn.pitch, 1, 0.08f + 1e-6f);
    EXPECT_NEAR(attack.pitch, 1, 0.05f + 1e-6f);
    EXPECT_EQ(click.pitch, 1) << "the click keeps its pitch unless asked";
    EXPECT_EQ(spawn.volume, 1);
    spawnPitches.push_back(spawn.pitch);
  }
  std::sort(spawnPitches.begin(), spawnPitches.end());
  // The allowed range is 0.16 wide, from 0.92 to 1.08, and the forty pitches must cover more than
  // half of it, which a constant pitch would not.
  EXPECT_GT(spawnPitches.back() - spawnPitches.front(), 0.08f) << "the pitches do spread";
}

TEST_F(AudioFlowTest, OneManagerForTheAppAndNoneIsSafe) {
  // With no manager every shortcut is a no-op and nothing is saved.
  AudioFlow::PlayClick();
  AudioFlow::PlayUnitSpawn();
  // Asks for a save, yet nothing is stored, because without a manager there is nothing that knows
  // the storage.
  AudioFlow::SetAudioEnabled(false, true);
  AudioFlow::StopSlotRoll();
  EXPECT_FALSE(storage.Has(AudioFlow::KEY_AUDIO_ENABLED));

  AudioFlow& first = Open();
  world.LoadScene("Start");  // a second copy wakes with the scene and removes itself
  Step(2);
  EXPECT_EQ(AudioFlow::Instance.get(), &first);
  EXPECT_EQ(world.FindObjectsOfType<AudioFlow>().size(), 1u);
  EXPECT_EQ(first.object().scene(), &world.persistentScene());

  // The tutorial's own tune plays until a manager exists.
  Destroy(first.object());
  Step();
  EXPECT_FALSE(AudioFlow::Instance);
  world.LoadScene("Tutorial");
  Step();
  TutorialBgmPlayer* player = nullptr;
  world.BuildDormant([&] {
    player = &SceneObject::Create("TutorialBgm")->AddComponent<TutorialBgmPlayer>();
    player->tutorialBgm = combat;
  });
  // The player destroys itself further down, so the raw pointer must not be used after that; the
  // Ref turns false instead.
  Ref<TutorialBgmPlayer> alive(player);
  Step(3);
  ASSERT_TRUE(alive);
  EXPECT_TRUE(player->source()->isPlaying());
  EXPECT_EQ(player->source()->volume, 0.7f);
  // The manager arrives while the Tutorial scene stays loaded, so the player has to keep looking
  // for one and not only check as it wakes.
  world.BuildDormant([&] { MakeFlow(); });
  Step(2);
  EXPECT_FALSE(alive) << "gone, and its tune with it";
}

TEST_F(AudioFlowTest, ProjectilesSoundAsTheirType) {
  AudioFlow& flow = Open();
  // These can be set after waking, unlike the channel count, because the clips are looked up at
  // the moment of playing.
  flow.arrow = Clip("arrow");
  flow.oakBarrel = Clip("oakBarrel");
  flow.dragonBreath = Clip("dragonBreath");
  using Type = ProjectileAudioEmitter::ProjectileSoundType;
  struct Case {
    Type type;
    const char* clip;
  };
  // The value 7 matches none of the named types and must fall back to the arrow sound.
  for (Case c : {Case{Type::Arrow, "arrow"}, Case{Type::OakBarrel, "oakBarrel"},
                 Case{Type::DragonBreath, "dragonBreath"}, Case{static_cast<Type>(7), "arrow"}}) {
    // Eight frames let the previous shot's sound end, so the one busy channel found below belongs
    // to this projectile.
    Step(8);
    SceneObject* shot = nullptr;
    world.BuildDormant([&] {
      shot = SceneObject::Create("Projectile");
      shot->AddComponent<ProjectileAudioEmitter>().soundType = c.type;
    });
    // Read with no frame in between: the sound starts as the projectile is enabled, which is why
    // its type is set while it is dormant.
    const std::string busy = Busy();
    const int used = static_cast<int>(busy.find('1'));
    ASSERT_GE(used, 0);
    EXPECT_EQ(channel(used).clip->name(), c.clip);
    shot->SetActive(false);
    Step(8);
    shot->SetActive(true);  // a pooled projectile sounds again on reuse
    EXPECT_NE(Busy(), "000000000000");
    Destroy(shot);
  }
}

TEST_F(AudioFlowTest, HidingTheGameSilencesEverythingAndCanStopTime) {
  Open();
  auto& pause = AudioFlow::Instance->object().AddComponent<QRVAudioAutoPause>();
  EXPECT_FALSE(AudioListener::paused()) << "visible to begin with";
  pause.pauseTimeScale = true;
  // 0.5 differs from both 0 and 1, so stopping time and setting it going again each show as a
  // change.
  world.SetTimeScale(0.5f);
  bridge::QRVVisibilityHelper::OnVisibilityChanged().Emit(false);
  EXPECT_TRUE(AudioListener::paused());
  EXPECT_EQ(world.clock().timeScale, 0);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRVAudioAutoPause] visible=False audioPaused=True"), 1);
  const float at = music().time();
  Step(3);
  EXPECT_EQ(music().time(), at) << "the music's time stands still with the listener";
  bridge::QRVVisibilityHelper::OnVisibilityChanged().Emit(true);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(world.clock().timeScale, 1) << "shown means running, whatever the game had set";

  // Disabled while the game is visible, so the listener starts out heard and only a handler still
  // connected could pause it.
  pause.SetEnabled(false);
  bridge::QRVVisibilityHelper::OnVisibilityChanged().Emit(false);
  EXPECT_FALSE(AudioListener::paused()) << "a disabled one no longer listens";
}

}  // namespace
}  // namespace keg
