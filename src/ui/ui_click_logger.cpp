/*
 * Polls the event system each frame and, on the frame the primary pointer is pressed, logs one
 * numbered line per raycast hit.
 */
#include "ui/ui_click_logger.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"

namespace keg {
namespace {

constexpr int kPrimaryPointer = 0;

}  // namespace

void UIClickLogger::Update() {
  EventSystem* events = EventSystem::Current();
  if (!events) {
    if (!_warned) LogWarning("Raycaster/EventSystem not found");
    _warned = true;
    return;
  }
  // Cleared whenever an event system is found, so each absence warns once, not every frame, and a
  // later one warns again.
  _warned = false;
  if (events->PressFrame(kPrimaryPointer) != Time().frameCount) return;
  LogInfo("---- UI Raycast Results ----");
  int index = 0;
  for (const RaycastHit& hit : events->RaycastAll(events->PointerPosition(kPrimaryPointer))) {
    SceneObject& object = *hit.object;
    const Canvas* canvas = object.GetComponentInParent<Canvas>(true);
    LogInfo(Format("{0}: {1} | root={2} | canvas={3}", index++, object.name(), object.root()->name(),
                   canvas ? canvas->object().name() : std::string()));
  }
}

}  // namespace keg
