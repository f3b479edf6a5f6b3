// DropAltar: a place outside the board that takes a dragged unit (the legend shop's sacrifice
// altar). The run's altar derives from it; the drag only needs these few things of it.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace keg {

class SceneObject;

class DropAltar : public Component {
 public:
  // Set on the altar under the pointer during a drag.
  bool isDragHovering = false;

  // True when the altar took the unit (and emptied its cell); false leaves the drop to the board.
  virtual bool TryAcceptDraggedUnit(SceneObject& unit) = 0;
  // A drag started or ended somewhere: altars show it. One that stops showing drops its hover.
  static void SetGlobalDragActive(bool active);
  bool dragActive() const { return _dragActive; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnDragActiveChanged() {}

 private:
  bool _dragActive = false;
};

}  // namespace keg
