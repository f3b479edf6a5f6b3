/*
 * Reads recipes, synergies, type rules and link effects in that order and checks what they refer
 * to before anything is handed out. Each check returns an error text, with an empty string meaning
 * success, and LoadBoardData stops at the first one that is not empty. The caller therefore gets
 * either a complete BoardData or one message naming the place at fault.
 */
#include "board/board_data.h"

#include "battle/skills/skill_database.h"
#include "battle/units/unit_def.h"
#include "engine/core/asset_files.h"
#include "engine/core/format.h"

namespace keg {
namespace {

constexpr const char* kSynergyFile = "data/synergies.json";
constexpr const char* kTypeFile = "data/type_synergies.json";
constexpr const char* kLinkFile = "data/board_effects.json";

// Mirrors the top level of the type file, whose rules sit under a "rules" member, the same name
// the $.rules error paths print.
struct TypeSynergyFile {
  std::vector<TypeSynergyManager::Rule> rules;
};
BOOST_DESCRIBE_STRUCT(TypeSynergyFile, (), (rules))

struct BoardEffectFile {
  std::vector<BoardEffectDef> effects;
};
BOOST_DESCRIBE_STRUCT(BoardEffectFile, (), (effects))

std::string CheckUnit(const UnitDatabase& units, const std::string& id, const std::string& where) {
  if (units.GetById(id)) return {};
  return Format("{0}: no unit \"{1}\" in data/units.json", where, id);
}

// An empty name passes, so a picture is optional; only a name that leads to no sprite is an error.
std::string CheckSprite(const std::string& sprite, const std::string& where) {
  if (sprite.empty() || SpriteExists(sprite)) return {};
  return Format("{0}: no picture \"{1}\"", where, sprite);
}

// Walks the entries in file order and returns the first problem with its JSON path. A bad unit in
// the first requirement of the third synergy reads "data/synergies.json:
// $.synergies[2].requirements[0].unitId: ...", as indices count from 0.
std::string CheckSynergies(SynergyDatabase& db, const UnitDatabase& units, const SkillDatabase& skills) {
  for (size_t s = 0; s < db.synergies.size(); ++s) {
    SynergyDefinition& synergy = db.synergies[s];
    const std::string at = Format("{0}: $.synergies[{1}]", kSynergyFile, s);
    if (synergy.synergyId.empty()) return at + ".synergyId: empty";
    if (std::string e = CheckSprite(synergy.icon, at + ".icon"); !e.empty()) return e;
    for (size_t r = 0; r < synergy.requirements.size(); ++r)
      if (std::string e =
              CheckUnit(units, synergy.requirements[r].unitId, Format("{0}.requirements[{1}].unitId", at, r));
          !e.empty())
        return e;
    for (size_t t = 0; t < synergy.targetUnitIds.size(); ++t)
      if (std::string e = CheckUnit(units, synergy.targetUnitIds[t], Format("{0}.targetUnitIds[{1}]", at, t));
          !e.empty())
        return e;
    for (size_t g = 0; g < synergy.grantedSkills.size(); ++g)
      if (std::string e = skills.Resolve(synergy.grantedSkills[g].skillDef,
                                         Format("{0}.grantedSkills[{1}].skillDef", at, g));
          !e.empty())
        return e;
  }
  return {};
}

// The rules come in mutable because each stored skillDef is passed to Resolve, so this has to run
// on the loaded rules before they move into BoardData.
std::string CheckTypeRules(std::vector<TypeSynergyManager::Rule>& rules, const SkillDatabase& skills) {
  for (size_t r = 0; r < rules.size(); ++r) {
    const std::string at = Format("{0}: $.rules[{1}]", kTypeFile, r);
    if (std::string e = skills.Resolve(rules[r].skillDef, at + ".skillDef"); !e.empty()) return e;
    if (std::string e = CheckSprite(rules[r].icon, at + ".icon"); !e.empty()) return e;
  }
  return {};
}

std::string CheckLinkEffects(const std::vector<BoardEffectDef>& effects) {
  for (size_t i = 0; i < effects.size(); ++i) {
    const std::string at = Format("{0}: $.effects[{1}]", kLinkFile, i);
    // Lengths 2 and 3 pass; 1 or 4 stops the load with this message.
    if (effects[i].linkLength < 2 || effects[i].linkLength > 3)
      return at + ".linkLength: links are 2 or 3 long";
    if (std::string e = CheckSprite(effects[i].icon, at + ".icon"); !e.empty()) return e;
  }
  return {};
}

}  // namespace

// The value is set only at the very end, so a failure at any step returns just the error and no
// half-filled data.
ReadResult<BoardData> LoadBoardData(const UnitDatabase& units, const SkillDatabase& skills) {
  ReadResult<BoardData> result;
  BoardData data;
  auto recipes = UnitFusionRecipeDB::Load(units);
  if (!recipes) {
    result.error = recipes.error;
    return result;
  }
  data.recipes = *recipes;

  auto synergies = LoadAssetRecord<SynergyDatabase>(kSynergyFile);
  if (!synergies) {
    result.error = synergies.error;
    return result;
  }
  // The check needs the database mutable, so it comes before the move into a pointer to const
  // below. Its result goes straight into result.error, which stays empty on success.
  if (result.error = CheckSynergies(*synergies, units, skills); !result.error.empty()) return result;
  data.synergies = std::make_shared<const SynergyDatabase>(std::move(*synergies));

  auto types = LoadAssetRecord<TypeSynergyFile>(kTypeFile);
  if (!types) {
    result.error = types.error;
    return result;
  }
  if (result.error = CheckTypeRules(types->rules, skills); !result.error.empty()) return result;
  data.typeRules = std::move(types->rules);

  auto links = LoadAssetRecord<BoardEffectFile>(kLinkFile);
  if (!links) {
    result.error = links.error;
    return result;
  }
  if (result.error = CheckLinkEffects(links->effects); !result.error.empty()) return result;
  data.linkEffects = std::move(links->effects);
  result.value = std::move(data);
  return result;
}

}  // namespace keg
