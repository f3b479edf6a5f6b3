/*
 * Heard joins a source's own state, the listener's pause and the group's level into one answer,
 * and the other two functions apply it while scanning the world.
 */
#include "engine/sound/heard_sound.h"

#include "engine/scene/world.h"
#include "engine/sound/audio_source.h"

namespace keg {

bool Heard(const AudioSource& source) {
  if (!source.isPlaying() || source.mute || source.volume <= 0 || AudioListener::paused()) return false;
  // Gain returns exactly 0 at or below kSilentDb, so no tolerance is needed.
  return AudioMixer::Gain(AudioMixer::groupDb(source.group)) > 0;
}

std::optional<std::string> HeardClip(World& world, MixerGroup group) {
  for (const AudioSource* source : world.FindObjectsOfType<AudioSource>())
    if (source->group == group && source->clip && Heard(*source)) return source->clip->name();
  return std::nullopt;
}

int HeardCount(World& world, MixerGroup group) {
  int count = 0;
  for (const AudioSource* source : world.FindObjectsOfType<AudioSource>())
    if (source->group == group && Heard(*source)) ++count;
  return count;
}

}  // namespace keg
