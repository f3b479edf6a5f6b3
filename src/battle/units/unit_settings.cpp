/*
 * Reads a unit's settings and keeps two forms of them in step: the groups that UnitSettings
 * inherits, and `flat`, which has the same layout but is filled from keys that stand outside any
 * group. Reading fills both forms, SyncInspectorLayout copies flat to groups once and then groups
 * to flat, and Resolved merges the two into the value to use. The name tests at the top decide
 * which fields take part in each copy, and ForEachField applies them to the described members.
 */
#include "battle/units/unit_settings.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <type_traits>

#include "engine/core/asset_files.h"
#include "engine/core/json.h"

namespace keg {
namespace {

template <class T>
using PublicMembers =
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

bool IsGroupedOnlyGroup(std::string_view group) {
  return group == "shopTypeIcon" || group == "rbLock" || group == "avoid";
}

// These fields count in the groups alone: the copies skip them, flat keys do not reach them and
// Resolved takes them from the group. Names are matched as text, so a renamed member must be
// renamed here too, and the compiler will not notice if it is not.
bool IsGroupedOnlyField(std::string_view group, std::string_view field) {
  if (IsGroupedOnlyGroup(group)) return true;
  return group == "pre" && (field == "preCombatSpread" || field == "preCombatSpreadSpacingX" ||
                            field == "preCombatSpreadMaxX" || field == "preCombatSpreadEdgeBoost");
}

// The group's copy of this duration is dead weight; the unit's top-level one is used.
bool IsNeverCopied(std::string_view group, std::string_view field) {
  return group == "death" && field == "tombstoneFadeOutDuration";
}

// Fields present in both forms, which the mapping copies between them.
bool IsShared(std::string_view group, std::string_view field) {
  return !IsGroupedOnlyField(group, field) && !IsNeverCopied(group, field);
}

// References that an empty group value never clears on the flat side.
bool KeepsFlatWhenGroupEmpty(std::string_view group, std::string_view field) {
  return (group == "death" && (field == "deadSprite" || field == "deadPrefab")) ||
         (group == "render" && field == "visualRoot");
}

// Calls visit(groupName, fieldName, fieldOfA, fieldOfB) for every field of every group.
template <class A, class B, class F>
void ForEachField(A& a, B& b, F&& visit) {
  // One member pointer is applied to both sides, so the visitor gets the same field, of the same
  // type, from each.
  boost::mp11::mp_for_each<PublicMembers<UnitSettingGroups>>([&](auto group) {
    auto& groupA = a.*group.pointer;
    auto& groupB = b.*group.pointer;
    using Group = std::remove_cvref_t<decltype(groupA)>;
    boost::mp11::mp_for_each<PublicMembers<Group>>([&](auto field) {
      visit(std::string_view(group.name), std::string_view(field.name), groupA.*field.pointer,
            groupB.*field.pointer);
    });
  });
}

bool IsEmptyValue(const std::string& value) {
  return value.empty();
}
// Values that are not text never count as empty. The visitor is compiled for every field, so this
// form has to exist for all other types.
template <class T>
bool IsEmptyValue(const T&) {
  return false;
}

bool IsGroupedKey(std::string_view key) {
  bool found = false;
  boost::mp11::mp_for_each<PublicMembers<UnitSettings>>([&](auto member) { found |= key == member.name; });
  return found;
}

// Reads one flat key into `flat`; false when no shared field has that name.
bool ReadFlatKey(std::string_view key, const JsonElement& value, UnitSettingGroups& flat,
                 std::string_view source, std::string& error) {
  bool found = false;
  // Only fills the second side that ForEachField asks for.
  UnitSettingGroups unused;
  ForEachField(flat, unused, [&](std::string_view group, std::string_view field, auto& target, auto&) {
    // The first shared field of that name wins.
    if (found || field != key || !IsShared(group, field)) return;
    found = true;
    using Field = std::remove_cvref_t<decltype(target)>;
    auto read = FromJson<Field>(value, JsonMode::Strict, source);
    if (read) {
      target = *read;
      return;
    }
    // The value was read as a root of its own; put its key back into the path.
    error = read.error;
    // For the key moveSpeed, "file: $: ..." becomes "file: $.moveSpeed: ...".
    std::string root = std::string(source) + ": $";
    if (error.rfind(root, 0) == 0) error.insert(root.size(), "." + std::string(key));
  });
  // Also true when the value did not read, so the caller has to look at `error` as well.
  return found;
}

}  // namespace

UnitSettingGroups DefaultFlatSettings() {
  UnitSettingGroups flat;
  flat.move.moveSpeed = 5;
  flat.combat.range = 6;
  return flat;
}

void UnitSettings::MigrateLegacy_ToGroups_Once() {
  // A second run would overwrite edits made to the groups with the flat values.
  if (_inspectorGroupsMigrated) return;
  UnitSettingGroups& groups = *this;
  ForEachField(groups, flat, [](std::string_view group, std::string_view field, auto& grouped, auto& legacy) {
    if (IsShared(group, field)) grouped = legacy;
  });
  _inspectorGroupsMigrated = true;
}

void UnitSettings::SyncGroups_ToLegacy() {
  if (!useGroupedInspector) return;
  UnitSettingGroups& groups = *this;
  ForEachField(groups, flat, [](std::string_view group, std::string_view field, auto& grouped, auto& legacy) {
    if (!IsShared(group, field)) return;
    // An empty name in the group means "not set" for these fields, so the flat one survives.
    if (KeepsFlatWhenGroupEmpty(group, field) && IsEmptyValue(grouped)) return;
    legacy = grouped;
  });
}

void UnitSettings::SyncInspectorLayout() {
  if (!useGroupedInspector) return;
  // Migration must come first: the other way round, group values not yet filled from `flat` would
  // overwrite it.
  MigrateLegacy_ToGroups_Once();
  SyncGroups_ToLegacy();
}

UnitSettingGroups UnitSettings::Resolved() const {
  UnitSettingGroups resolved = flat;
  const UnitSettingGroups& groups = *this;
  ForEachField(resolved, groups,
               [](std::string_view group, std::string_view field, auto& out, auto& grouped) {
                 // Shared fields stay as `flat` has them, so an edit to a group shows here only
                 // after SyncGroups_ToLegacy has run.
                 if (IsGroupedOnlyField(group, field)) out = grouped;
               });
  // These two percentages come from the group even when `flat` holds other values.
  resolved.healer.baseHealPercentOfTargetMaxHp = healer.baseHealPercentOfTargetMaxHp;
  resolved.healer.healPercentAddPerFusionLevel = healer.healPercentAddPerFusionLevel;
  // Here the group is only the fallback, for a flat side that names no visual root.
  if (resolved.render.visualRoot.empty()) resolved.render.visualRoot = render.visualRoot;
  return resolved;
}

ReadResult<UnitSettings> ReadUnitSettings(std::string_view text, std::string_view source) {
  ReadResult<UnitSettings> result;
  JsonDocument document = JsonDocument::Parse(text);
  if (!document.Ok()) {
    result.error = std::string(source) + ": " + document.Error();
    return result;
  }
  JsonElement root = document.Root();
  if (!root.IsObject()) {
    result.error = std::string(source) + ": $: expected an object";
    return result;
  }

  // Flat keys are read straight into `start`, while grouped keys are gathered as text and read
  // over it in one go at the end. The first bad flat key stops the reading.
  UnitSettings start;
  std::string groupedText = "{";
  bool anyFlat = false;
  for (const std::string& key : root.Keys()) {
    if (IsGroupedKey(key)) {
      if (groupedText.size() > 1) groupedText += ',';
      // The key needs no escaping, since it has just matched a member name.
      groupedText += "\"" + key + "\":" + root[key].Raw();
      continue;
    }
    std::string error;
    if (!ReadFlatKey(key, root[key], start.flat, source, error)) {
      result.error = std::string(source) + ": $." + key + ": unknown setting";
      return result;
    }
    if (!error.empty()) {
      result.error = std::move(error);
      return result;
    }
    anyFlat = true;
  }
  groupedText += "}";

  // Groups alone are a record that was made, woke once and was then edited.
  if (!anyFlat) start.MigrateLegacy_ToGroups_Once();
  JsonDocument grouped = JsonDocument::Parse(groupedText);
  // Reads onto `start`, so flat values and the migration above are the base that the grouped keys
  // change.
  return FromJsonOnto(start, grouped.Root(), JsonMode::Strict, source);
}

ReadResult<UnitSettings> LoadUnitSettings(std::string_view file) {
  std::optional<std::string> text = ReadAssetText(file);
  if (!text) {
    ReadResult<UnitSettings> result;
    // Gives both the name asked for and the path it led to, to help find a misplaced file.
    result.error = std::string(file) + ": cannot read " + AssetPath(file);
    return result;
  }
  return ReadUnitSettings(*text, file);
}

}  // namespace keg
