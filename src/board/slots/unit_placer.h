// UnitPlacer: the board. It owns the ordered cells (a cell's index in `slots` is the slot index
// the run uses) and makes every change of what stands on them: spawning a unit from its template
// onto a cell or merging it into the equal unit there, level-ups in place, re-homing after a phase
// change and the removal of dead units. Every change ends in the board-change fan-out, whose
// steps and their order depend on the kind of change:
//
//   spawn or merge by index    Notify, Auras, Synergies, Placed, Signal
//   spawn by click             Notify, Auras, Synergies, Panel, (disarm), Placed
//   merge by click, level-up   Notify, Auras, Synergies, Panel, Placed
//   sale or sacrifice          Notify, Auras, Synergies, Placed
//   dead units removed         Notify, Auras, Synergies
//
//   Notify     the run controllers' NotifyBoardChanged, then BoardStateChanged
//   Auras, Synergies, Panel, Signal   the receivers listed in BoardChangeSteps
//   Placed     the run controllers' OnUnitPlaced
//
// Level caps come from the unit's rarity; legends never merge.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/unit_def.h"
#include "board/highlight/unit_merge_vfx_profile.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/signal.h"

namespace keg {

class BuildSlotUI;
class Canvas;
class HealerUnit;
class SceneObject;
class Template;
class Unit;

// The receivers of fan-out steps that live outside the board's cells. They connect themselves
// while they exist; a step with no listener does nothing.
struct BoardChangeSteps {
  static inline Signal<> rebuildTeamAuras;
  static inline Signal<> recalculateSynergies;  // definition synergies first, then the type ones
  static inline Signal<> refreshUnitPanel;
  // "UNIT_SPAWNED" or "UNIT_MERGED" with the unit's object.
  static inline Signal<std::string_view, SceneObject*> tutorialSignal;
  // Asked before a merge or a click spawn: true when the tutorial forbids it (and says why when
  // asked to). Without a tutorial nothing is forbidden.
  enum class Action { Fusion, CardSummon };
  static inline std::function<bool(Action, bool showMessage)> tutorialBlocks;
};

class UnitPlacer : public Component {
 public:
  // A Unit or a HealerUnit: the board's handle for both kinds of unit.
  struct AnyUnit {
    Unit* u = nullptr;
    HealerUnit* h = nullptr;

    std::string UnitId() const;
    void SetUnitId(std::string id) const;
    int Level() const;
    // A Unit refills its HP on a level change.
    void SetLevel(int level) const;
    bool TryUpgrade(int maxLevel) const;
    void SetHomePosition(Vec3 p) const;
  };
  using ApplyRunBonuses = std::function<void(SceneObject&)>;

  static inline Ref<UnitPlacer> I;
  // Raised by the Notify step of every board change.
  static inline Signal<> BoardStateChanged;

  std::shared_ptr<const UnitDatabase> unitDatabase;
  const Template* summonVfxPrefab = nullptr;  // removes itself
  float summonVfxZ = 0.4f;
  Ref<SceneObject> spawnedUnitsParent;  // none: the scene root
  Ref<SceneObject> slotsRoot;           // none: the board's own object
  std::vector<Ref<BuildSlotUI>> slots;
  Ref<Canvas> slotsCanvas;
  float worldZ = 0;
  bool requireSameLevelToMerge = true;
  int maxLevelNormal = 3, maxLevelRare = 3, maxLevelHero = 3;
  int maxLevelLegend = 1;
  int maxLevel = 3;  // a rarity outside the four
  // The older controller's click placement.
  std::string pendingUnitId;
  const Template* pendingPrefab = nullptr;
  int pendingLevel = 1;
  // The effect where a merge or level-up leaves a unit, by its rarity and the level reached.
  std::shared_ptr<const UnitMergeVfxProfile> mergeVfxProfile;

  static bool TryGetAnyUnit(const SceneObject* object, AnyUnit& out);

  // Placement by index: the live controller and the fusion engine. A refused merge leaves the
  // cell as it was.
  bool TryPlaceDirectToSlot(int slotIndex, const std::string& unitId, const Template* unitPrefab, int level,
                            const ApplyRunBonuses& applyRunBonuses);
  // Placement by click: the older controller arms one, the next click on a usable cell lands it.
  void BeginPlace(std::string unitId, const Template* unitPrefab, int level);
  bool IsPlacing() const { return pendingPrefab != nullptr; }
  bool TryPlaceOnSlot(BuildSlotUI* slot);

  bool CanMergeIntoSlot(std::string_view unitId, int level, BuildSlotUI* targetSlot, bool& isEmptySlot);
  // Raises the unit on the cell by addLevel (at least 1) up to min(cap, maxLevelOverride); false
  // unless that raises it.
  bool TryLevelUpInSlot(int slotIndex, int addLevel, int maxLevelOverride);
  void ResyncOccupiedSlots();
  // Empties the cells of dead units (healers never count as dead here).
  void ClearDeadUnitsFromSlots(bool destroyDeadObjects);
  int PlacedUnitCount();
  void CancelPreparedPlacement() {}
  bool IsKnownSlot(const BuildSlotUI* slot) const;
  int IndexOf(const BuildSlotUI* slot) const;
  BuildSlotUI* SlotAt(int index) const;
  // For a sale or a sacrifice: the caller has emptied the cell first.
  void NotifyBoardStateChangedExternally();

  int GetMaxLevelByUnitId(std::string_view unitId) const;
  UnitRare GetUnitRareById(std::string_view unitId) const;
  Vec3 GetWorldPosFromSlot(BuildSlotUI& slot) const;
  void SetSlotsInteractable(bool on);
  static bool IsShopPhase();
  static void ApplyRunBonusesSafe(SceneObject& unit);
  static void SyncHpToMax(SceneObject& unit);
  void SpawnMergeLevelUpVfx(Vec3 position, std::string_view unitId, int resultLevel) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CollectSlots();
  SceneObject* SpawnOnCell(BuildSlotUI& cell, const std::string& unitId, const Template& unitPrefab,
                           Vec3& at);
  void BindCatalogueAndSkills(SceneObject& object, const std::string& unitId);
  bool MergeInto(BuildSlotUI& cell, SceneObject& occupant, const std::string& unitId, int level,
                 const ApplyRunBonuses& applyRunBonuses);
  static bool TutorialBlocks(BoardChangeSteps::Action action, bool showMessage);
};

}  // namespace keg
