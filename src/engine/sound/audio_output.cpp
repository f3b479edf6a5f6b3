// The mixer side of sound: the device, the channels, decoding and pitched copies of clips.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/resample.h"
#include "engine/sound/voice.h"

namespace keg {
namespace {

constexpr int kRate = 44100;  // the rate of the game's own files, so most need no conversion
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz
constexpr int kVoices = 32;
// Ceiling for a stored group level and for Gain: +20 dB is a factor of 10^(20/20) = 10, which
// MixVolume then cuts to full scale.
constexpr float kMaxDb = 20;

// Bookkeeping for the mixer channel of the same index. The serial stays set after a sound runs out
// by itself, so a nonzero serial does not prove that the channel is still sounding.
struct Channel {
  uint32_t serial = 0;  // 0: nobody's
  MixerGroup group = MixerGroup::Effects;
  float volume = 1;
  bool paused = false;  // by its source, apart from the listener's pause
};

struct Output {
  // Set by the first Open, so that a machine without a device is not probed again for each sound.
  bool tried = false;
  bool open = false;
  bool silent = false;
  bool listenerPaused = false;
  float groupDb[2] = {0, 0};
  uint32_t nextSerial = 1;
  Channel channels[kVoices];
  // Not owning: a decoded clip takes itself out when it is destroyed, and Close walks the list to
  // free the chunks while the mixer is still up.
  std::vector<AudioClip*> decodedClips;  // in order of first play
};

// Never destroyed: clips may outlive any static that would hold this.
Output& Out() {
  static Output* output = new Output;
  return *output;
}

int MixVolume(const Channel& c) {
  float gain = c.volume * AudioMixer::Gain(Out().groupDb[static_cast<int>(c.group)]);
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Turns a voice into its channel record, or null when the voice is empty, the device is closed or
// the channel has since been given to another sound. Callers must go through this before touching
// a channel by number, or they could stop somebody else's sound.
Channel* Owned(const Voice& voice) {
  if (!Out().open || voice.channel < 0 || voice.channel >= kVoices) return nullptr;
  Channel& c = Out().channels[voice.channel];
  return c.serial == voice.serial ? &c : nullptr;
}

}  // namespace

// The decoded sound of a clip, and its pitched copies.
struct AudioClip::Decoded {
  // Null when decoding failed.
  Mix_Chunk* original = nullptr;
  struct Pitched {
    std::vector<int16_t> pcm;  // the chunk points into this
    Mix_Chunk* chunk = nullptr;
  };
  // Keyed by PitchKey: the copy for pitch 1.23 is under 123.
  std::map<int, Pitched> pitched;

  // Mix_FreeChunk also halts channels playing the chunk, so this must run before the pcm vectors
  // go, which happens when the members are destroyed after this body. A quick-loaded chunk does
  // not own its samples, so they are not freed twice.
  ~Decoded() {
    for (auto& [key, p] : pitched) Mix_FreeChunk(p.chunk);
    if (original) Mix_FreeChunk(original);
  }
};

struct ClipAccess {
  // Needs an open device, because Mix_LoadWAV converts to the device's format. Decodes on first
  // use, then makes and keeps one resampled copy for each pitch key; returns null if the clip
  // cannot be decoded.
  static Mix_Chunk* Chunk(AudioClip& clip, float pitch) {
    // Created even if decoding then fails, so a broken file is logged once and not read again
    // until Forget.
    if (!clip._decoded) {
      clip._decoded = std::make_unique<AudioClip::Decoded>();
      clip._decoded->original = Mix_LoadWAV(clip.path().c_str());
      if (!clip._decoded->original)
        LogError("[Audio] cannot decode '" + clip.path() + "': " + std::string(Mix_GetError()));
      Out().decodedClips.push_back(&clip);
    }
    AudioClip::Decoded& d = *clip._decoded;
    int key = PitchKey(pitch);
    // Pitches that round to 100, such as 0.996 or 1.004, play the original.
    if (!d.original || key == 100) return d.original;
    auto found = d.pitched.find(key);
    if (found != d.pitched.end()) return found->second.chunk;
    // The chunk is 16-bit stereo: the device was opened with no format changes allowed.
    std::span<const int16_t> pcm(reinterpret_cast<const int16_t*>(d.original->abuf),
                                 d.original->alen / sizeof(int16_t));
    AudioClip::Decoded::Pitched& p = d.pitched[key];
    // Uses the rounded pitch, so the shared copy does not depend on which of 1.234 and 1.23 was
    // asked for first.
    p.pcm = ResamplePcm16(pcm, kOutputChannels, static_cast<float>(key) / 100);
    // The mixer reads p.pcm in place without copying, so the vector must stay unchanged for as
    // long as the chunk exists.
    p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.pcm.data()),
                                static_cast<Uint32>(p.pcm.size() * sizeof(int16_t)));
    return p.chunk;
  }
  static void Forget(AudioClip& clip) { clip._decoded.reset(); }
};

AudioClip::AudioClip() = default;

// Defined here because deleting _decoded needs the complete Decoded type.
AudioClip::~AudioClip() {
  if (_decoded) std::erase(Out().decodedClips, this);
}

float AudioMixer::Gain(float decibels) {
  if (decibels <= kSilentDb) return 0;
  return std::pow(10.0f, std::min(decibels, kMaxDb) / 20);
}

void AudioMixer::SetGroupDb(MixerGroup group, float decibels) {
  Output& out = Out();
  // Stored even with the device closed, so sounds started after it opens get this level.
  out.groupDb[static_cast<int>(group)] = std::clamp(decibels, kSilentDb, kMaxDb);
  if (!out.open) return;
  for (int i = 0; i < kVoices; ++i)
    if (out.channels[i].serial && out.channels[i].group == group) Mix_Volume(i, MixVolume(out.channels[i]));
}

float AudioMixer::groupDb(MixerGroup group) {
  return Out().groupDb[static_cast<int>(group)];
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  if (name == "BGMVolume") {
    SetGroupDb(MixerGroup::Music, decibels);
  } else if (name == "SFXVolume") {
    SetGroupDb(MixerGroup::Effects, decibels);
  } else {
    return false;
  }
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) {
  if (name == "BGMVolume") return groupDb(MixerGroup::Music);
  if (name == "SFXVolume") return groupDb(MixerGroup::Effects);
  return std::nullopt;
}

void AudioListener::SetPaused(bool paused) {
  Output& out = Out();
  if (out.listenerPaused == paused) return;
  out.listenerPaused = paused;
  if (!out.open) return;
  for (int i = 0; i < kVoices; ++i) {
    if (!out.channels[i].serial) continue;
    if (paused) {
      // The channel's own paused flag is left alone here, so that lifting the listener's pause
      // wakes just the sounds their sources had not paused themselves.
      Mix_Pause(i);
    } else if (!out.channels[i].paused) {
      Mix_Resume(i);
    }
  }
}

bool AudioListener::paused() {
  return Out().listenerPaused;
}

bool AudioDevice::Open() {
  Output& out = Out();
  if (out.tried) return out.open;
  out.tried = true;
  if (out.silent) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("[Audio] no audio, running silent: " + std::string(SDL_GetError()));
    return false;
  }
  // A missing decoder does not stop the device from opening; a clip that then fails to decode
  // simply yields no voice.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    LogWarning("[Audio] no Ogg decoder: " + std::string(Mix_GetError()));
  // No format changes allowed: SDL converts for the hardware, and every chunk is 16-bit stereo,
  // which the pitch resampler relies on.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
    LogWarning("[Audio] no audio device, running silent: " + std::string(Mix_GetError()));
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kVoices);
  out.open = true;
  return true;
}

void AudioDevice::Close() {
  Output& out = Out();
  out.tried = false;
  if (!out.open) return;
  // Order matters: playback stops, then the chunks are freed, and only then does the mixer close.
  Mix_HaltChannel(-1);
  auto clips = std::move(out.decodedClips);
  out.decodedClips.clear();
  for (AudioClip* clip : clips) ClipAccess::Forget(*clip);
  // nextSerial is not reset, so a voice held from before does not match a sound started after
  // reopening.
  for (Channel& c : out.channels) c = Channel{};
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  out.open = false;
}

bool AudioDevice::isOpen() {
  return Out().open;
}

void AudioDevice::SetSilent(bool silent) {
  if (silent) Close();
  Out().silent = silent;
  Out().tried = false;
}

// Does the decoding and resampling ahead of time, so that a later StartVoice at the same pitch key
// finds its chunk ready. Returns the length in frames, or 0 without a device or a decodable clip.
int64_t AudioDevice::Prepare(const AudioClip& clip, float pitch) {
  if (!Open()) return 0;
  Mix_Chunk* chunk = ClipAccess::Chunk(const_cast<AudioClip&>(clip), pitch);
  // A frame is 2 channels of 2 bytes, so 176400 bytes are 44100 frames.
  return chunk ? chunk->alen / (kOutputChannels * sizeof(int16_t)) : 0;
}

int AudioDevice::playingVoices() {
  if (!Out().open) return 0;
  int playing = 0;
  for (int i = 0; i < kVoices; ++i)
    if (Out().channels[i].serial && Mix_Playing(i)) ++playing;
  return playing;
}

Voice StartVoice(const AudioClip& clip, float pitch, bool loop, float volume, MixerGroup group) {
  if (!AudioDevice::Open()) return {};
  Mix_Chunk* chunk = ClipAccess::Chunk(const_cast<AudioClip&>(clip), pitch);
  if (!chunk) return {};
  Output& out = Out();
  // Start muted and paused when the listener is paused, so that not a sample slips out.
  bool hold = out.listenerPaused;
  // Mix_Playing also counts paused channels as busy, so a paused sound keeps its place.
  int channel = -1;
  for (int i = 0; i < kVoices && channel < 0; ++i)
    if (!Mix_Playing(i)) channel = i;
  if (channel < 0) return {};  // every channel busy: this one goes unheard
  Channel& c = out.channels[channel];
  // The fresh serial makes any older voice for this channel stale.
  c = Channel{out.nextSerial++, group, volume, false};
  // Skips 0 when the counter wraps, since 0 marks a free record.
  if (out.nextSerial == 0) out.nextSerial = 1;
  Mix_Volume(channel, hold ? 0 : MixVolume(c));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    c = Channel{};
    return {};
  }
  if (hold) {
    Mix_Pause(channel);
    // Once paused, the channel can take its real volume, ready for the listener to resume.
    Mix_Volume(channel, MixVolume(c));
  }
  return {channel, c.serial};
}

void StopVoice(Voice& voice) {
  if (Channel* c = Owned(voice)) {
    Mix_HaltChannel(voice.channel);
    *c = Channel{};
  }
  // Emptied even when the voice was already stale.
  voice = {};
}

void SetVoicePaused(const Voice& voice, bool paused) {
  Channel* c = Owned(voice);
  if (!c) return;
  // Recorded even while the listener is paused: AudioListener::SetPaused reads it later to decide
  // whether to resume this channel.
  c->paused = paused;
  if (paused) {
    Mix_Pause(voice.channel);
  } else if (!Out().listenerPaused) {
    Mix_Resume(voice.channel);
  }
}

void SetVoiceVolume(const Voice& voice, float volume) {
  Channel* c = Owned(voice);
  if (!c) return;
  // Kept in the record so that SetGroupDb can work out the mix again without asking the source.
  c->volume = volume;
  Mix_Volume(voice.channel, MixVolume(*c));
}

}  // namespace keg
