/*
 * Show turns the root on and fills the card from a unit definition; Close turns the root off.
 * Awake settles the root first, then wires the button and closes, so the popup starts hidden.
 * Widget references are optional, and an unset one is skipped.
 */
#include "ui/unit_spec_popup_ui.h"

#include "battle/units/unit_def.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

// A value outside the enum shows as its number, as the enum's own name would.
std::string NameOf(int value, std::initializer_list<const char*> names) {
  // With four names, 0 to 3 pick a word, while 4 gives "4" and -1 gives "-1".
  if (value < 0 || value >= static_cast<int>(names.size())) return std::to_string(value);
  return names.begin()[value];
}

void SetIf(const Ref<Label>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

std::string RarityName(int rarity) {
  // The position in the list is the lookup, so the order has to follow the enum's values: 2 gives
  // "Hero".
  return NameOf(rarity, {"Normal", "Rare", "Hero", "Legend"});
}

std::string RoleName(int role) {
  return NameOf(role, {"Tank", "Melee", "Ranged", "Support"});
}

std::string UnitTypeName(int type) {
  return NameOf(type, {"Single", "Explosion", "Survival", "Economy"});
}

void UnitSpecPopupUI::Awake() {
  if (!root) root = &object();
  if (closeButton) {
    // Earlier listeners go first, which leaves Close as the button's one listener after Awake.
    closeButton->onClick.RemoveAllListeners();
    closeButton->onClick.AddListener(*this, &UnitSpecPopupUI::Close);
  }
  Close();
}

void UnitSpecPopupUI::Show(const UnitDef* unit) {
  if (!unit) return;
  if (root) root->SetActive(true);
  if (iconImage) {
    const std::string& icon = unit->FusionIconOrIcon();
    if (icon.empty())
      iconImage->SetSprite(nullptr);
    else
      iconImage->SetSprite(icon);
    // Set on every Show, so that a unit with an icon turns the image back on after one without.
    iconImage->SetEnabled(!icon.empty());
  }
  SetIf(titleText, unit->title);
  SetIf(rareText, "등급 : " + RarityName(static_cast<int>(unit->su)));
  SetIf(roleText, "역할 : " + RoleName(static_cast<int>(unit->role)));
  SetIf(typeText, "타입 : " + UnitTypeName(static_cast<int>(unit->type)));
  SetIf(priceText, Format("가격 : {0}", unit->buyPrice));
  SetIf(descText, unit->description);
}

void UnitSpecPopupUI::Close() {
  if (root) root->SetActive(false);
}

}  // namespace keg
