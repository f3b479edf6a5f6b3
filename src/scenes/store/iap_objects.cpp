/*
 * Turns the rows of one products file into the purchase managers, the pass claimers, the shop's
 * cards and the limited offer. The readers share the record that ShippedProducts() loads on first
 * use. Managers have to be placed before cards, because a card is bound just to the managers alive
 * at that moment. Both the shop grid and the offer window make their cards with ProductCard, which
 * finds title, price and goods by the Google Play SKU; the limitedOffer flag decides which of the
 * two shows a product. Managers, cards and the offer are built dormant, so their fields are filled
 * before they wake.
 */
#include "scenes/store/iap_objects.h"

#include <set>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/core/asset_files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/pass/daily_reward_pass_auto_claimer.h"
#include "meta/pass/daily_reward_pass_status_ui.h"
#include "platform/billing.h"
#include "platform/platform_services.h"
#include "scenes/kit/button.h"
#include "scenes/kit/list.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "store/google_play_iap_manager.h"
#include "store/iap_product_card_ui.h"
#include "store/limited_package_offer.h"
#include "store/shop_iap_ui.h"
#include "store/zuvo_iap_manager.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr const char* kProductsFile = "data/products.json";

constexpr Vec2 kCard{480, 560};
constexpr Vec2 kCardSpacing{36, 36};
constexpr Vec2 kCardArt{200, 200};
constexpr Vec2 kBuyButton{360, 112};
constexpr Vec2 kPassBadge{150, 60};

// Over the lobby's pages and their popups, below the result panel and the confirm popup.
constexpr int kOfferSortOrder = kLobbyPopupSortOrder + 50;
constexpr Vec2 kOfferWindow{1000, 890};
// Two of these and the row's gap of 40 take 920 of the 940 that the offer's row is given.
constexpr Vec2 kOfferCard{440, 600};

// An id shows as it is when the database is not loaded or does not know it. The shared pointer
// keeps the database alive until the title has been copied out.
std::string UnitTitle(std::string_view id) {
  std::shared_ptr<const UnitDatabase> units = UnitDatabase::Loaded();
  const UnitDef* unit = units ? units->GetById(id) : nullptr;
  return unit ? unit->title : std::string(id);
}

// Of the numbers, only the lead unit's count is passed in; the 5 and 50 shards, the 3000 gold and
// the 300 gems are fixed words here and do not follow a change in the products file.
std::string UnitPackText(const char* lead, int amount, const char* second, const char* third) {
  return Format("{0} 조각 {1} · {2} 조각 5\n{3} 조각 50 · 골드 3000 · 젬 300", UnitTitle(lead), amount,
                UnitTitle(second), UnitTitle(third));
}

// What a card says it holds, from the row's goods.
std::string GoodsText(const SkuReward& row) {
  // The box and the three packages have fixed texts that read nothing from the row, so new
  // contents for them need an edit here as well.
  switch (row.rewardType) {
    case IapRewardType::gem:
      return Format("우편함으로 젬 {0}개", row.amount);
    case IapRewardType::gold:
      return Format("우편함으로 골드 {0}", row.amount);
    case IapRewardType::box:
      return "골드 20000 · 젬 1000";
    case IapRewardType::beer:
      return UnitPackText("DarkBeerKnight", row.amount, "BeerKnight", "Shield");
    case IapRewardType::chef:
      return UnitPackText("MasterChef", row.amount, "chef", "Archer");
    case IapRewardType::prison:
      return UnitPackText("Prisoner", row.amount, "Berserker", "Thief");
    case IapRewardType::removeAds:
      return "광고 없이 바로 보상을 받아요";
    case IapRewardType::dailyRewardPass: {
      // Gold and gems are joined when both are above zero, otherwise the one that is set stands
      // alone, with gems as the last choice. A row of 30 days with 1000 gold and 50 gems reads
      // "30일 동안 매일 골드 1000 · 젬 50", with a second line when the pass also removes ads.
      std::string daily = row.dailyPassGold > 0 && row.dailyPassGem > 0
                              ? Format("골드 {0} · 젬 {1}", row.dailyPassGold, row.dailyPassGem)
                          : row.dailyPassGold > 0 ? Format("골드 {0}", row.dailyPassGold)
                                                  : Format("젬 {0}", row.dailyPassGem);
      std::string text = Format("{0}일 동안 매일 {1}", row.dailyPassDurationDays, daily);
      return row.dailyPassAlsoRemoveAds ? text + "\n광고 제거 포함" : text;
    }
    case IapRewardType::beginnerPackage:
      return Format("일반 40 · 희귀 30 · 영웅 20 유닛 조각\n{0} 조각 1 · 젬 100", UnitTitle("dragon"));
    case IapRewardType::growthPackage:
      return "골드 60000 · 젬 400\n영웅 조각 20 · 희귀 조각 30";
    case IapRewardType::legendPackage:
      return "골드 90000 · 젬 1800\n전설 유닛 조각 1 × 3";
  }
  // Reached by a reward type without a case above; the card's contents line is then blank.
  return {};
}

// The first match wins if an id is listed twice. The pointer reaches into `file`, so it lives as
// long as that record; for ShippedProducts() that is the whole run.
const ListedProduct* Listing(const ProductsFile& file, std::string_view id) {
  for (const ListedProduct& product : file.storeListing)
    if (product.id == id) return &product;
  return nullptr;
}

// Searches the Google Play rows alone; hostSkuRewards is not looked at.
const SkuReward* Row(const ProductsFile& file, std::string_view id) {
  for (const SkuReward& row : file.skuRewards)
    if (row.sku == id) return &row;
  return nullptr;
}

// A product card: its art, name and contents on a cream face, and the price on its buy button.
IapProductCardUI& ProductCard(SceneObject& parent, const ProductCardDef& def, Vec2 size) {
  const ProductsFile& file = ShippedProducts();
  // Either lookup may give null and the card is still built: without a listing the SKU stands in
  // for the title and the price is blank, without a reward row the contents are blank and there is
  // no pass badge.
  const ListedProduct* listed = Listing(file, def.googlePlaySku);
  const SkuReward* row = Row(file, def.googlePlaySku);

  Widget card = Panel(parent, "Card_" + def.googlePlaySku);
  card.Size(size).Prefer(size);
  auto& ui = card.object().AddComponent<IapProductCardUI>();
  ui.zuvoSku = def.zuvoSku;
  ui.googlePlaySku = def.googlePlaySku;

  Icon(card, "Art", def.icon, kCardArt).At(size.x / 2, 40 + kCardArt.y / 2);
  Label& title = Centred(
      Text(card, "Title", listed ? listed->title : def.googlePlaySku, theme::kBody, TextLook::OnPanel));
  Widget(title.object()).Size({size.x - 40, 52}).At(size.x / 2, 280);
  Label& goods =
      Centred(Text(card, "Contents", row ? GoodsText(*row) : "", theme::kSmall, TextLook::OnPanel));
  goods.raycastTarget = false;
  Widget(goods.object()).Size({size.x - 36, 96}).At(size.x / 2, 356);

  // The button narrows only on cards under 420 wide; at 480 and 440 it keeps its full 360.
  const Vec2 buySize{std::min(kBuyButton.x, size.x - 60), kBuyButton.y};
  // Leaves 30 under the button. On the 560 high shop card the centre is at 474 and the top edge at
  // 418, 14 below the contents text, which ends at 404.
  const Vec2 buyAt{size.x / 2, size.y - 30 - kBuyButton.y / 2};
  ThemedButton& buy =
      ActionButton(card, "Buy", listed ? WonPriceText(listed->priceWon) : "", Tone::Green, buySize);
  Widget(buy.object()).At(buyAt);
  ui.buyButton = &buy;
  ui.priceText = &ButtonLabel(buy);
  // In the button's place once the player owns a once-only product.
  Widget purchased = DoneStamp(card, "Purchased", "구매 완료", buySize);
  purchased.At(buyAt).Active(false);
  ui.purchasedMark = &purchased.object();

  if (row && row->rewardType == IapRewardType::dailyRewardPass) {
    Widget badge = Panel(card, "PassBadge", PanelLook::Navy);
    badge.Size(kPassBadge).At(size.x - kPassBadge.x / 2 - 16, 20 + kPassBadge.y / 2);
    badge.Get<Image>().raycastTarget = false;
    Label& days = Centred(Text(badge, "Days", "", theme::kSmall, TextLook::Gold));
    Widget(days.object()).Fill(4);
    // The status component sits on the card and not on the badge, so hiding the badge below does
    // not switch it off as well.
    auto& status = card.object().AddComponent<DailyRewardPassStatusUI>();
    status.passId = row->dailyPassId;
    status.activeIconRoot = &badge.object();
    status.remainingDaysText = &days;
    badge.Active(false);
  }
  return ui;
}

// Each manager knows the card by its own store's SKU. A manager that is not alive is passed over
// and nothing here binds the card to it later.
void BindToManagers(IapProductCardUI& card) {
  if (GooglePlayIAPManager::I)
    GooglePlayIAPManager::I->manualCardBindings.push_back({card.googlePlaySku, Ref<IapProductCardUI>(&card)});
  if (ZuvoIAPManager::I)
    ZuvoIAPManager::I->manualCardBindings.push_back({card.zuvoSku, Ref<IapProductCardUI>(&card)});
}

// The host list's card: the host store, and no product of its own until the list gives it one.
void BuildHostCard(SceneObject& root) {
  // Widget's sizing and the children's positions work on the RectTransform, so it has to be there
  // first.
  root.AddComponent<RectTransform>();
  Widget card(root);
  card.Size(kCard).Prefer(kCard);
  SlicedImage(root, theme::kPanelArt, theme::kPanelBorder);
  auto& ui = root.AddComponent<IapProductCardUI>();
  ui.provider = IapProductCardUI::IapProvider::Zuvo;
  Icon(card, "Art", "ui/shop/gem_pack", kCardArt).At(kCard.x / 2, 40 + kCardArt.y / 2);
  // Fixed text: the card component is given the button and the price label, but no pointer to this
  // title.
  Label& title = Centred(Text(card, "Title", "호스트 상품", theme::kBody, TextLook::OnPanel));
  Widget(title.object()).Size({kCard.x - 40, 52}).At(kCard.x / 2, 280);
  ThemedButton& buy = ActionButton(card, "Buy", "", Tone::Green, kBuyButton);
  Widget(buy.object()).At(kCard.x / 2, kCard.y - 30 - kBuyButton.y / 2);
  ui.buyButton = &buy;
  ui.priceText = &ButtonLabel(buy);
}

const Template& HostCardTemplate() {
  // ShopIapUI keeps the address of this template, so it must outlive the lobby; a function static
  // does, and it is built just once.
  static const Template card("store/host_card", BuildHostCard);
  return card;
}

}  // namespace

const ProductsFile& ShippedProducts() {
  // Runs once, and a failed read is kept too: the empty record stays until the app restarts,
  // leaving the shop without cards and the managers without products. The returned reference stays
  // valid, so lambdas may capture it.
  static const ProductsFile products = [] {
    auto read = LoadAssetRecord<ProductsFile>(kProductsFile);
    if (!read) {
      LogError(read.error);
      return ProductsFile{};
    }
    return *read;
  }();
  return products;
}

void PlaceIapManagers() {
  const ProductsFile& file = ShippedProducts();
  // A platform may have no billing client. The listing is handed over on each call, even when both
  // managers are already alive.
  if (BillingClient* billing = Platform().billing) billing->SetListing(file.storeListing);
  World& world = World::Current();
  if (!GooglePlayIAPManager::I)
    world.BuildDormant([&file] {
      // The catalogue is assigned while the object sleeps, so the manager never wakes with empty
      // lists that are filled a moment later.
      auto& manager = SceneObject::Create("GooglePlayIAPManager")->AddComponent<GooglePlayIAPManager>();
      manager.products = file.products;
      manager.skuRewards = file.skuRewards;
    });
  if (!ZuvoIAPManager::I)
    world.BuildDormant([&file] {
      auto& manager = SceneObject::Create("ZuvoIAPManager")->AddComponent<ZuvoIAPManager>();
      // The host store has reward rows of its own, apart from those the Google Play manager gets.
      manager.skuRewards = file.hostSkuRewards;
      manager.editorMockEnabled = file.hostMockEnabled;
      manager.editorMockProducts = file.hostMockProducts;
    });
}

void PlaceDailyPassClaimers() {
  // A set, so that two SKUs selling the same pass get one claimer between them; ids are trimmed
  // first, so " a" and "a" count as one pass.
  std::set<std::string, std::less<>> passIds;
  for (const SkuReward& row : ShippedProducts().skuRewards)
    if (row.rewardType == IapRewardType::dailyRewardPass) passIds.insert(std::string(Trim(row.dailyPassId)));
  SceneObject* holder = SceneObject::Create("DailyRewardPass");
  for (const std::string& passId : passIds)
    SceneObject::Create("Claimer_" + passId, holder)->AddComponent<DailyRewardPassAutoClaimer>().passId =
        passId;
}

void BuildProductCards(const ShopPage& shop, const LobbyContext&) {
  // The managers outlive the lobby while the summons belong to this shop page, so the pointer is
  // set anew each time the cards are built.
  for (IapManager* manager : {static_cast<IapManager*>(GooglePlayIAPManager::I.get()),
                              static_cast<IapManager*>(ZuvoIAPManager::I.get())})
    if (manager) manager->gachaManager = &shop.gacha;
  // Built asleep, so that every card wakes with its button and ids already given.
  World::Current().BuildDormant([tab = shop.productsTab] {
    Widget area = Node(tab, "Products");
    area.Fill();
    ScrollList list = VerticalList(area, "List", kCardSpacing.y);
    list.view.Fill(theme::kPadding);

    // Two columns of 480 and the 36 between them take 996 of the list's width.
    Widget grid = Grid(list.content, "Cards", kCard, kCardSpacing, 2);
    FitContent(grid, false, true);
    for (const ProductCardDef& def : ShippedProducts().cards) {
      // These go into the offer window instead, so no definition is shown in both places.
      if (def.limitedOffer) continue;
      BindToManagers(ProductCard(grid, def, kCard));
    }

    // The host store's own list; it holds cards only while the host's test purchases are on.
    Widget hostCards = Grid(list.content, "HostCards", kCard, kCardSpacing, 2);
    FitContent(hostCards, false, true);
    auto& host = hostCards.object().AddComponent<ShopIapUI>();
    host.contentRoot = &hostCards.rect();
    host.cardPrefab = &HostCardTemplate();
  });
}

LimitedPackageOfferCanvas& BuildLimitedOffer(const LobbyPages& pages) {
  // Filled inside the lambda and dereferenced after it, which relies on BuildDormant running the
  // lambda before it returns.
  LimitedPackageOfferCanvas* made = nullptr;
  // Built asleep, so that the offer wakes with its root, close button and pop already given.
  World::Current().BuildDormant([&made] {
    Widget screen = Screen("LimitedPackageOffer", kOfferSortOrder);
    screen.object().AddComponent<UIJuice>();
    // Shade and window hang under this node while the offer's component sits on the screen above
    // it, so hiding Root leaves the component active.
    Widget root = Node(screen, "Root");
    root.Fill();
    Shade(root, "Shade");
    Widget window = Panel(root, "Window", PanelLook::Wood);
    window.Size(kOfferWindow).InMiddle();
    TitleRibbon(window, "한정 패키지");
    Label& lead = Centred(Text(window, "Lead", "지금만 살 수 있는 특별 구성!", theme::kBody, TextLook::Gold));
    Widget(lead.object()).Size({kOfferWindow.x - 80, 60}).At(kOfferWindow.x / 2, 170);

    Widget row = Row(window, "Cards", 40);
    // The row spans 230 to 830 in the 890 high window: 30 below the lead text and 60 above the
    // bottom edge.
    row.Size({kOfferWindow.x - 60, kOfferCard.y}).At(kOfferWindow.x / 2, 230 + kOfferCard.y / 2);
    for (const ProductCardDef& def : ShippedProducts().cards)
      if (def.limitedOffer) BindToManagers(ProductCard(row, def, kOfferCard));

    ThemedButton& close = IconButton(window, "CloseButton", "ui/icons/close", Tone::Red, 104);
    Widget(close.object()).At(kOfferWindow.x - 40, 40);

    made = &screen.object().AddComponent<LimitedPackageOfferCanvas>();
    made->root = &root.object();
    made->popTarget = &window.rect();
    made->closeButton = &close;
  });

  // Added after the block above, when the offer already exists.
  pages.home.object().AddComponent<LimitedPackageOfferHomeTrigger>();
  // The bar's home button is a visit home too.
  pages.homeButton.onClick.AddAuthored(*made, &LimitedPackageOfferCanvas::OpenQueuedFromNavigationButton);
  return *made;
}

}  // namespace keg
