/*
 * Turns the skill file into a list of shared, constant definitions and looks them up by id. Load
 * reads the record, runs Validate over the whole list and only then builds the database, so a
 * failure at either step returns an error and no database. Resolve fills named references through
 * Find.
 */
#include "battle/skills/skill_database.h"

#include <set>

#include "engine/core/asset_files.h"

namespace keg {
namespace {

// Mirrors the top-level object of the file, whose single member is the list.
struct SkillFile {
  std::vector<UnitSkillDef> skills;
};
BOOST_DESCRIBE_STRUCT(SkillFile, (), (skills))
KEG_JSON_REQUIRED(SkillFile, skills)

std::string At(std::string_view file, size_t index, const UnitSkillDef& skill) {
  return std::string(file) + ": $.skills[" + std::to_string(index) + "] (\"" + skill.skillId + "\")";
}

}  // namespace

std::shared_ptr<const UnitSkillDef> SkillDatabase::Find(std::string_view skillId) const {
  // A linear scan for the exact id. Load refuses repeated ids, so in a loaded database the first
  // match is the only one.
  for (const auto& skill : skills)
    if (skill->skillId == skillId) return skill;
  return nullptr;
}

std::string SkillDatabase::Validate(const std::vector<UnitSkillDef>& list, std::string_view file) {
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const UnitSkillDef& skill = list[i];
    if (skill.skillId.empty()) return At(file, i, skill) + ".skillId: expected a non-empty id";
    // insert reports false for an id already seen, so the error names the later of the two
    // entries, for example $.skills[3] ("splash").skillId.
    if (!seen.insert(skill.skillId).second) return At(file, i, skill) + ".skillId: the id is used twice";
    // Pictures are optional: an empty name passes, and only a given name must exist. The two
    // effect checks below work the same way.
    if (!skill.skillIcon.empty() && !SpriteExists(skill.skillIcon))
      return At(file, i, skill) + ".skillIcon: no picture named \"" + skill.skillIcon + "\"";
    const std::string& slowEffect = skill.slowOnHit.applyEffectPrefab;
    if (!slowEffect.empty() && !SpriteExists(slowEffect))
      return At(file, i, skill) + ".slowOnHit.applyEffectPrefab: no effect named \"" + slowEffect + "\"";
    const std::string& blast = skill.explodeOnKill.explodeEffectPrefab;
    if (!blast.empty() && !SpriteExists(blast))
      return At(file, i, skill) + ".explodeOnKill.explodeEffectPrefab: no effect named \"" + blast + "\"";
  }
  return {};
}

ReadResult<std::shared_ptr<const SkillDatabase>> SkillDatabase::Load(std::string_view file) {
  ReadResult<std::shared_ptr<const SkillDatabase>> result;
  auto read = LoadAssetRecord<SkillFile>(file);
  if (!read) {
    result.error = read.error;
    return result;
  }
  result.error = Validate(read->skills, file);
  if (!result.error.empty()) return result;
  auto database = std::make_shared<SkillDatabase>();
  // Each skill is moved out of the read list, so this must come after Validate, which needs the
  // list whole.
  for (auto& skill : read->skills)
    database->skills.push_back(std::make_shared<const UnitSkillDef>(std::move(skill)));
  result.value = std::move(database);
  return result;
}

std::string SkillDatabase::Resolve(NamedRef<UnitSkillDef>& ref, std::string_view where) const {
  // The target is overwritten even on failure, so an unknown name leaves it null and not on an
  // earlier skill.
  ref.target = Find(ref.name);
  if (ref.target) return {};
  return std::string(where) + ": no skill with the id \"" + ref.name + "\"";
}

}  // namespace keg
