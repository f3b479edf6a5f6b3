#include "scenes/scenes.h"

#include "engine/render/animation/animation_set.h"
#include "engine/scene/world.h"
#include "scenes/run/game_scene.h"
#include "scenes/workshop/workshop.h"

namespace keg {

void RegisterScenes(World& world) {
  // The Workshop opens first until the game's own screens are in.
  world.RegisterScene("Workshop", [] {
    const AnimationSet* animations = AnimationSet::Current();
    BuildWorkshop(animations ? animations->Controller("unit") : nullptr);
  });
  world.RegisterScene("Game", [] { BuildGameScene("Game"); });
  world.RegisterScene("HardGame", [] { BuildGameScene("HardGame"); });
}

}  // namespace keg
