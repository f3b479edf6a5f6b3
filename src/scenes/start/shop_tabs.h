// The shop page's tabs, each built into its own page root by shop_page.cpp.
#pragma once

#include "scenes/kit/widget.h"

namespace keg {

class ConfirmPopup;
class DailyShop;
class GachaManager;
struct LobbyContext;

// Normal and premium summon banners, and the premium draw's choice popup on the lobby's popups.
GachaManager& BuildSummonTab(kit::Widget tab, kit::Widget holder, const LobbyContext& lobby,
                             ConfirmPopup* confirm);
// The six daily offers with their reroll, and the gold packs.
DailyShop& BuildShardShopTab(kit::Widget tab, kit::Widget holder, GachaManager& gacha, ConfirmPopup* confirm);

}  // namespace keg
