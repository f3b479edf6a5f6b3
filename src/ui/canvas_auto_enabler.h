// CanvasAutoEnabler: switches on, when its object wakes, panels that are kept inactive in the
// scene's layout so that they stay out of the way while it is edited.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace keg {

class CanvasAutoEnabler : public Component {
 public:
  std::vector<Ref<SceneObject>> targets;

 protected:
  void Awake() override;
};

}  // namespace keg
