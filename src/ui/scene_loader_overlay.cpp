#include "ui/scene_loader_overlay.h"

#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"

namespace keg {

void SceneLoaderOverlay::Load() {
  if (_isLoading) return;
  StartRoutine(CoLoad());
}

Routine SceneLoaderOverlay::CoLoad() {
  _isLoading = true;
  if (loadingCg) {
    loadingCg->object().SetActive(true);
    loadingCg->alpha = 1;
    loadingCg->blocksRaycasts = true;
    loadingCg->interactable = true;
  }
  co_await NextFrame();  // the cover is drawn before the load begins

  World& world = World::Current();
  std::shared_ptr<AsyncLoad> load = world.LoadSceneAsync(targetScene);
  if (!load) {
    // An unknown scene (the world has logged it): a cover left up would block the screen for good.
    Uncover();
    co_return;
  }
  load->allowActivation = false;
  float elapsed = 0;
  while (!load->done) {
    elapsed += world.clock().unscaledDeltaTime;
    if (elapsed >= minShowTime) load->allowActivation = true;
    co_await NextFrame();
  }
}

void SceneLoaderOverlay::Uncover() {
  _isLoading = false;
  if (!loadingCg) return;
  loadingCg->alpha = 0;
  loadingCg->blocksRaycasts = false;
  loadingCg->object().SetActive(false);
}

}  // namespace keg
