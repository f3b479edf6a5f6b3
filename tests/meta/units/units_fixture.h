// The unit page's tests: a small catalogue, and the card and slot trees the lobby's panels fill,
// each a bare object tree with its references wired.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../meta_fixture.h"
#include "engine/widgets/slider.h"
#include "meta/units/battle_deck_panel_ui.h"
#include "meta/units/deck_replace_popup_ui.h"
#include "meta/units/owned_unit_card_view.h"
#include "meta/units/owned_unit_icon_panel.h"
#include "meta/units/unit_card_click_open_panel.h"
#include "meta/units/unit_card_parts.h"

namespace keg::test {

// The parent is a reference, so a label made here always hangs under some node, whereas UiNode
// also takes null for a root. The object tree owns the label, and callers only keep references to
// it.
inline Label& UiLabel(std::string name, SceneObject& parent) {
  return UiNode(std::move(name), &parent).AddComponent<Label>();
}

// The view goes on root itself and its parts on child nodes. It adds no Button, so each caller
// puts one on the same object.
inline OwnedUnitCardView& AddCardView(SceneObject& root) {
  auto& view = root.AddComponent<OwnedUnitCardView>();
  view.nameText = &UiLabel("Name", root);
  view.levelText = &UiLabel("Level", root);
  view.unitImage = &UiNode("Portrait", &root).AddComponent<Image>();
  view.frameImage = &UiNode("Frame", &root).AddComponent<Image>();
  view.upgradeAvailableObject = &UiNode("UpgradeMark", &root);
  view.inBattleDeckObject = &UiNode("DeckMark", &root);
  return view;
}

// The button, the card view and the click component share one object, so a single tap reaches both
// handlers. Two nodes here are called "Level", one under the card and one under the badge. That
// does no harm, since the fields are wired by reference and not by name.
inline void BuildTestCard(SceneObject& root) {
  root.AddComponent<RectTransform>();
  root.AddComponent<Button>();
  AddCardView(root);
  root.AddComponent<UnitCardClickOpenPanel>();
  auto& badge = UiNode("Badge", &root).AddComponent<UnitOwnedBadge>();
  badge.levelText = &UiLabel("Level", badge.object());
  badge.shardsText = &UiLabel("Shards", badge.object());
  auto& progress = root.AddComponent<UnitShardProgressUI>();
  progress.slider = &UiNode("Bar", &root).AddComponent<Slider>();
  progress.shardsText = &UiLabel("Count", root);
}

// Unlike in the card template, the view sits on the child "Card" and not on root, so code that
// wants it must search the children.
inline void BuildTestSlot(SceneObject& root) {
  root.AddComponent<RectTransform>();
  auto& slot = root.AddComponent<BattleDeckSlotUI>();
  slot.emptyRoot = &UiNode("Empty", &root);
  slot.slotIndexText = &UiLabel("Index", root);
  SceneObject& card = UiNode("Card", &root);
  card.AddComponent<Button>();
  AddCardView(card);
}

// The catalogue and templates are members with initialisers, so they are ready before the
// constructor body of a derived fixture uses them.
class UnitsTest : public MetaTest {
 protected:
  static std::shared_ptr<UnitDatabase> Catalogue() {
    auto unit = [](std::string id, UnitRare rare, UnitRole role = UnitRole::Melee) {
      UnitDef def;
      def.id = id;
      def.title = id + " 이름";
      def.su = rare;
      def.role = role;
      def.icon = "units/" + id + "/icon";
      return def;
    };
    // Two pairs of ids differ only in case, which catches a lookup that ignores it.
    auto db = std::make_shared<UnitDatabase>();
    db->units = {unit("NormalViking", UnitRare::normal),
                 unit("archer", UnitRare::normal),
                 unit("Archer", UnitRare::rare),
                 unit("SpellAttack", UnitRare::rare),
                 unit("spellattack", UnitRare::rare),
                 unit("NoIcon", UnitRare::normal),
                 unit("Shaman", UnitRare::rare, UnitRole::Support),
                 unit("dragon", UnitRare::legend)};
    // These edits go by position: 5 is NoIcon and 6 is Shaman. A unit inserted before them would
    // shift the edits to the wrong entries.
    db->units[5].icon.clear();
    db->units[6].baseHeal = 50;
    return db;
  }
  // A returning player who owns a few units, with some gold.
  static SaveData Player() {
    SaveData record = ReturningPlayer();
    record.gold = 1000;
    // Tests overwrite index 1, so the archer must stay second. Shaman is at the top level, and
    // dragon is owned but legendary.
    record.ownedUnits = {{"NormalViking", 1, 0}, {"archer", 1, 12}, {"dragon", 1, 0}, {"Shaman", 4, 3}};
    // Every default unit is in it, so the empty slot stays empty.
    record.battleDeck = {"NormalViking", "archer", "oak", "Thief", "", "Shaman", "Spear", "Horn"};
    return record;
  }

  BattleDeckPanelUI& MakeStrip() {
    BattleDeckPanelUI* strip = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Deck", nullptr);
      strip = &holder.AddComponent<BattleDeckPanelUI>();
      strip->unitDatabase = catalogue;
      strip->root = holder.GetComponent<RectTransform>();
      strip->slotPrefab = &slotTemplate;
    });
    return *strip;
  }
  // The slot views a strip or popup made, in slot order.
  template <class T>
  static std::vector<T*> Views(const SpawnedCards& spawned) {
    std::vector<T*> views;
    // One entry is kept for each spawned object, so an index in the result is also the slot's
    // index.
    for (const Ref<SceneObject>& object : spawned) views.push_back(object->GetComponentInChildren<T>(true));
    return views;
  }

  std::shared_ptr<UnitDatabase> catalogue = Catalogue();
  Template cardTemplate{"test/unit_card", BuildTestCard};
  Template slotTemplate{"test/deck_slot", BuildTestSlot};
};

}  // namespace keg::test
