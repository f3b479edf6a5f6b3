// Button: a Selectable that calls onClick when tapped.
//
// A tap is a press and a release on the button with no drag between (dragging a list that holds
// the button scrolls the list instead). Taps on a button that is not interactable do nothing, but
// code may still call onClick.Invoke() or Press() on it.
#pragma once

#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_event.h"

namespace keg {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  // What a tap does, whether or not the button is interactable.
  void Press() { onClick.Invoke(); }

  void OnPointerClick(PointerEvent& event) override;
};

}  // namespace keg
