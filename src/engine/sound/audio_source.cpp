/*
 * Runs each sound on two tracks: a Voice on the mixer, which may be empty, and a count of game
 * time that alone decides when the sound is over. Play and PlayOneShot start both, and Stop ends
 * both. Update passes volume changes to the voices, then advances the counts and drops what has
 * finished.
 */
#include "engine/sound/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 3;

float ClampPitch(float pitch) {
  // The finite test comes first because std::clamp would let NaN through. The lower bound also
  // keeps the division in PlayOneShot away from zero.
  return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1;
}

int64_t Frame() {
  return World::Current().clock().frameCount;
}

}  // namespace

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  LogWarning(std::string("[Audio] ") + what + " on '" + object().path() + "', which is disabled or inactive");
  return false;
}

void AudioSource::Play() {
  // Stopping comes before the checks, so a Play that is refused still ends the previous clip.
  // One-shots are left alone.
  StopVoice(_voice);
  _playing.reset();
  _paused = false;
  _time = 0;
  if (!clip || clip->length() <= 0 || !CanPlay("Play")) return;
  _playing = clip;
  // Loop and pitch are copied because the mixer has them fixed from here on; later changes to the
  // public fields must not make the count drift from the sound.
  _looping = loop;
  _playPitch = ClampPitch(pitch);
  _startFrame = Frame();
  _appliedVolume = EffectiveVolume();
  _voice = StartVoice(*clip, _playPitch, _looping, _appliedVolume, group);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || oneShot->length() <= 0 || !CanPlay("PlayOneShot")) return;
  OneShot shot;
  shot.pitch = ClampPitch(pitch);
  // Real seconds, with pitch already divided out: a 2 s clip at pitch 0.5 lasts 4 s.
  shot.remaining = oneShot->length() / shot.pitch;
  shot.volumeScale = volumeScale;
  shot.startFrame = Frame();
  shot.voice = StartVoice(*oneShot, shot.pitch, false, EffectiveVolume() * volumeScale, group);
  if (_paused) SetVoicePaused(shot.voice, true);
  _oneShots.push_back(shot);
}

void AudioSource::Stop() {
  StopVoice(_voice);
  for (OneShot& shot : _oneShots) StopVoice(shot.voice);
  _oneShots.clear();
  _playing.reset();
  _paused = false;
  _time = 0;
}

void AudioSource::Pause() {
  if (!_playing && _oneShots.empty()) return;
  _paused = true;
  SetVoicePaused(_voice, true);
  for (const OneShot& shot : _oneShots) SetVoicePaused(shot.voice, true);
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  SetVoicePaused(_voice, false);
  for (const OneShot& shot : _oneShots) SetVoicePaused(shot.voice, false);
}

bool AudioSource::isPlaying() const {
  return !_paused && (_playing || !_oneShots.empty());
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Update() {
  // Comes before the pause check, so a volume changed during a pause is in place on resuming.
  if (float v = EffectiveVolume(); v != _appliedVolume) {
    _appliedVolume = v;
    SetVoiceVolume(_voice, v);
    for (const OneShot& shot : _oneShots) SetVoiceVolume(shot.voice, v * shot.volumeScale);
  }
  if (_paused || AudioListener::paused()) return;
  const int64_t frame = Frame();
  // Real seconds, as the device plays them: a slowed or paused game does not slow its sound.
  const float dt = World::Current().clock().unscaledDeltaTime;
  // A sound started during this frame begins counting on the next, whatever the update order.
  if (_playing && frame > _startFrame) {
    // Seconds of the clip, not of the clock: 0.02 s at pitch 1.5 adds 0.03.
    _time += dt * _playPitch;
    const float length = _playing->length();
    if (_time >= length) {
      if (_looping) {
        // Keeps the overshoot: 10.3 s into a 10 s loop becomes 0.3, even after a frame longer than
        // the clip.
        _time = std::fmod(_time, length);
      } else {
        StopVoice(_voice);
        _playing.reset();
        _time = 0;
      }
    }
  }
  for (OneShot& shot : _oneShots)
    if (frame > shot.startFrame) shot.remaining -= dt;
  std::erase_if(_oneShots, [](OneShot& shot) {
    if (shot.remaining > 0) return false;
    StopVoice(shot.voice);
    return true;
  });
}

}  // namespace keg
