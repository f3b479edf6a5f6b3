/*
 * Sets up a looping music source as the object wakes, then polls each frame for the audio manager
 * and destroys the object once it appears.
 */
#include "audio/tutorial_bgm_player.h"

#include "audio/audio_flow.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_source.h"

namespace keg {

void TutorialBgmPlayer::Awake() {
  auto& source = object().AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.loop = true;
  source.group = MixerGroup::Music;
  source.clip = tutorialBgm;
  source.volume = volume;
  source.Play();
  _src = source;
}

void TutorialBgmPlayer::Update() {
  if (AudioFlow::Instance) Destroy(object());
}

}  // namespace keg
