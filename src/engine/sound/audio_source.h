// AudioSource: plays clips from a scene object.
//
//   auto& source = object->AddComponent<AudioSource>();
//   source.clip = AudioClips::Get("music/combat");
//   source.group = MixerGroup::Music;
//   source.loop = true;
//   source.Play();
//   source.PlayOneShot(AudioClips::Get("sfx/coin"), 0.8f);
//
// isPlaying and time follow the game's frames in real (unscaled) seconds, times the pitch, and stand
// still while paused or while the listener is paused, so that game logic reads the same answers
// with or without a device. A one-shot plays on alongside the clip; Stop and Pause take them all.
// Disabling the component stops it; playOnAwake plays each time it is enabled.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/voice.h"

namespace keg {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;   // 0-1; changes apply while playing
  float pitch = 1;    // read when a sound starts; 0.05 to 3
  bool loop = false;  // read by Play; a loop restarts without a gap
  bool mute = false;
  bool playOnAwake = false;
  MixerGroup group = MixerGroup::Effects;

  // From the start, replacing whatever the clip was doing. Needs an active, enabled component.
  void Play();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const;
  bool isPaused() const { return _paused; }
  float time() const { return _time; }  // seconds into the clip

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    Voice voice;
    float remaining = 0;  // seconds of game frames left
    float volumeScale = 1;
    float pitch = 1;
    int64_t startFrame = 0;
  };
  float EffectiveVolume() const { return mute ? 0 : volume; }
  bool CanPlay(const char* what) const;

  Voice _voice;
  AudioClipPtr _playing;  // the clip that Play started, while it plays
  bool _looping = false;
  bool _paused = false;
  float _time = 0;
  float _playPitch = 1;
  float _appliedVolume = 1;
  int64_t _startFrame = 0;
  std::vector<OneShot> _oneShots;
};

}  // namespace keg
