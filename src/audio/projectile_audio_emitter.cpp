#include "audio/projectile_audio_emitter.h"

#include "audio/audio_flow.h"

namespace keg {

void ProjectileAudioEmitter::OnEnable() {
  switch (soundType) {
    case ProjectileSoundType::DragonBreath:
      AudioFlow::PlayDragonBreath();
      return;
    case ProjectileSoundType::OakBarrel:
      AudioFlow::PlayOakBarrel();
      return;
    case ProjectileSoundType::Arrow:
      break;
  }
  // Arrow, and any value that authored data may have put here.
  AudioFlow::PlayArrow();
}

}  // namespace keg
