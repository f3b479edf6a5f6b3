// The sound output: the device, the two mixer groups and the listener's pause.
//
// The device opens by itself the first time a sound plays. Without one (no sound card, or
// SDL_AUDIODRIVER naming a driver that fails) the game runs silent and every AudioSource answers
// exactly as it would with sound: its state follows the game's frames, never the audio thread.
// SDL_AUDIODRIVER=dummy opens a device that plays into nothing, for machines without speakers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace keg {

class AudioClip;

enum class MixerGroup { Music = 0, Effects = 1 };

// Group volumes in decibels, as the settings screen sets them: "BGMVolume" (Music) and "SFXVolume"
// (Effects). 0 dB is full volume; -80 dB and below is silence; at most +20 dB.
class AudioMixer {
 public:
  static constexpr float kSilentDb = -80;
  // False for an unknown name.
  static bool SetFloat(std::string_view name, float decibels);
  static std::optional<float> GetFloat(std::string_view name);
  static void SetGroupDb(MixerGroup group, float decibels);
  static float groupDb(MixerGroup group);
  // The linear gain that a group's decibels stand for: 0 at -80 dB, 1 at 0 dB.
  static float Gain(float decibels);
};

class AudioListener {
 public:
  // Pauses every sound, and the time of every AudioSource, until unpaused. Sounds started while
  // paused wait too.
  static void SetPaused(bool paused);
  static bool paused();
};

class AudioDevice {
 public:
  // Idempotent. False when there is no device: the game then runs silent.
  static bool Open();
  // Stops every sound and frees the decoded ones; the next sound opens the device again. Call it
  // on quitting.
  static void Close();
  static bool isOpen();
  // Keeps the device closed (tools, bots and tests that want no sound), or lets it open again.
  static void SetSilent(bool silent);
  // Decodes the clip at that pitch now, so that its first play does not stall a frame. Answers
  // the frames of sound that the mixer will play (at 44.1 kHz), or 0 when silent.
  static int64_t Prepare(const AudioClip& clip, float pitch = 1);
  // Sounds the mixer is playing right now; always 0 when silent.
  static int playingVoices();
};

}  // namespace keg
