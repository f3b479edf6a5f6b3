// ShopItemCardUI: one offer of the daily shard shop: the unit's picture and name, "x12" shards,
// the price with its gold or gem mark, and the buy button, greyed out once sold out. The frame
// takes the unit's rarity colour when one is set.
#pragma once

#include <functional>
#include <string>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class Image;
class Label;
class SceneObject;
struct Sprite;

class ShopItemCardUI : public Component {
 public:
  Ref<Image> iconImage;
  Ref<Label> titleText;
  Ref<Label> shardText;
  Ref<Label> priceText;
  Ref<SceneObject> goldIconRoot;
  Ref<SceneObject> gemIconRoot;
  Ref<Button> buyButton;
  Ref<Image> rarityFrame;  // optional: tinted by ShowRarity
  Color normalColor = Color::Hex(0x9aa3ad);
  Color rareColor = Color::Hex(0x4f8fe0);
  Color heroColor = Color::Hex(0x9a5be0);
  Color legendColor = Color::Hex(0xf0b83a);

  // `currency` is "Gold" or "Gem", in any case. The unit id is not shown.
  void BindShardItem(const std::string& unitId, const std::string& title, const Sprite* icon, int shardAmount,
                     int price, const std::string& currency, bool interactable,
                     std::function<void()> onClickBuy);
  void ShowRarity(UnitRare rarity);

 private:
  void ClickBuy();

  std::function<void()> _onBuy;
};

}  // namespace keg
