// QRVAudioAutoPause: silences the whole app while the host app hides the game, and, when asked,
// stops game time with it. It survives scene loads; put one beside the audio manager, since it
// does not check for a second copy.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class QRVAudioAutoPause : public Component {
 public:
  bool pauseAllAudioListener = true;
  // Hidden sets the time scale to 0 and shown to 1, overriding a pause the game made itself.
  bool pauseTimeScale = false;

  void ApplyVisibility(bool visible);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace keg
