/*
 * Activates each listed object once on waking, skipping empty references.
 */
#include "ui/canvas_auto_enabler.h"

#include "engine/scene/scene_object.h"

namespace keg {

void CanvasAutoEnabler::Awake() {
  for (const Ref<SceneObject>& target : targets)
    if (target) target->SetActive(true);
}

}  // namespace keg
