#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"

namespace keg {

using namespace kit;

void BuildUnitPage(Widget page, const LobbyContext&) {
  Widget(Centred(Text(page, "Title", "유닛", theme::kHeadline, TextLook::Gold)).object())
      .Size({900, 110})
      .At(540, 260);
}

}  // namespace keg
