#include "engine/widgets/button.h"

namespace keg {

void Button::OnPointerClick(PointerEvent& event) {
  // A drag that ended on the button is not a tap on it.
  if (event.button != 0 || event.endedDrag || !IsInteractable()) return;
  Press();
}

}  // namespace keg
