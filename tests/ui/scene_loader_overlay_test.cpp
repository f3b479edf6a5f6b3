/*
 * Drives a loading cover through one good and one failed scene load, counting in builds how often
 * the registered scene is built.
 */
#include "ui/scene_loader_overlay.h"

#include "engine/widgets/canvas.h"
#include "ui_fixture.h"

namespace keg::test {
namespace {

class SceneLoaderOverlayTest : public UiTest {
 protected:
  SceneLoaderOverlayTest() {
    world.RegisterScene("Start", [this] { ++builds; });
    SceneObject* cover = Box("Cover");
    cover->SetActive(false);
    overlay = &canvas->AddComponent<SceneLoaderOverlay>();
    overlay->loadingCg = &cover->AddComponent<CanvasGroup>();
  }
  SceneLoaderOverlay* overlay = nullptr;
  int builds = 0;
};

TEST_F(SceneLoaderOverlayTest, TwoPressesLoadOnceAfterTheCoverHasShown) {
  overlay->targetScene = "Start";
  // Both calls come before any frame, so the second meets a load still pending and must not start
  // another; eight frames of 0.0625 s then give exactly one build.
  overlay->Load();
  overlay->Load();
  EXPECT_TRUE(overlay->loadingCg->object().activeSelf());
  EXPECT_TRUE(overlay->loadingCg->blocksRaycasts);
  Step(8);
  EXPECT_EQ(builds, 1);
}

TEST_F(SceneLoaderOverlayTest, AnUnknownSceneTakesTheCoverAwayAgain) {
  overlay->Load();  // the default target names no scene
  Step(2);
  EXPECT_FALSE(overlay->loading());
  EXPECT_FALSE(overlay->loadingCg->object().activeSelf());
}

}  // namespace
}  // namespace keg::test
