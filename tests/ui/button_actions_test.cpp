/*
 * Tests the small components behind buttons and hidden panels: going back to the start scene,
 * opening a link, reporting a click and switching panels on at wake. Each test builds its own
 * World, adds the component to an object, calls its handler directly and checks what comes out:
 * the active scene, the recorded arguments or the captured log.
 */
#include "ui/button_actions.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "platform/analytics.h"
#include "platform/links.h"
#include "support/captured_log.h"
#include "ui/canvas_auto_enabler.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(ButtonActions, BackToStartUnpausesTheGame) {
  test::CapturedLog log;
  World world;
  world.RegisterScene("Start", [] { SceneObject::Create("Lobby"); });
  world.RegisterScene("Game", [] { SceneObject::Create("Retry")->AddComponent<GoToStartScene>(); });
  world.LoadScene("Game");
  world.Step(kFrame);
  // A stopped clock must not follow the player into the next scene: Go has to bring the scale back
  // to 1.
  world.SetTimeScale(0);
  world.FindObjectOfType<GoToStartScene>()->Go();
  world.Step(kFrame);
  EXPECT_EQ(world.activeScene().name(), "Start");
  EXPECT_EQ(world.clock().timeScale, 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "RETRY CLICKED"), 1);
}

TEST(ButtonActions, LinksAndClicksGoToTheirServices) {
  World world;
  std::vector<std::vector<std::string>> started;
  LinkOpener links([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return std::string();
  });
  auto& link = SceneObject::Create("Cafe")->AddComponent<OpenURLButton>();
  link.url = "https://example.org/cafe";
  // Without an opener this call must be dropped, not kept for later, so only the second Open is
  // recorded.
  link.Open();
  link.links = &links;
  link.Open();
  ASSERT_EQ(started.size(), 1u) << "no opener, no link";
  EXPECT_EQ(started[0].back(), "https://example.org/cafe");

  LogAnalytics analytics;
  Task<bool> init = analytics.Initialize();
  world.Step(kFrame);
  ASSERT_TRUE(init.done());
  auto& button = SceneObject::Create("Shop")->AddComponent<AnalyticsButton>();
  button.buttonId = "lobby_shop";
  button.analytics = &analytics;
  test::CapturedLog log;
  button.OnClick();
  EXPECT_EQ(log.Count(LogLevel::Info, "Analytics: button_click button_id=\"lobby_shop\""), 1) << log.Text();
}

TEST(ButtonActions, HiddenPanelsComeOnWhenTheirSceneWakes) {
  World world;
  SceneObject* panel = nullptr;
  world.BuildDormant([&] {
    panel = SceneObject::Create("Panel");
    panel->SetActive(false);
    auto& enabler = SceneObject::Create("Enabler")->AddComponent<CanvasAutoEnabler>();
    // The empty reference comes first to show that it is skipped and the panel after it is still
    // switched on. No step follows, so the wake at the end of the block does the work.
    enabler.targets = {Ref<SceneObject>(), Ref<SceneObject>(panel)};
  });
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace keg
