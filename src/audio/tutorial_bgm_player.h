// TutorialBgmPlayer: plays the tutorial's tune only until the app's audio manager exists, then
// removes its own object, which ends the tune. It ignores the mute choice: the manager that owns
// that choice is exactly what is not there yet.
#pragma once

#include "engine/scene/component.h"
#include "engine/sound/audio_clip.h"

namespace keg {

class AudioSource;

class TutorialBgmPlayer : public Component {
 public:
  AudioClipPtr tutorialBgm;
  float volume = 0.7f;

  AudioSource* source() const { return _src.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  Ref<AudioSource> _src;
};

}  // namespace keg
