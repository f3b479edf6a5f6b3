// UnitSpecPopupUI: one unit's catalogue card in a popup: icon, title, rarity, role, type, price
// and description, with a close button. Hidden until shown.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Button;
class Image;
class Label;
class SceneObject;
struct UnitDef;

class UnitSpecPopupUI : public Component {
 public:
  // Its own object when empty.
  Ref<SceneObject> root;
  Ref<Image> iconImage;
  Ref<Label> titleText;
  Ref<Label> rareText;
  Ref<Label> roleText;
  Ref<Label> typeText;
  Ref<Label> priceText;
  Ref<Label> descText;
  Ref<Button> closeButton;

  // Nothing without a unit.
  void Show(const UnitDef* unit);
  void Close();

 protected:
  void Awake() override;
};

// The names the popup shows, in English as the cards print them.
std::string RarityName(int rarity);
std::string RoleName(int role);
std::string UnitTypeName(int type);

}  // namespace keg
