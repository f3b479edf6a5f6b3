// ProjectileAudioEmitter: a projectile's launch sound, played each time its object is enabled, so
// that a pooled projectile sounds on every reuse.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class ProjectileAudioEmitter : public Component {
 public:
  enum class ProjectileSoundType { Arrow = 0, OakBarrel = 1, DragonBreath = 2 };

  ProjectileSoundType soundType = ProjectileSoundType::Arrow;

 protected:
  void OnEnable() override;
};

}  // namespace keg
