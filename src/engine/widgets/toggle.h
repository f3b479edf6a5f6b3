// Toggle: a Selectable that a tap switches on and off; its graphic (a check mark) shows while on.
// In a ToggleGroup at most one is on (tabs): switching one on switches the others off, and
// unless the group allows it, tapping the one that is on leaves it on.
#pragma once

#include <vector>

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return _on; }
  void SetIsOn(bool on) { Set(on, true); }
  // For code that mirrors state into the toggle (loading settings): nothing is told.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return _group.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEvent& event) override;
  void CopyStateFrom(const Component& source) override;

 protected:
  void OnEnable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool _on = false;
  Ref<ToggleGroup> _group;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // The toggle that is on, if any.
  Toggle* activeToggle() const;
  const std::vector<Ref<Toggle>>& toggles() const { return _toggles; }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  void TurnedOn(Toggle& toggle, bool notify);

  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace keg
