#include "meta/home/button_scale_selector.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

int ClampIndex(int index) {
  return std::clamp(index, 0, 2);
}

}  // namespace

void ButtonScaleSelector::Awake() {
  // A duplicate leaves before it binds any click or touches a scale.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<ButtonScaleSelector>(this);
  InitIfNeeded();
  _selected = ClampIndex(defaultSelectedIndex);
  ApplyScale();
}

void ButtonScaleSelector::OnEnable() {
  // Keeps a duplicate turned away by Awake from setting itself up here.
  if (I.get() != this) return;
  InitIfNeeded();
  ApplyScale();
}

void ButtonScaleSelector::OnDestroy() {
  // Only the registered instance clears I, so the end of a duplicate leaves the working one in
  // place.
  if (I.get() == this) I = nullptr;
}

void ButtonScaleSelector::InitIfNeeded() {
  // Without this guard each enable would add another set of click listeners.
  if (_inited) return;
  _inited = true;
  CacheButtonsAndRects();
  BindClicks();
  _selected = ClampIndex(defaultSelectedIndex);
}

void ButtonScaleSelector::CacheButtonsAndRects() {
  if (autoCollectFromChildren) {
    size_t slot = 0;
    for (SceneObject* child : object().children()) {
      if (slot == buttons.size()) break;
      // Children without a Button use up no slot. If fewer than three are found, the remaining
      // slots keep what they held.
      if (Button* button = child->GetComponent<Button>()) buttons[slot++] = button;
    }
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    _btnRT[i] = buttons[i] ? buttons[i]->object().GetComponent<RectTransform>() : nullptr;
}

void ButtonScaleSelector::BindClicks() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button* button = buttons[i].get();
    if (!button) continue;
    const int index = ClampIndex(static_cast<int>(i));
    button->onClick.AddListener(*this, [this, index] {
      if (index == _selected) return;
      _selected = index;
      ApplyScale();
    });
  }
}

void ButtonScaleSelector::ApplyScale() {
  // Looks the buttons up again while any rectangle is missing, so a bar with fewer than three
  // buttons repeats the search on every call.
  if (std::ranges::any_of(_btnRT, [](const Ref<RectTransform>& rt) { return !rt; })) CacheButtonsAndRects();
  for (size_t i = 0; i < _btnRT.size(); ++i)
    if (RectTransform* rt = _btnRT[i].get())
      rt->object().SetLocalScale(static_cast<int>(i) == _selected ? selectedScale : normalScale);
}

// An index outside 0..2 is clamped, so 7 selects the third button. With force, the scales are
// applied again even if the choice is unchanged.
void ButtonScaleSelector::Select(int index, bool force) {
  index = ClampIndex(index);
  if (!force && index == _selected) return;
  _selected = index;
  ApplyScale();
}

void ButtonScaleSelector::SelectByIndex(int index) {
  _selected = ClampIndex(index);
  ApplyScale();
}

}  // namespace keg
