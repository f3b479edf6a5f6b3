// CardDef: one card of the card shop. The shop draws unit cards only; buff and skill cards are
// applied as well when a scene offers them.
#pragma once

#include <string>

#include "battle/units/unit_def.h"

namespace keg {

class Template;

enum class CardType { Unit = 0, Buff = 1, Skill = 2 };
enum class SkillKind { None = 0, NukeAllEnemies = 1, HealPlayer = 2 };

struct CardDef {
  std::string cardSprite;  // empty: the unit template's own sprite
  std::string id;          // the unit id of a unit card
  std::string title;
  std::string desc;
  CardType type = CardType::Unit;
  int cost = 0;  // run points; 0 or less is free
  UnitRare rare = UnitRare::normal;
  const Template* unitPrefab = nullptr;
  float addGlobalUnitDamageMult = 0;
  SkillKind skillKind = SkillKind::None;
  int skillValue = 0;  // HP healed by HealPlayer

  // A unit card; inside CardDef the name hides the unit class, which nothing here needs.
  static CardDef Unit(std::string id, std::string title, std::string desc, int cost,
                      const Template* unitPrefab, UnitRare rare, std::string cardSprite) {
    CardDef card;
    card.id = std::move(id);
    card.title = std::move(title);
    card.desc = std::move(desc);
    card.cost = cost;
    card.unitPrefab = unitPrefab;
    card.rare = rare;
    card.cardSprite = std::move(cardSprite);
    return card;
  }
};

}  // namespace keg
