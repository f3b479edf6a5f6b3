/*
 * Copies one offer into whichever widgets are set and keeps the buy callback until the button is
 * clicked. A card can be bound again: the new callback replaces the old one.
 */
#include "meta/shop/shop_item_card_ui.h"

#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace keg {

void ShopItemCardUI::BindShardItem(const std::string& /*unitId*/, const std::string& title,
                                   const Sprite* icon, int shardAmount, int price,
                                   const std::string& currency, bool interactable,
                                   std::function<void()> onClickBuy) {
  if (iconImage) {
    // A null icon hides the image object, and a later bind with an icon shows it again.
    iconImage->SetSprite(icon);
    iconImage->object().SetActive(icon != nullptr);
  }
  if (titleText) titleText->SetText(title);
  if (shardText) shardText->SetText("x" + std::to_string(shardAmount));
  if (priceText) priceText->SetText(std::to_string(price));
  // Each mark is tested on its own, so any other currency name hides both.
  if (goldIconRoot) goldIconRoot->SetActive(EqualsIgnoreCase(currency, "Gold"));
  if (gemIconRoot) gemIconRoot->SetActive(EqualsIgnoreCase(currency, "Gem"));
  _onBuy = std::move(onClickBuy);
  if (!buyButton) return;
  // Without this, a second bind would add ClickBuy again and one click would buy twice.
  buyButton->onClick.RemoveAllListeners();
  buyButton->onClick.AddListener(*this, &ShopItemCardUI::ClickBuy);
  buyButton->SetInteractable(interactable);
}

void ShopItemCardUI::ShowRarity(UnitRare rarity) {
  if (!rarityFrame) return;
  switch (rarity) {
    case UnitRare::rare:
      rarityFrame->color = rareColor;
      break;
    case UnitRare::hero:
      rarityFrame->color = heroColor;
      break;
    case UnitRare::legend:
      rarityFrame->color = legendColor;
      break;
    // Normal units and any rarity not listed share this colour.
    default:
      rarityFrame->color = normalColor;
      break;
  }
}

void ShopItemCardUI::ClickBuy() {
  if (_onBuy) _onBuy();
}

}  // namespace keg
