/*
 * Turns pointer, focus and interactable flags into one state and shows it as a tint, a sunk face
 * and a swapped picture. The handlers set _down, _inside or _selected, state() ranks them, and
 * ApplyState() draws the result. Pointer changes are drawn at once; focus, group and colour
 * changes wait for LateUpdate(), which compares with _shownState and _shownColors. A handler that
 * calls ApplyState() stores _shownState as well, or the next LateUpdate() would start the same
 * fade again.
 */
#include "engine/widgets/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

// Alpha is left alone, so the multiplier changes brightness but not opacity: (1, 0.8, 0.6, 1) by
// 0.5 gives (0.5, 0.4, 0.3, 1).
Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

void Selectable::SetInteractable(bool interactable) {
  if (_interactable == interactable) return;
  _interactable = interactable;
  if (!interactable) {
    // Forget the press, so that the control does not come back pressed when it is made
    // interactable again.
    _down = false;
    if (_selected) {
      if (auto* events = EventSystem::Current(); events && events->selected() == &object())
        events->ClearSelection();
    }
  }
  // An inactive control is not drawn here; OnEnable() applies its state later.
  if (isActiveAndEnabled()) ApplyState(state(), false);
  _shownState = state();
}

bool Selectable::IsInteractable() const {
  return _interactable && GroupStateOf(object()).interactable;
}

// The order of the tests is the priority. A press that slides off keeps _down, so it shows
// Selected or Normal outside and Pressed again on return.
Selectable::State Selectable::state() const {
  if (!IsInteractable()) return State::Disabled;
  if (_down && _inside) return State::Pressed;
  if (_selected) return State::Selected;
  if (_inside) return State::Highlighted;
  return State::Normal;
}

void Selectable::Select() {
  if (auto* events = EventSystem::Current()) events->SetSelected(&object());
}

void Selectable::OnPointerDown(PointerEvent& event) {
  if (event.button != 0 || !IsInteractable()) return;
  _down = true;
  // A press counts as inside even if no enter event came before it.
  _inside = true;
  Select();
  ApplyState(state(), false);
  _shownState = state();
}

void Selectable::OnPointerUp(PointerEvent& event) {
  // Interactability is not tested, so a release still clears _down if the control was disabled in
  // mid-press.
  if (event.button != 0) return;
  _down = false;
  ApplyState(state(), false);
  _shownState = state();
}

void Selectable::OnPointerEnter(PointerEvent&) {
  _inside = true;
  ApplyState(state(), false);
  _shownState = state();
}

void Selectable::OnPointerExit(PointerEvent&) {
  _inside = false;
  ApplyState(state(), false);
  _shownState = state();
}

void Selectable::OnSelect() {
  _selected = true;
}

void Selectable::OnDeselect() {
  _selected = false;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  _shownState = state();
  ApplyState(_shownState, true);
}

// Applying Normal at once lifts a sunk target and puts the enabled picture back, since no
// LateUpdate() will finish the job.
void Selectable::OnDisable() {
  _down = _inside = false;
  ApplyState(State::Normal, true);
}

void Selectable::LateUpdate() {
  State now = state();
  if (now == _shownState && colors == _shownColors) return;
  // Same state but new colours: the tint jumps instead of fading.
  bool recoloured = now == _shownState;
  _shownState = now;
  ApplyState(now, recoloured);
}

Routine Selectable::CoFade(Color from, Color to, float seconds) {
  co_await Tween(seconds, Clock::Real, [this, from, to](float t) {
    if (Graphic* g = targetGraphic.get()) g->SetStateTint(Lerp(from, to, t));
  });
}

void Selectable::ApplyState(State s, bool instant) {
  Color tint = colors.normal;
  switch (s) {
    case State::Normal:
      break;
    case State::Highlighted:
      tint = colors.highlighted;
      break;
    case State::Pressed:
      tint = colors.pressed;
      break;
    case State::Selected:
      tint = colors.selected;
      break;
    case State::Disabled:
      tint = colors.disabled;
      break;
  }
  tint = Scaled(tint, colors.colorMultiplier);
  // Stored even without a graphic, or LateUpdate() would see a colour change every frame.
  _shownColors = colors;
  if (Graphic* g = targetGraphic.get()) {
    // Two running fades would both write the tint. The new one starts from the tint now shown, so
    // an interrupted fade does not jump.
    StopRoutine(_fade);
    if (instant || colors.fadeDuration <= 0 || !object().activeInHierarchy())
      g->SetStateTint(tint);
    else
      _fade = StartRoutine(CoFade(g->stateTint(), tint, colors.fadeDuration));
    if (auto* image = dynamic_cast<Image*>(g); image && disabledSprite) {
      bool grey = s == State::Disabled;
      // _swapped lets the enabled picture be saved once; a second Disabled pass would otherwise
      // save the disabled sprite over it.
      if (grey && !_swapped) {
        _enabledSprite = image->sprite();
        image->SetSprite(disabledSprite);
        _swapped = true;
      } else if (!grey && _swapped) {
        image->SetSprite(_enabledSprite);
        _swapped = false;
      }
    }
  }
  bool sink = s == State::Pressed && pressedSink != 0;
  // The move is relative to the current position, so _sunk makes sure each step down is taken once
  // and undone once.
  if (RectTransform* target = sinkTarget.get(); target && sink != _sunk) {
    target->SetAnchoredY(target->anchoredPosition().y + (sink ? -pressedSink : pressedSink));
    _sunk = sink;
  }
}

void Selectable::CopyStateFrom(const Component& source) {
  auto& s = static_cast<const Selectable&>(source);
  colors = s.colors;
  pressedSink = s.pressedSink;
  disabledSprite = s.disabledSprite;
  _interactable = s._interactable;
}

}  // namespace keg
