/*
 * Holds an on/off flag, shows it through a graphic, and keeps toggles of one group exclusive. A
 * click goes through Set(), which updates this toggle, has the group switch the others off, and
 * only then calls its own listeners, so they see the group settled.
 */
#include "engine/widgets/toggle.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/graphic.h"

namespace keg {

void Toggle::SetGroup(ToggleGroup* group) {
  if (_group.get() == group) return;
  if (ToggleGroup* old = _group.get()) old->Unregister(*this);
  _group = group;
  if (group) {
    group->Register(*this);
    // A toggle that joins while on wins over the one already on, without calling listeners.
    if (_on) group->TurnedOn(*this, false);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == _on) return;
  // Refuses code as well as taps: SetIsOn(false) on the group's active toggle does nothing unless
  // allowSwitchOff is set.
  if (!on && _group && !_group->allowSwitchOff && _group->activeToggle() == this) return;
  _on = on;
  ShowGraphic();
  if (on && _group) _group->TurnedOn(*this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->object().SetActive(_on);
}

void Toggle::OnPointerClick(PointerEvent& event) {
  if (event.button != 0 || event.endedDrag || !IsInteractable()) return;
  SetIsOn(!_on);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::CopyStateFrom(const Component& source) {
  Selectable::CopyStateFrom(source);
  _on = static_cast<const Toggle&>(source)._on;
}

Toggle* ToggleGroup::activeToggle() const {
  for (const auto& t : _toggles)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

void ToggleGroup::Register(Toggle& toggle) {
  EraseDead(_toggles);
  _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle, bool notify) {
  // Copy: a listener may move toggles between groups.
  auto toggles = _toggles;
  for (const auto& t : toggles) {
    if (!t || t.get() == &toggle || !t->isOn()) continue;
    // Written directly, because Set(false) could refuse: while two toggles are on, activeToggle()
    // may still return this older one.
    t->_on = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

}  // namespace keg
