/*
 * Reads the unit table from a JSON file and checks each row before anyone can use it.
 * UnitDatabase::Load stops at the first fault and returns a message with the row's path, so a
 * database comes back whole or not at all. Loading does not publish the result: SetLoaded puts a
 * database in the shared slot and Loaded hands it out.
 */
#include "battle/units/unit_def.h"

#include <set>

#include "battle/skills/skill_database.h"
#include "battle/units/unit_settings.h"
#include "engine/core/asset_files.h"
#include "engine/core/format.h"

namespace keg {
namespace {

constexpr std::string_view kUnitTemplatePrefix = "units/";

// The file's outermost object. Its units list is required, so a file without one fails to read
// instead of giving an empty table.
struct UnitFile {
  std::vector<UnitDef> units;
};
BOOST_DESCRIBE_STRUCT(UnitFile, (), (units))
KEG_JSON_REQUIRED(UnitFile, units)

std::shared_ptr<const UnitDatabase>& LoadedDatabase() {
  static std::shared_ptr<const UnitDatabase> database;
  return database;
}

// Gives the front part of an error message, such as file: $.units[2] ("knight"), to which the
// checks add a field name.
std::string RowPath(std::string_view file, size_t index, const UnitDef& unit) {
  return std::string(file) + ": $.units[" + std::to_string(index) + "] (\"" + unit.id + "\")";
}

std::string CheckSprite(const std::string& name, const std::string& where) {
  if (name.empty() || SpriteExists(name)) return {};
  return where + ": no picture named \"" + name + "\"";
}

// An empty name passes, as a unit may have no template. The settings are loaded here only to prove
// that they read; the result is dropped.
std::string CheckTemplate(const std::string& name, const std::string& where) {
  if (name.empty()) return {};
  // The prefix test has to come before UnitRigFile, which cuts off six characters unchecked:
  // substr throws on a shorter name. The size test turns away a bare "units/".
  if (name.rfind(kUnitTemplatePrefix, 0) != 0 || name.size() == kUnitTemplatePrefix.size())
    return where + ": expected a template name \"units/<id>\", found \"" + name + "\"";
  if (!AssetExists(UnitRigFile(name)))
    return where + ": no rig " + UnitRigFile(name) + " for \"" + name + "\"";
  auto settings = LoadUnitSettings(UnitTemplateSettingsFile(name));
  if (!settings) return where + ": template settings do not read: " + settings.error;
  return {};
}

std::string CheckRow(UnitDef& unit, const SkillDatabase& skills, const std::string& at) {
  if (unit.id.empty()) return at + ".id: expected a non-empty id";
  for (const auto& [sprite, field] : {std::pair{&unit.icon, ".icon"},
                                      {&unit.fusionIcon, ".fusionIcon"},
                                      {&unit.cardSprite, ".cardSprite"}}) {
    if (auto error = CheckSprite(*sprite, at + field); !error.empty()) return error;
  }
  if (auto error = CheckTemplate(unit.prefab, at + ".prefab"); !error.empty()) return error;
  for (size_t k = 0; k < unit.skills.size(); ++k) {
    auto error = skills.Resolve(unit.skills[k], at + ".skills[" + std::to_string(k) + "]");
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace

// Two decimals and the Korean word for seconds: 1.5 becomes "1.50초".
std::string AttackIntervalText(float seconds) {
  return Format("{0:0.00}초", seconds);
}

// Turns "units/knight" into "data/rigs/knight.json". The name must already carry the prefix.
std::string UnitRigFile(std::string_view templateName) {
  return "data/rigs/" + std::string(templateName.substr(kUnitTemplatePrefix.size())) + ".json";
}

std::string UnitTemplateSettingsFile(std::string_view templateName) {
  return "data/unit_templates/" + std::string(templateName.substr(kUnitTemplatePrefix.size())) + ".json";
}

// The pointer belongs to the database and is good only while that lives. An empty id finds
// nothing.
const UnitDef* UnitDatabase::GetById(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const UnitDef& unit : units)
    if (!unit.id.empty() && unit.id == id) return &unit;
  return nullptr;
}

ReadResult<std::shared_ptr<const UnitDatabase>> UnitDatabase::Load(const SkillDatabase& skills,
                                                                   std::string_view file) {
  ReadResult<std::shared_ptr<const UnitDatabase>> result;
  auto read = LoadAssetRecord<UnitFile>(file);
  if (!read) {
    result.error = read.error;
    return result;
  }
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < read->units.size(); ++i) {
    UnitDef& unit = read->units[i];
    std::string at = RowPath(file, i, unit);
    // The set spans the whole file, so the error names the second row that uses an id.
    if (!seen.insert(unit.id).second) {
      result.error = at + ".id: the id is used twice";
      return result;
    }
    result.error = CheckRow(unit, skills, at);
    if (!result.error.empty()) return result;
  }
  auto database = std::make_shared<UnitDatabase>();
  database->units = std::move(read->units);
  result.value = std::move(database);
  return result;
}

// Null until SetLoaded has been called. The caller shares ownership, so a database it holds stays
// alive after another one replaces it in the slot.
std::shared_ptr<const UnitDatabase> UnitDatabase::Loaded() {
  return LoadedDatabase();
}

void UnitDatabase::SetLoaded(std::shared_ptr<const UnitDatabase> database) {
  LoadedDatabase() = std::move(database);
}

}  // namespace keg
