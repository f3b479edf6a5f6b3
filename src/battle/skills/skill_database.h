// The authored skills, from data/skills.json: { "skills": [ { "skillId": "splash", ... } ] }.
//
// Units, synergies and kill rewards name skills by `skillId`; the loader refuses an empty or
// repeated id and an icon or effect picture that does not exist, naming the skill at fault.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/skills/unit_skill_def.h"
#include "engine/core/records.h"

namespace keg {

class SkillDatabase {
 public:
  // Shared, so that a reference to one skill keeps the others alive with it.
  std::vector<std::shared_ptr<const UnitSkillDef>> skills;

  // The skill with exactly this id; nullptr for none.
  std::shared_ptr<const UnitSkillDef> Find(std::string_view skillId) const;

  static ReadResult<std::shared_ptr<const SkillDatabase>> Load(std::string_view file = "data/skills.json");
  // Checks an already read list: ids, icons and effect pictures.
  static std::string Validate(const std::vector<UnitSkillDef>& skills, std::string_view file);

  // Resolves a reference by skill id; an error naming `where` when it matches nothing.
  std::string Resolve(NamedRef<UnitSkillDef>& ref, std::string_view where) const;
};

}  // namespace keg
