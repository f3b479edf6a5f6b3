// PlayerNameTextUI: a label with the player's name. It waits, frame by frame and without a time
// limit, for the save store to load, then shows the name and follows every rename. Until then,
// and for a blank name, it shows emptyText.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Label;

class PlayerNameTextUI : public Component {
 public:
  // The label on its own object when empty.
  Ref<Label> nameText;
  std::string emptyText = "Player";
  // "{0}" stands for the name.
  std::string format = "{0}";

  void Refresh();
  void SetText(const std::string& name);
  bool bound() const { return _subscribed; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine CoWaitForSave();
  void OnNameChanged(const std::string& name) { SetText(name); }

  bool _subscribed = false;
  RoutineHandle _waitRoutine;
};

}  // namespace keg
