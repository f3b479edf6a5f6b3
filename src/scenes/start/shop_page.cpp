#include <array>

#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/shop/daily_shop.h"
#include "meta/shop/shop_tab_bar_ui.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "scenes/start/shop_tabs.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

using namespace kit;

// The top band stays free for the currency bar.
constexpr float kTabsTop = 190;
constexpr Vec2 kTab{320, 110};
constexpr float kTabGap = 20;
constexpr float kContentTop = kTabsTop + kTab.y + 30;
constexpr float kBottomBar = 190;
constexpr int kShardShopTab = 1;

Widget TabPage(Widget page, const char* name) {
  Widget content = Node(page, name);
  content.Fill().rect().SetOffsets({0, kBottomBar}, {0, -kContentTop});
  return content;
}

}  // namespace

ShopPage BuildShopPage(Widget page, const LobbyContext& lobby) {
  ConfirmPopup* confirm = World::Current().FindObjectOfType<ConfirmPopup>(true);
  // The managers sit on a holder that no tab hides, so that they keep working on every tab.
  Widget holder = Node(page, "ShopManagers");
  Widget summon = TabPage(page, "SummonTab");
  Widget shardShop = TabPage(page, "ShardShopTab");
  Widget products = TabPage(page, "ProductsTab");

  GachaManager& gacha = BuildSummonTab(summon, holder, lobby, confirm);
  DailyShop& shop = BuildShardShopTab(shardShop, holder, gacha, confirm);

  Widget row =
      Row(page, "Tabs", kTabGap).Size({3 * kTab.x + 2 * kTabGap, kTab.y}).At(540, kTabsTop + kTab.y / 2);
  auto& bar = row.object().AddComponent<ShopTabBarUI>();
  // The resting tabs' captions light enough to read on their dark pills.
  bar.normalTextColor = theme::kMutedText;
  bar.tabs = {LobbyTab(row, "SummonTabButton", "소환", kTab, &summon.object()),
              LobbyTab(row, "ShardShopTabButton", "일일 상점", kTab, &shardShop.object()),
              LobbyTab(row, "ProductsTabButton", "상품", kTab, &products.object())};
  bar.onTabChanged.AddAuthored(shop, [&shop](int tab) {
    if (tab == kShardShopTab) shop.EnterShop();
  });
  return {products, gacha, shop};
}

}  // namespace keg
