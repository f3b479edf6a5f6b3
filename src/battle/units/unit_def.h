// The unit catalogue: one UnitDef per kind of unit, read from data/units.json, looked up by id.
//
//   { "units": [ { "id": "archer", "title": "궁수", "su": "rare", "role": "Ranged",
//                  "prefab": "units/archer", "icon": "units/archer/icon", "skills": ["pierce"], ... } ] }
//
// Pictures are sprite names (art/<name>.png must exist). `prefab` names the unit's template,
// "units/<id>": its rig data/rigs/<id>.json and its settings data/unit_templates/<id>.json must
// exist and read. Skills name entries of data/skills.json. A bad row stops the load with the file,
// the row and what was wrong.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/skills/unit_skill_def.h"
#include "engine/core/records.h"

namespace keg {

class SkillDatabase;

// Held in UnitDef::su.
enum class UnitRare { normal = 0, rare = 1, hero = 2, legend = 3 };
BOOST_DESCRIBE_ENUM(UnitRare, normal, rare, hero, legend)

// The rarity as logs and the weekly pick's seed spell it: "normal", "rare", "hero", "legend".
inline const char* UnitRareName(UnitRare rare) {
  return boost::describe::enum_to_string(rare, "");
}
KEG_JSON_ENUM_AS_NAME(UnitRare)

// Support marks a healer in the stat model.
enum class UnitRole { Tank = 0, Melee = 1, Ranged = 2, Support = 3 };
BOOST_DESCRIBE_ENUM(UnitRole, Tank, Melee, Ranged, Support)
KEG_JSON_ENUM_AS_NAME(UnitRole)

// Counted by the type synergies.
enum class UnitType { Single = 0, Explosion = 1, Survival = 2, Economy = 3 };
BOOST_DESCRIBE_ENUM(UnitType, Single, Explosion, Survival, Economy)
KEG_JSON_ENUM_AS_NAME(UnitType)

struct UnitDef {
  using Rare = UnitRare;
  using Role = UnitRole;
  using UnitType = keg::UnitType;

  std::string id;  // compared exactly, case and all
  std::string title;
  std::string description;
  std::string detailedDescription;  // screens show `description` when this is empty
  int cost = 3;                     // older card shop price and base of the sell refund
  std::string prefab;               // template name; rows without one are never offered
  Rare su = Rare::normal;           // rarity
  std::vector<NamedRef<UnitSkillDef>> skills;
  Role role = Role::Melee;
  UnitType type = UnitType::Single;
  int baseHP = 1000;
  int baseATK = 100;
  float baseAttackSpeed = 1;  // shown on the lobby page; battle timing is the template's own
  int baseHeal = 0;
  int pos = 0;  // weight in the random shop pools; 0 or less keeps the unit out
  std::string icon;
  std::string fusionIcon;  // screens fall back to `icon`
  std::string cardSprite;
  bool lv3PassiveEnabled = false;
  float lv3DamageTakenMult = 1;
  float lv3AtkPct = 0;  // not for healers
  float lv3AtkSpeedPct = 0;
  float lv3HpPct = 0;
  float lv3HealPct = 0;  // healers only
  int buyPrice = 10;

  bool IsHealer() const { return role == Role::Support; }
  const std::string& FusionIconOrIcon() const { return fusionIcon.empty() ? icon : fusionIcon; }
  const std::string& DetailedOrShortDescription() const {
    return detailedDescription.empty() ? description : detailedDescription;
  }
};
BOOST_DESCRIBE_STRUCT(UnitDef, (),
                      (id, title, description, detailedDescription, cost, prefab, su, skills, role, type,
                       baseHP, baseATK, baseAttackSpeed, baseHeal, pos, icon, fusionIcon, cardSprite,
                       lv3PassiveEnabled, lv3DamageTakenMult, lv3AtkPct, lv3AtkSpeedPct, lv3HpPct, lv3HealPct,
                       buyPrice))
KEG_JSON_REQUIRED(UnitDef, id, title)

class UnitDatabase {
 public:
  std::vector<UnitDef> units;

  // The first row whose id equals `id` exactly; nullptr for an empty id or no match.
  const UnitDef* GetById(std::string_view id) const;

  // Reads the catalogue, resolving skills against `skills` and checking every picture and template.
  static ReadResult<std::shared_ptr<const UnitDatabase>> Load(const SkillDatabase& skills,
                                                              std::string_view file = "data/units.json");

  // The catalogue the app loaded at start, for components that find no other; may be null.
  static std::shared_ptr<const UnitDatabase> Loaded();
  static void SetLoaded(std::shared_ptr<const UnitDatabase> database);
};

// An attack or heal interval as every screen shows it: seconds between two attacks, "0.80초".
std::string AttackIntervalText(float seconds);

// The template name of a unit and the files it is built from.
std::string UnitRigFile(std::string_view templateName);
std::string UnitTemplateSettingsFile(std::string_view templateName);

}  // namespace keg
