// SpellTotem: a spell card standing on a board cell, buffing the units around it.
//
// In the shop and in combat of the live run it keeps a list of targets, rebuilt every
// rebuildInterval: the units on the board cells of its pattern around its own cell, or the live
// units within a world radius. Every frame it adds its effect to each target's UnitBuffStatus,
// which applies the sum of all totems at the end of the frame. In pattern mode it shows an effect
// on every covered cell; in combat it hides its figure and those effects, and keeps working.
//
//   pattern Cross, range 1, centre included, 4 columns, totem on cell 5:   cells 5, 9, 1, 6, 4
//
// The value comes from levelTable by the totem's fusion level (clamped to the table), else value.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/records.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class BuildSlotUI;
class SceneObject;
class Unit;

enum class SpellType {
  AtkPercent = 0,
  MoveSpeedPercent = 1,
  MaxHpFlat = 2,
  AttackSpeedPercent = 3,
  HealPerSecond = 4
};
BOOST_DESCRIBE_ENUM(SpellType, AtkPercent, MoveSpeedPercent, MaxHpFlat, AttackSpeedPercent, HealPerSecond)
KEG_JSON_ENUM_AS_NAME(SpellType)

enum class TotemRangeMode { RadiusWorld = 0, SlotPattern = 1 };
BOOST_DESCRIBE_ENUM(TotemRangeMode, RadiusWorld, SlotPattern)
KEG_JSON_ENUM_AS_NAME(TotemRangeMode)

enum class SlotPattern { Cross = 0, Vertical = 1, Horizontal = 2, Square = 3, X = 4 };
BOOST_DESCRIBE_ENUM(SlotPattern, Cross, Vertical, Horizontal, Square, X)
KEG_JSON_ENUM_AS_NAME(SlotPattern)

// A totem's authored numbers, as a unit's settings file carries them under "totem".
struct TotemSettings {
  SpellType type = SpellType::AtkPercent;
  TotemRangeMode rangeMode = TotemRangeMode::SlotPattern;
  float value = 0.2f;
  float radius = 2.5f;
  SlotPattern pattern = SlotPattern::Cross;
  int range = 1;
  bool includeCenter = true;
  int gridColumns = 4;
  int gridRows = 0;  // 0 or less: from the number of cells
  bool hideInCombat = true;
  float rebuildInterval = 0.1f;
  std::string slotEffectPrefab;  // template shown on each covered cell
  bool fxSpawnInWorld = true;
  float fxWorldZ = 0;
  bool hideSlotFxInCombat = true;
  bool useLevelTable = true;
  std::vector<float> levelTable{0.2f, 0.3f, 0.4f};
};
BOOST_DESCRIBE_STRUCT(TotemSettings, (),
                      (type, rangeMode, value, radius, pattern, range, includeCenter, gridColumns, gridRows,
                       hideInCombat, rebuildInterval, slotEffectPrefab, fxSpawnInWorld, fxWorldZ,
                       hideSlotFxInCombat, useLevelTable, levelTable))

// The totems of data/totems.json, by the unit id of the spell card that carries each:
//   { "totems": [ { "unitId": "SpellAttack", "totem": { "type": "AtkPercent", "pattern": "Cross" } } ] }
struct TotemEntry {
  std::string unitId;
  TotemSettings totem;
};
BOOST_DESCRIBE_STRUCT(TotemEntry, (), (unitId, totem))

struct TotemTable {
  std::vector<TotemEntry> totems;

  // nullptr for an id without a totem.
  const TotemSettings* Find(std::string_view unitId) const;
  static ReadResult<TotemTable> Load(std::string_view file = "data/totems.json");
};
BOOST_DESCRIBE_STRUCT(TotemTable, (), (totems))

// The cell indices a pattern covers around (row, col), in the order they are listed; cells off the
// grid are left out, never wrapped. Square with the centre included lists the centre twice.
std::vector<int> PatternCells(SlotPattern pattern, int row, int col, int reach, bool includeCenter, int rows,
                              int cols);

class SpellTotem : public Component, public TotemSettings {
 public:
  using SpellType = keg::SpellType;
  using RangeMode = TotemRangeMode;
  using SlotPattern = keg::SlotPattern;

  Ref<SceneObject> visualRoot;   // hidden in combat; the totem's own object when empty
  Ref<SceneObject> fxWorldRoot;  // parent of world cell effects; the scene root when empty

  // Run-time state.
  std::vector<Ref<Unit>> lockedTargets;
  std::vector<Ref<BuildSlotUI>> affectedSlots;
  std::vector<std::pair<Ref<BuildSlotUI>, Ref<SceneObject>>> slotFxMap;  // in cover order
  Ref<BuildSlotUI> cachedCenterSlot;
  int cachedCenterIndex = -1;

  int GetSpellLevel() const;
  float GetValueByLevel() const;
  int GetIntValueByLevel() const;
  Unit* ownerUnit() const { return _ownerUnit.get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void RebuildTargets();
  void RebuildFromPattern();
  BuildSlotUI* FindOwnSlot();
  void SyncSlotEffects();
  void ClearSlotEffects();
  void ApplyToTargets();

  Ref<Unit> _ownerUnit;
  double _nextRebuildTime = 0;
};

}  // namespace keg
