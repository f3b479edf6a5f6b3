/*
 * Covers the screen and brings analytics up for a run start. InitializeRunServices is awaited
 * first, and RecordRunStart follows once it gave true. A platform without analytics counts as
 * ready and records nothing.
 */
#include "meta/stages/run_start_services.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "platform/analytics.h"
#include "platform/platform_services.h"

namespace keg {

void ShowLoadingCover(CanvasGroup* cover, bool on) {
  if (!cover) return;
  cover->object().SetActive(on);
  cover->alpha = on ? 1.0f : 0.0f;
  cover->blocksRaycasts = on;
  cover->interactable = on;
}

Task<bool> InitializeRunServices() {
  Analytics* analytics = Platform().analytics;
  if (!analytics || analytics->initialized()) co_return true;
  try {
    // A throw from the start-up becomes a false result here, so the caller can take its loading
    // cover down.
    co_await analytics->Initialize();
  } catch (const std::exception& error) {
    LogError(std::string("Vantor Services Init Failed: ") + error.what());
    co_return false;
  }
  co_return true;
}

void RecordRunStart(std::string_view eventName) {
  Analytics* analytics = Platform().analytics;
  if (!analytics) return;
  analytics->StartDataCollection();
  analytics->RecordEvent(eventName);
}

}  // namespace keg
