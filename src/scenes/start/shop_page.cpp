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

// A tab: a pill that takes the bar's colours, and its caption.
ShopTabBarUI::Tab MakeTab(Widget row, const char* name, const char* caption, SceneObject& content) {
  Widget tab = Node(row, name).Prefer(kTab);
  tab.Size(kTab);
  Image& back = SlicedImage(tab.object(), theme::kPillArt, theme::kPillBorder);
  back.raycastTarget = true;
  auto& button = tab.object().AddComponent<Button>();
  button.targetGraphic = &back;
  Label& label = Centred(Text(tab, "Label", caption, theme::kButtonText * 0.85f, TextLook::OnPanel));
  label.style.color = Color::White();  // the bar tints the caption itself
  Widget(label.object()).Fill(8);
  ShopTabBarUI::Tab made;
  made.button = &button;
  made.background = &back;
  made.label = &label;
  made.contentRoot = &content;
  return made;
}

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
  bar.tabs = {MakeTab(row, "SummonTabButton", "소환", summon),
              MakeTab(row, "ShardShopTabButton", "일일 상점", shardShop),
              MakeTab(row, "ProductsTabButton", "상품", products)};
  bar.onTabChanged.AddAuthored(shop, [&shop](int tab) {
    if (tab == kShardShopTab) shop.EnterShop();
  });
  return {products, gacha, shop};
}

}  // namespace keg
