// UIClickLogger: a debugging aid that logs, for each press of the primary pointer, every UI
// element under it, front first, with its top-level object and its canvas. It asks the live
// event system, which does the UI's raycasts.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class UIClickLogger : public Component {
 protected:
  void Update() override;

 private:
  bool _warned = false;
};

}  // namespace keg
