// Voice: one sound playing on the mixer, as AudioSource holds it. A voice whose sound has ended
// (or whose channel went to another sound since) is simply ignored by these calls, so a holder
// never has to know when the audio thread finished with it.
#pragma once

#include <cstdint>

#include "engine/sound/audio_mixer.h"

namespace keg {

struct Voice {
  int channel = -1;
  uint32_t serial = 0;  // which sound on that channel
  explicit operator bool() const { return channel >= 0; }
};

// Starts the clip at `pitch`, looping without a gap if asked, at `volume` (0-1) within its group.
// An empty voice when silent or when every channel is busy.
Voice StartVoice(const AudioClip& clip, float pitch, bool loop, float volume, MixerGroup group);
void StopVoice(Voice& voice);
void SetVoicePaused(const Voice& voice, bool paused);
void SetVoiceVolume(const Voice& voice, float volume);

}  // namespace keg
