/*
 * Builds the shop tab with the daily offers, the paid reroll and the gold packs. BuildShardShopTab
 * puts the DailyShop on the holder and the visible widgets on the tab, then passes the shop its
 * grid, card template, summon manager and popup. The offer cards are made later from the template,
 * while the gold packs are built here at once from the shop's own pack list. PriceOnButton is
 * shared by all three kinds of price button: it places a coin and a gem on the same spot, and the
 * caller or the card component decides which one shows.
 */
#include <string>

#include "battle/units/unit_def.h"
#include "engine/scene/template.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/shop/daily_shop.h"
#include "meta/shop/shop_item_card_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/shop_tabs.h"
#include "ui/confirm_popup.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr Vec2 kCard{310, 420};
constexpr Vec2 kCardSpacing{20, 24};
constexpr int kCardColumns = 3;
constexpr float kHeader = 120;
constexpr Vec2 kRerollButton{400, 112};
constexpr Vec2 kBuyButton{250, 100};
constexpr Vec2 kPack{480, 230};
constexpr Vec2 kPackButton{260, 100};
constexpr float kPackIcon = 52;
constexpr Color kInsufficientRed = Color::Hex(0xff6a5a);

// A coin or gem mark at the left of a button's face, and the price beside it.
Label& PriceOnButton(ThemedButton& button, SceneObject*& goldMark, SceneObject*& gemMark) {
  // The button must have a child named "Face", since the result is dereferenced unchecked.
  SceneObject& face = *button.object().FindChild("Face");
  // sizeDelta equals the button's size only while its anchors are not stretched, which holds for
  // the fixed sizes used here. A button 100 high puts the marks at y = 44, a little above the
  // middle.
  const Vec2 size = button.object().GetComponent<RectTransform>()->sizeDelta();
  goldMark = &Icon(face, "Gold", "ui/icons/coin", {kPackIcon, kPackIcon}).At(48, size.y / 2 - 6).object();
  gemMark = &Icon(face, "Gem", "ui/icons/gem", {kPackIcon, kPackIcon}).At(48, size.y / 2 - 6).object();
  Label& price = ButtonLabel(button);
  // The marks are 52 wide around x = 48 and so end at 74; the price text starts at 80 to clear
  // them.
  Widget(price.object()).rect().SetOffsets({80, 8}, {-20, -8});
  return Centred(price);
}

void BuildShopCard(SceneObject& root) {
  root.AddComponent<RectTransform>();
  Widget card(root);
  card.Size(kCard);
  auto& item = root.AddComponent<ShopItemCardUI>();

  Widget frame = Panel(card, "Frame");
  frame.Fill();
  Image& frameImage = frame.Get<Image>();
  // Replaces the art that Panel set, so the border has to be set to match the new sprite or its
  // corners would stretch wrongly.
  frameImage.SetSprite(theme::kCardArt);
  frameImage.border = {theme::kCardBorder, theme::kCardBorder, theme::kCardBorder, theme::kCardBorder};
  item.rarityFrame = &frameImage;
  item.normalColor = theme::RarityColor(theme::Rarity::Common);
  item.rareColor = theme::RarityColor(theme::Rarity::Rare);
  // The card's hero colour is the theme's Epic; the other three names match or differ only in
  // Normal for Common.
  item.heroColor = theme::RarityColor(theme::Rarity::Epic);
  item.legendColor = theme::RarityColor(theme::Rarity::Legend);

  Widget icon = Icon(card, "Icon", "units/NormalViking/icon", {200, 200}).At(kCard.x / 2, 125);
  item.iconImage = &icon.Get<Image>();
  Label& title = Centred(Text(card, "Title", "", theme::kBody));
  Widget(title.object()).Size({kCard.x - 30, 56}).At(kCard.x / 2, 272);
  item.titleText = &title;

  // A badge on the picture's lower right corner.
  Counter shards = AmountPill(card, "Shards", "ui/icons/star", "", 150);
  shards.widget.At(kCard.x - 95, 205);
  shards.widget.Get<Image>().raycastTarget = false;
  item.shardText = &shards.amount;

  ThemedButton& buy = ActionButton(card, "Buy", "", Tone::Green, kBuyButton);
  // Keeps the button 20 above the card's lower edge: its centre is 420 - 20 - 50 = 350, so it
  // spans 300 to 400, right below the title, which ends at 300.
  Widget(buy.object()).At(kCard.x / 2, kCard.y - 20 - kBuyButton.y / 2);
  SceneObject* gold = nullptr;
  SceneObject* gem = nullptr;
  item.priceText = &PriceOnButton(buy, gold, gem);
  // Both marks stay active here, and the item gets both, because the currency depends on the offer
  // a card shows.
  item.goldIconRoot = gold;
  item.gemIconRoot = gem;
  item.buyButton = &buy;
}

const Template& ShopCardTemplate() {
  static const Template card("lobby/shop_card", BuildShopCard);
  return card;
}

// A gold pack: its coins, its name, and the button that asks for the gems.
Button& GoldPack(Widget row, const char* name, const GemToGoldPack& pack) {
  Widget card = Panel(row, name).Prefer(kPack);
  card.Size(kPack);
  Icon(card, "Coins", "ui/icons/coin", {130, 130}).At(90, kPack.y / 2);
  Label& title = Centred(Text(card, "Title", pack.title, theme::kBody, TextLook::OnPanel));
  Widget(title.object()).Size({280, 60}).At(320, 60);
  ThemedButton& buy = ActionButton(card, "Buy", std::to_string(pack.gemCost), Tone::Purple, kPackButton);
  Widget(buy.object()).At(320, 160);
  SceneObject* gold = nullptr;
  SceneObject* gem = nullptr;
  // The returned label is not needed, as the gem cost was already given as the button's caption.
  // Packs are paid in gems, so the gold mark is switched off below.
  PriceOnButton(buy, gold, gem);
  gold->SetActive(false);
  return buy;
}

}  // namespace

DailyShop& BuildShardShopTab(Widget tab, Widget holder, GachaManager& gacha, ConfirmPopup* confirm) {
  // Added before any layout because the code below reads the shop's reroll cost and pack list.
  auto& shop = holder.object().AddComponent<DailyShop>();

  Label& heading = Text(tab, "Heading", "오늘의 상품", theme::kTitle, TextLook::Gold);
  Widget(heading.object()).Size({520, kHeader}).At(40 + 260, kHeader / 2);
  ThemedButton& reroll = ActionButton(tab, "Reroll", "", Tone::Gold, kRerollButton);
  Widget(reroll.object()).At(1080 - 40 - kRerollButton.x / 2, kHeader / 2);
  SceneObject* gold = nullptr;
  SceneObject* gem = nullptr;
  Label& rerollCost = PriceOnButton(reroll, gold, gem);
  // Written once, from the cost the shop holds at this moment; a later change to rerollCostGold
  // does not reach this text by itself.
  rerollCost.SetText("새로고침 " + std::to_string(shop.rerollCostGold));
  gem->SetActive(false);
  reroll.onClick.AddAuthored(shop, &DailyShop::OnClickRerollPaid);

  const float gridWidth = kCardColumns * kCard.x + (kCardColumns - 1) * kCardSpacing.x;
  Widget cards = Grid(tab, "Cards", kCard, kCardSpacing, kCardColumns);
  // Two rows make 2 * 420 + 24 = 864, centred at 582, so the grid runs from 150 to 1014. Its width
  // is 3 * 310 + 2 * 20 = 970.
  cards.Size({gridWidth, 2 * kCard.y + kCardSpacing.y}).At(540, kHeader + 30 + kCard.y + kCardSpacing.y / 2);

  // The grid's lower edge at 1014 plus a gap of 40 gives 1054. The packs' heading and row are
  // placed from this value, so they follow if the cards change size.
  const float packsTop = kHeader + 30 + 2 * kCard.y + kCardSpacing.y + 40;
  Label& packsHeading = Text(tab, "PacksHeading", "골드 패키지", theme::kTitle * 0.8f, TextLook::Gold);
  Widget(packsHeading.object()).Size({520, 70}).At(40 + 260, packsTop + 35);
  Widget packs = Row(tab, "Packs", 30).Size({1000, kPack.y}).At(540, packsTop + 80 + kPack.y / 2);
  // The click handlers take no argument, so each pack needs a method of its own. Position i here
  // must buy pack i of gemToGoldPacks.
  const auto packButtons = std::to_array<void (DailyShop::*)()>(
      {&DailyShop::BuyGoldPack_0, &DailyShop::BuyGoldPack_1, &DailyShop::BuyGoldPack_2});
  // Stops at the shorter list: two packs give two buttons, and a fourth pack would get none until
  // a method is added above.
  for (size_t i = 0; i < shop.gemToGoldPacks.size() && i < packButtons.size(); ++i) {
    const std::string name = "GoldPack" + std::to_string(i);
    GoldPack(packs, name.c_str(), shop.gemToGoldPacks[i]).onClick.AddAuthored(shop, packButtons[i]);
  }

  Label& insufficient = Centred(Text(tab, "Insufficient", "", theme::kTitle));
  insufficient.color = kInsufficientRed;
  // Centred at 570, the lower edge of the first row of cards. It is made after the grid, so it is
  // the later sibling, and it starts hidden; the shop holds the pointer it needs to show it.
  Widget(insufficient.object()).Size({900, 90}).At(540, kHeader + 30 + kCard.y);
  insufficient.object().SetActive(false);

  shop.gachaManager = &gacha;
  shop.unitDatabase = UnitDatabase::Loaded();
  shop.contentRoot = &cards.rect();
  shop.itemPrefab = &ShopCardTemplate();
  shop.confirmPopup = confirm;
  shop.insufficientText = &insufficient;
  return shop;
}

}  // namespace keg
