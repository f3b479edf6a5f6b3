/*
 * Plays music and effects through AudioSource components on one lasting object, found through
 * Instance. Awake claims Instance and Init builds the sources, reads the stored levels and starts
 * the tune; after that, scene loads choose the tune through ApplyBgmByScene. Effects borrow a
 * channel from GetFreeSfxSource, while the slot roll has a source of its own. Two flags gate
 * playback: _audioEnabled, and _pausedForAd, which PlaySfx and PlaySlotRoll heed but PlaySpecial
 * does not.
 */
#include "audio/audio_flow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_source.h"
#include "platform/device_storage.h"

namespace keg {
namespace {

constexpr float kSilentLevel = 0.0001f;
constexpr const char* kBgmParameter = "BGMVolume";
constexpr const char* kSfxParameter = "SFXVolume";

// Every source starts the same way: nothing plays until asked, at its clip's own pitch, once.
void Setup2DSource(AudioSource& source) {
  source.playOnAwake = false;
  source.pitch = 1;
  source.loop = false;
}

// Channels the effect search goes over: all but the slot-roll channel, and at least one.
int SearchableChannels(int channels) {
  // Of 12 channels, 0 to 10 are searched; of 2, only channel 0. A single channel is shared between
  // effects and the slot roll.
  return channels - 1 > 1 ? channels - 1 : 1;
}

}  // namespace

// 1 gives 0 dB and 0.5 about -6 dB. The floor keeps 0 and negative values away from log10, which
// would give minus infinity or NaN.
float AudioFlow::LinearToDb(float value) {
  return value > kSilentLevel ? 20 * std::log10(value) : MIN_DB;
}

void AudioFlow::Awake() {
  // A second manager leaves before it connects to sceneLoaded or builds any source.
  if (Instance && Instance.get() != this) {
    Destroy(object());
    return;
  }
  Instance = this;
  World& world = World::Current();
  world.DontDestroyOnLoad(object());
  world.sceneLoaded.Connect(*this, &AudioFlow::OnSceneLoaded);
  _adPauseProbe = AddProbe("adPause", [this] { return ProbeValue(_pausedForAd); });
  Init();
}

void AudioFlow::OnDestroy() {
  // The duplicate destroyed in Awake comes through here too; without this test it would disconnect
  // and clear the living manager's Instance.
  if (Instance.get() != this) return;
  // At shutdown the world may be gone before this component, hence CurrentOrNull.
  if (World* world = World::CurrentOrNull()) world->sceneLoaded.Disconnect(*this, &AudioFlow::OnSceneLoaded);
  Instance.Reset();
}

void AudioFlow::Init() {
  // Both Awake and GetFreeSfxSource can call this; a second run would add another full set of
  // sources.
  if (_initialized) return;
  _initialized = true;
  auto& music = object().AddComponent<AudioSource>();
  Setup2DSource(music);
  music.loop = true;
  music.group = bgmGroup;
  _bgmSource = music;
  // The member's present value goes in as the fallback, so a device with no stored level keeps the
  // configured one.
  if (storage) bgmVolume = storage->GetFloat(KEY_BGM, bgmVolume);
  ApplyBgmMasterVolume(bgmVolume);

  _sfxSources.clear();
  for (int i = 0; i < sfxChannels; ++i) _sfxSources.emplace_back(MakeSfxSource());
  if (!_sfxSources.empty()) {
    // The last channel is also the roll's source. It stays in _sfxSources, so muting and ad pauses
    // stop it along with the others.
    _slotRollSource = _sfxSources.back();
    _slotRollSource->loop = true;
  }
  if (storage) sfxVolume = storage->GetFloat(KEY_SFX, sfxVolume);
  ApplySfxVolume(sfxVolume);

  const std::string scene = World::Current().activeScene().name();
  ApplyBgmByScene(scene, playOnAwake);
  // With audio on this starts the scene's tune even when playOnAwake is off; with audio off it
  // stops whatever the call above started.
  const int stored = storage ? storage->GetInt(KEY_AUDIO_ENABLED, 1) : 1;
  ApplyAudioEnabled(stored == 1);
}

AudioSource& AudioFlow::MakeSfxSource() {
  auto& source = object().AddComponent<AudioSource>();
  Setup2DSource(source);
  source.group = sfxGroup;
  return source;
}

void AudioFlow::OnSceneLoaded(const Scene& scene, LoadMode /*mode*/) {
  ApplyBgmByScene(scene.name(), true);
}

void AudioFlow::ApplyBgmMasterVolume(float value) {
  AudioMixer::SetFloat(kBgmParameter, LinearToDb(value));
}

void AudioFlow::ApplySfxVolume(float value) {
  AudioMixer::SetFloat(kSfxParameter, LinearToDb(value));
}

// With forcePlay off, or while muted, this still sets the clip and volume. The tune is then ready,
// and a later forced call for the same scene finds the clip in place and only has to start it.
void AudioFlow::ApplyBgmByScene(const std::string& sceneName, bool forcePlay) {
  AudioSource* source = _bgmSource.get();
  if (!source) return;
  const bool isStart = sceneName == startSceneName;
  const AudioClipPtr& chosen = isStart ? startBgmClip : combatBgmClip;
  source->volume = std::clamp(isStart ? startBgmVolume : combatBgmVolume, 0.0f, 1.0f);
  if (source->clip != chosen) {
    source->Stop();
    source->clip = chosen;
    if (forcePlay && chosen && _audioEnabled) source->Play();
  } else if (forcePlay && chosen && !source->isPlaying() && _audioEnabled) {
    // The same tune already playing is left alone, so a reload does not restart it.
    source->Play();
  }
  LogInfo(Format("[BGM] scene={0} clip={1} vol={2} isPlaying={3} time={4}", sceneName,
                 chosen ? chosen->name() : std::string("NULL"), source->volume, source->isPlaying(),
                 source->time()));
}

void AudioFlow::ApplyAudioEnabled(bool enabled) {
  // Set before anything else, because ApplyBgmByScene reads the flag to decide whether it may
  // play.
  _audioEnabled = enabled;
  if (enabled) {
    // Muting put both mixer groups at MIN_DB, so the levels have to be restored. bgmVolume and
    // sfxVolume themselves are not touched by a mute.
    ApplyBgmMasterVolume(bgmVolume);
    ApplySfxVolume(sfxVolume);
    ApplyBgmByScene(World::Current().activeScene().name(), true);
    return;
  }
  AudioMixer::SetFloat(kBgmParameter, MIN_DB);
  AudioMixer::SetFloat(kSfxParameter, MIN_DB);
  if (AudioSource* music = _bgmSource.get()) music->Stop();
  for (const Ref<AudioSource>& channel : _sfxSources)
    if (channel) channel->Stop();
}

// With no manager the call does nothing at all: the choice is not saved either.
void AudioFlow::SetAudioEnabled(bool enabled, bool save) {
  AudioFlow* flow = Instance.get();
  if (!flow) return;
  flow->ApplyAudioEnabled(enabled);
  if (!save || !flow->storage) return;
  flow->storage->SetInt(KEY_AUDIO_ENABLED, enabled ? 1 : 0);
  flow->storage->Save();
}

void AudioFlow::ToggleAudioEnabled() {
  if (AudioFlow* flow = Instance.get()) SetAudioEnabled(!flow->_audioEnabled, true);
}

void AudioFlow::UI_ToggleAudioEnabled() {
  ToggleAudioEnabled();
}

void AudioFlow::UI_SetAudioEnabled(bool enabled) {
  SetAudioEnabled(enabled, true);
}

void AudioFlow::PlayStartBgmNow() {
  ApplyBgmByScene(startSceneName, true);
}

// Any name other than startSceneName picks the combat tune, so combatSceneName works here as long
// as the two differ.
void AudioFlow::PlayCombatBgmNow() {
  ApplyBgmByScene(combatSceneName, true);
}

// Gives a channel ready for reuse, or null when there are no channels. The caller must stop it
// first, since it may be channel 0 in the middle of a sound.
AudioSource* AudioFlow::GetFreeSfxSource() {
  if (!_initialized) Init();
  if (_sfxSources.empty()) return nullptr;
  const int count = SearchableChannels(static_cast<int>(_sfxSources.size()));
  for (int i = 0; i < count; ++i) {
    // With 11 searchable channels and a start index of 9 the order is 9, 10, 0, 1 and so on, so
    // each is tried once.
    const int index = (i + _sfxRoundRobinIndex) % count;
    Ref<AudioSource>& channel = _sfxSources[index];
    // A channel whose source has been destroyed is built again in place, which keeps its position
    // in the ring.
    if (!channel) channel = MakeSfxSource();
    if (channel->isPlaying()) continue;
    // The next search starts after the channel just handed out, so short sounds spread over the
    // ring instead of crowding the first channels.
    _sfxRoundRobinIndex = (index + 1) % count;
    return channel.get();
  }
  // Every channel is busy: the oldest habit wins, channel 0 is cut.
  if (!_sfxSources[0]) _sfxSources[0] = MakeSfxSource();
  return _sfxSources[0].get();
}

float AudioFlow::PitchSpread(float range) {
  return _random.Range(-range, range);
}

// Volume, pitch and loop are all set again because the channel may last have served PlaySpecial
// with other values. With the default range of 0.05 a random pitch lies between 0.95 and 1.05.
void AudioFlow::PlayOnSource(AudioSource* source, const AudioClipPtr& clip, bool randomPitch) {
  if (!source || !clip) return;
  source->Stop();
  source->clip = clip;
  source->loop = false;
  source->volume = 1;
  source->pitch = randomPitch ? 1 + PitchSpread(sfxPitchRandomRange) : 1;
  source->Play();
}

void AudioFlow::PlaySfx(const AudioClipPtr& clip, bool randomPitch) {
  if (!_audioEnabled || _pausedForAd || !clip) return;
  PlayOnSource(GetFreeSfxSource(), clip, randomPitch);
}

// The spread is added to basePitch, not multiplied: a base of 1 with 0.08 gives 0.92 to 1.08, and
// a spread of 0 leaves the base as it is.
void AudioFlow::PlaySpecial(const AudioClipPtr& clip, float volume, float basePitch, float pitchRandom) {
  if (!_audioEnabled || !clip) return;
  AudioSource* source = GetFreeSfxSource();
  if (!source) return;
  source->Stop();
  source->clip = clip;
  source->loop = false;
  source->volume = volume;
  source->pitch = basePitch + PitchSpread(pitchRandom);
  source->Play();
}

// The result points into the caller's vector, so it is good only until that vector changes. Null
// means the list is empty; a drawn entry can itself be a null clip, which PlaySpecial ignores.
const AudioClipPtr* AudioFlow::DrawFrom(const std::vector<AudioClipPtr>& clips) {
  if (clips.empty()) return nullptr;
  return &clips[_random.Below(static_cast<int>(clips.size()))];
}

void AudioFlow::PlayAttack() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->attack, f->randomPitchForAttack);
}
void AudioFlow::PlayArrow() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->arrow, f->randomPitchForAttack);
}
void AudioFlow::PlayOakBarrel() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->oakBarrel, f->randomPitchForAttack);
}
void AudioFlow::PlayEnemyAttack() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->enemyAttack, f->randomPitchForAttack);
}
void AudioFlow::PlayDragonBreath() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->dragonBreath, false);
}
void AudioFlow::PlayClick() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->click, f->randomPitchForClick);
}
void AudioFlow::PlaySelect() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->select, f->randomPitchForSelect);
}
void AudioFlow::PlayEnd() {
  if (AudioFlow* f = Instance.get()) f->PlaySfx(f->end, false);
}

void AudioFlow::PlayEnemyDie() {
  if (AudioFlow* f = Instance.get()) f->PlaySpecial(f->enemyDie, f->enemyDieVolume, f->enemyDiePitch, 0);
}

void AudioFlow::PlayUnitSpawn() {
  AudioFlow* f = Instance.get();
  // Tested before the draw, although PlaySpecial tests it again, so a muted call takes no number
  // from _random.
  if (!f || !f->_audioEnabled) return;
  if (const AudioClipPtr* clip = f->DrawFrom(f->unitSpawnClips))
    f->PlaySpecial(*clip, f->unitSpawnVolume, f->unitSpawnPitch, f->unitSpawnPitchRandom);
}

void AudioFlow::PlayVikingCombatVoice() {
  AudioFlow* f = Instance.get();
  if (!f || !f->_audioEnabled) return;
  if (const AudioClipPtr* clip = f->DrawFrom(f->vikingCombatVoices))
    f->PlaySpecial(*clip, f->vikingVoiceVolume, f->vikingVoicePitch, f->vikingVoicePitchRandom);
}

void AudioFlow::PlaySlotComplete() {
  if (AudioFlow* f = Instance.get())
    f->PlaySpecial(f->slotComplete, f->slotCompleteVolume, f->slotCompletePitch, f->slotCompletePitchRandom);
}

void AudioFlow::PlayEvolve() {
  if (AudioFlow* f = Instance.get())
    f->PlaySpecial(f->evolution, f->evolutionVolume, f->evolutionPitch, f->evolutionPitchRandom);
}

// Uses its own source and not the channel search, so a burst of effects cannot cut the roll when
// there are at least two channels.
void AudioFlow::PlaySlotRoll() {
  AudioFlow* f = Instance.get();
  if (!f || !f->_audioEnabled || f->_pausedForAd || !f->slotRoll) return;
  AudioSource* roll = f->_slotRollSource.get();
  if (!roll || roll->isPlaying()) return;
  roll->clip = f->slotRoll;
  roll->volume = f->slotRollVolume;
  roll->pitch = f->slotRollPitch;
  // With a single channel, an effect may have turned looping off on this same source since Init.
  roll->loop = true;
  roll->Play();
}

void AudioFlow::StopSlotRoll() {
  AudioFlow* f = Instance.get();
  if (!f) return;
  AudioSource* roll = f->_slotRollSource.get();
  if (!roll || !roll->isPlaying()) return;
  roll->Stop();
  roll->clip.reset();
}

// Stopped effects, the slot roll among them, do not come back after the ad; only the music is
// remembered.
void AudioFlow::PauseForAd() {
  if (_pausedForAd) return;
  _pausedForAd = true;
  AudioSource* music = _bgmSource.get();
  // Recorded before the pause, so that ResumeAfterAd does not start music that was already silent.
  _bgmWasPlayingBeforeAd = music && music->isPlaying();
  if (_bgmWasPlayingBeforeAd) music->Pause();
  for (const Ref<AudioSource>& channel : _sfxSources)
    if (channel && channel->isPlaying()) channel->Stop();
}

void AudioFlow::ResumeAfterAd() {
  if (!_pausedForAd) return;
  // Cleared before the music checks, so effects are let through again even when the music stays
  // off, for example after a mute during the ad.
  _pausedForAd = false;
  AudioSource* music = _bgmSource.get();
  if (!_audioEnabled || !_bgmWasPlayingBeforeAd || !music || !music->clip) return;
  music->UnPause();
  // Stopped while the ad ran (a mute, a scene's tune change): start it again from the top.
  if (!music->isPlaying()) music->Play();
}

}  // namespace keg
