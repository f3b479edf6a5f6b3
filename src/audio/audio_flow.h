// AudioFlow: the game's one audio manager, alive as long as the app.
//
// It plays the tune that belongs to the current scene ("Start" gets the start tune, every other
// scene the combat tune), plays effects on a fixed ring of channels made once at start (the last
// channel is kept for the slot machine's looping roll), applies the player's mute choice and the
// two mixer levels, and goes quiet while a rewarded ad plays. Game code calls the static
// shortcuts, which do nothing while no manager exists:
//
//   AudioFlow::PlayClick();
//   AudioFlow::PlayUnitSpawn();     // one of unitSpawnClips, pitch spread around unitSpawnPitch
//   AudioFlow::SetAudioEnabled(false, true);   // mute and remember it on the device
//
// Device keys: "AUDIO_ENABLED" (1 on, anything else off; written by the mute calls that save),
// "BGM_VOL" and "SFX_VOL" (linear levels, read at start, written by nothing).
// A second manager that wakes while one lives destroys its own object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/probes.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/audio_mixer.h"

namespace keg {

class AudioSource;
class DeviceStorage;
class Scene;
enum class LoadMode;

class AudioFlow : public Component {
 public:
  static inline Ref<AudioFlow> Instance;

  static constexpr const char* KEY_AUDIO_ENABLED = "AUDIO_ENABLED";
  static constexpr const char* KEY_BGM = "BGM_VOL";
  static constexpr const char* KEY_SFX = "SFX_VOL";
  static constexpr float MIN_DB = AudioMixer::kSilentDb;

  // Where the mute choice and the levels live; without one they last for this run only. The
  // storage must outlive the manager (the app's services do).
  DeviceStorage* storage = nullptr;

  MixerGroup bgmGroup = MixerGroup::Music;
  MixerGroup sfxGroup = MixerGroup::Effects;
  AudioClipPtr startBgmClip, combatBgmClip;
  float startBgmVolume = 0.7f;
  float combatBgmVolume = 0.7f;
  std::string startSceneName = "Start";
  std::string combatSceneName = "Game";
  float bgmVolume = 0.5f;  // linear level of the music group
  bool playOnAwake = true;

  AudioClipPtr attack, arrow, oakBarrel, dragonBreath, click, end, enemyDie, select, enemyAttack, slotRoll;
  std::vector<AudioClipPtr> unitSpawnClips;
  // Channels for effects; the last one only loops the slot roll once there are three or more.
  int sfxChannels = 12;
  float sfxVolume = 1;  // linear level of the effects group
  float slotRollVolume = 0.4f, slotRollPitch = 1.15f;
  float sfxPitchRandomRange = 0.05f;
  float enemyDieVolume = 1, enemyDiePitch = 1;
  float unitSpawnVolume = 1, unitSpawnPitch = 1, unitSpawnPitchRandom = 0.08f;
  std::vector<AudioClipPtr> vikingCombatVoices;
  float vikingVoiceVolume = 0.9f, vikingVoicePitch = 1, vikingVoicePitchRandom = 0.06f;
  AudioClipPtr slotComplete;
  float slotCompleteVolume = 0.8f, slotCompletePitch = 1, slotCompletePitchRandom = 0.05f;
  AudioClipPtr evolution;
  float evolutionVolume = 1, evolutionPitch = 1, evolutionPitchRandom = 0.05f;
  bool randomPitchForAttack = true, randomPitchForClick = false, randomPitchForSelect = false;

  bool IsAudioEnabled() const { return _audioEnabled; }
  // Brackets a rewarded ad: the music pauses where it is, the effects stop. Repeats do nothing.
  void PauseForAd();
  void ResumeAfterAd();
  bool pausedForAd() const { return _pausedForAd; }
  void PlayStartBgmNow();
  void PlayCombatBgmNow();
  // Button hooks; both remember the choice on the device.
  void UI_ToggleAudioEnabled();
  void UI_SetAudioEnabled(bool enabled);

  static void SetAudioEnabled(bool enabled, bool save);
  static void ToggleAudioEnabled();

  // Effects at full volume on the shared path. Silent while muted or paused for an ad.
  static void PlayAttack();
  static void PlayArrow();
  static void PlayOakBarrel();
  static void PlayDragonBreath();
  static void PlayEnemyAttack();
  static void PlayClick();
  static void PlaySelect();
  static void PlayEnd();
  // Effects with their own volume and pitch spread. Silent while muted, but they do play during
  // an ad pause.
  static void PlayEnemyDie();
  static void PlayUnitSpawn();
  static void PlayVikingCombatVoice();
  static void PlaySlotComplete();
  static void PlayEvolve();
  // The roll loops until stopped; a second PlaySlotRoll leaves the running loop alone.
  static void PlaySlotRoll();
  static void StopSlotRoll();

  // The sources, for the scene's wiring and for tests. Empty before the manager wakes.
  AudioSource* bgmSource() const { return _bgmSource.get(); }
  const std::vector<Ref<AudioSource>>& sfxSources() const { return _sfxSources; }
  AudioSource* slotRollSource() const { return _slotRollSource.get(); }

  // The mixer level for a linear value: 20 log10(value), or MIN_DB at 0.0001 and below.
  static float LinearToDb(float value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Init();
  void OnSceneLoaded(const Scene& scene, LoadMode mode);
  void ApplyBgmByScene(const std::string& sceneName, bool forcePlay);
  void ApplyAudioEnabled(bool enabled);
  void ApplyBgmMasterVolume(float value);
  void ApplySfxVolume(float value);
  AudioSource* GetFreeSfxSource();
  AudioSource& MakeSfxSource();
  void PlayOnSource(AudioSource* source, const AudioClipPtr& clip, bool randomPitch);
  void PlaySfx(const AudioClipPtr& clip, bool randomPitch);
  void PlaySpecial(const AudioClipPtr& clip, float volume, float basePitch, float pitchRandom);
  const AudioClipPtr* DrawFrom(const std::vector<AudioClipPtr>& clips);
  float PitchSpread(float range);

  bool _audioEnabled = true;
  bool _initialized = false;
  bool _pausedForAd = false;
  ProbeHandle _adPauseProbe;  // "adPause" for scripted play
  bool _bgmWasPlayingBeforeAd = false;
  Ref<AudioSource> _bgmSource;
  std::vector<Ref<AudioSource>> _sfxSources;
  Ref<AudioSource> _slotRollSource;
  int _sfxRoundRobinIndex = 0;
  // Pitches and clip choices draw from their own generator: how many sounds play must never
  // shift the sequence that the game's rules draw from.
  Random _random{0x5f0a};
};

}  // namespace keg
