// What a listener would hear right now, from the sources in the world: for the tools that watch
// the game, and for checks that muting really silences it. A source counts when it plays, is not
// muted or at volume 0, its mixer group is above silence and the listener is not paused. These
// answer the same with or without a device, as AudioSource does.
#pragma once

#include <optional>
#include <string>

#include "engine/sound/audio_mixer.h"

namespace keg {

class AudioSource;
class World;

bool Heard(const AudioSource& source);
// The clip of the first heard source of the group, or nothing when the group is quiet.
std::optional<std::string> HeardClip(World& world, MixerGroup group);
// How many sources of the group are heard.
int HeardCount(World& world, MixerGroup group);

}  // namespace keg
