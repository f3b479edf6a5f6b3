#include "scenes/scenes.h"

#include "engine/render/animation/animation_set.h"
#include "engine/scene/world.h"
#include "scenes/boot/boot_scene.h"
#include "scenes/common/ui_objects.h"
#include "scenes/run/card_shop_scene.h"
#include "scenes/run/game_scene.h"
#include "scenes/start/start_scene.h"
#include "scenes/tutorial/tutorial_scene.h"
#include "scenes/workshop/workshop.h"

namespace keg {
namespace {

std::shared_ptr<const AnimatorController> UnitAnimator() {
  const AnimationSet* animations = AnimationSet::Current();
  return animations ? animations->Controller("unit") : nullptr;
}

}  // namespace

void RegisterScenes(World& world) {
  // The boot scene signs in and routes on: it opens first.
  world.RegisterScene(kBootSceneName, [] { BuildBoot(UnitAnimator()); });
  world.RegisterScene("Workshop", [] { BuildWorkshop(UnitAnimator()); });
  // The lobby and the tutorial hold their own popup beside the run they build.
  world.RegisterScene("Game", [] {
    BuildGameScene("Game");
    BuildConfirmPopup();
  });
  world.RegisterScene("HardGame", [] {
    BuildGameScene("HardGame");
    BuildConfirmPopup();
  });
  world.RegisterScene("Start", [] { BuildStartScene(); });
  world.RegisterScene("Tutorial", [] { BuildTutorialScene(); });
  world.RegisterScene("CardShop", [] { BuildCardShopScene(); });
}

}  // namespace keg
