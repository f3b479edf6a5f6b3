#include <array>

#include "engine/widgets/image.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr int kPageSortOrder = kHomeSortOrder + 1;
constexpr int kBottomBarSortOrder = kLobbyPopupSortOrder - 10;
constexpr float kBottomBarHeight = 190;
constexpr Vec2 kBarButton{300, 150};

Widget Page(std::string name) {
  Widget page = Screen(std::move(name), kPageSortOrder);
  Icon(page, "Backdrop", "world/bg_forest", {1080, 1920}).Fill().Get<Image>().preserveAspect = false;
  page.Active(false);
  return page;
}

}  // namespace

LobbyPages BuildLobbyPages(Widget home) {
  LobbyPages pages{home, Page("ShopPage"), Page("UnitPage"), Screen("BottomBar", kBottomBarSortOrder)};
  Widget bar = Panel(pages.bottomBar, "Bar", PanelLook::Navy).Dock(Edge::Bottom, kBottomBarHeight);
  Widget row = Row(bar, "Buttons", 24).Fill(16);
  const std::array<std::pair<const char*, Widget*>, 3> entries = {
      {{"상점", &pages.shop}, {"홈", &pages.home}, {"유닛", &pages.unit}}};
  for (const auto& [caption, shown] : entries) {
    ThemedButton& button = ActionButton(row, caption, caption, Tone::Blue, kBarButton);
    button.onClick.AddAuthored([pages, shown = *shown] {
      for (Widget page : {pages.shop, pages.unit}) page.Active(&page.object() == &shown.object());
    });
  }
  return pages;
}

}  // namespace keg
