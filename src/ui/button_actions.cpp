/*
 * Turns button clicks into engine or service calls; the link and analytics handlers do nothing
 * while their service pointer is null.
 */
#include "ui/button_actions.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/analytics.h"
#include "platform/links.h"

namespace keg {

void GoToStartScene::Go() {
  LogInfo("RETRY CLICKED");
  World& world = World::Current();
  world.SetTimeScale(1);
  world.LoadScene(startSceneName);
}

void OpenURLButton::Open() {
  if (links) links->Open(url);
}

void AnalyticsButton::OnClick() {
  if (analytics) analytics->RecordEvent("button_click", {{"button_id", buttonId}});
}

}  // namespace keg
