// SaveStatusUI: a notice that stays up while the save store keeps failing to read the player's
// record, so that the blank counters beside it read as "not known yet" rather than as an empty
// account. The store tries again on its own; the notice goes once the record is held.
#pragma once

#include "engine/scene/component.h"

namespace keg {

class SceneObject;

class SaveStatusUI : public Component {
 public:
  Ref<SceneObject> root;  // the notice; hidden while the record is held or still on its first read

 protected:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace keg
