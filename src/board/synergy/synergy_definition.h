// A definition synergy: while every requirement is met on the board (enough units of an id at a
// level or above), its targets get a stat bonus and skills. These are the authored records and
// the pure rules on them; SynergyManager applies them at every board change.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "battle/skills/unit_skill_def.h"
#include "battle/units/unit_def.h"
#include "engine/core/records.h"

namespace keg {

struct SynergyDefinition {
  struct GrantedSkill {
    NamedRef<UnitSkillDef> skillDef;
    int skillLevel = 1;
    bool grantToSynergyTargets = true;  // authored; every granted skill goes to the targets
  };
  struct Requirement {
    std::string unitId;
    int minLevel = 1;
    int requiredCount = 1;
  };
  // Fractions for the percents; flatHeal, healPct and atkSpeedPct are shown but move no battle number.
  struct Bonus {
    int flatAtk = 0;
    float atkPct = 0;
    int flatHp = 0;
    float hpPct = 0;
    float atkSpeedPct = 0;
    int flatHeal = 0;
    float healPct = 0;
  };
  enum class TargetMode { AllPlacedUnits = 0, MatchingUnitIds = 1, MatchingRoles = 2 };

  std::vector<GrantedSkill> grantedSkills;
  std::string synergyId;
  std::string synergyName;
  std::string description;
  bool enabledSynergy = true;
  std::string icon;  // sprite name
  std::vector<Requirement> requirements;
  TargetMode targetMode = TargetMode::AllPlacedUnits;
  std::vector<std::string> targetUnitIds;
  std::vector<UnitRole> targetRoles;
  Bonus bonus;

  bool IsValid() const { return enabledSynergy && !requirements.empty(); }
};
BOOST_DESCRIBE_STRUCT(SynergyDefinition::GrantedSkill, (), (skillDef, skillLevel, grantToSynergyTargets))
BOOST_DESCRIBE_STRUCT(SynergyDefinition::Requirement, (), (unitId, minLevel, requiredCount))
BOOST_DESCRIBE_STRUCT(SynergyDefinition::Bonus, (),
                      (flatAtk, atkPct, flatHp, hpPct, atkSpeedPct, flatHeal, healPct))
BOOST_DESCRIBE_ENUM(SynergyDefinition::TargetMode, AllPlacedUnits, MatchingUnitIds, MatchingRoles)
KEG_JSON_ENUM_AS_NAME(SynergyDefinition::TargetMode)
BOOST_DESCRIBE_STRUCT(SynergyDefinition, (),
                      (grantedSkills, synergyId, synergyName, description, enabledSynergy, icon, requirements,
                       targetMode, targetUnitIds, targetRoles, bonus))

// One placed unit as the rules see it: its trimmed id, fusion level and catalogue row (or none).
struct SynergyUnit {
  std::string unitId;
  int level = 1;
  const UnitDef* def = nullptr;
};

// Every requirement met; one unit may meet several, of this synergy or another.
bool IsSynergyActive(const SynergyDefinition& synergy, const std::vector<SynergyUnit>& units);
bool IsSynergyTarget(const SynergyDefinition& synergy, const SynergyUnit& unit);

// The detail panel's lines: "• NormalViking Lv1 이상 x2", "• 공격력 +12%"; "-" when empty.
std::string SynergyRequirementText(const SynergyDefinition* synergy);
std::string SynergyBonusText(const SynergyDefinition* synergy);

}  // namespace keg
