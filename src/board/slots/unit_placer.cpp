/*
 * Both ways of placing a unit follow the same path: check the cell, spawn through SpawnOnCell or
 * upgrade the occupant through an AnyUnit handle, apply run bonuses, refill HP, then run the
 * board-change steps. The index path gets everything as arguments, while the click path keeps its
 * armed unit in the pending fields from BeginPlace until TryPlaceOnSlot lands it. CollectSlots
 * fills the cell list in Awake, and its order is what IndexOf and SlotAt work on. HP is refilled
 * after the bonuses because SyncHpToMax reads MaxHP at that moment. The cell must hold its unit
 * before the steps run, since listeners read the board from them.
 */
#include "board/slots/unit_placer.h"

#include <algorithm>

#include "audio/audio_flow.h"
#include "battle/run_controllers.h"
#include "battle/skills/global_skill_source.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "board/board_change.h"
#include "board/drag/board_drop.h"
#include "board/drag/unit_drag.h"
#include "board/obstacles/board_obstacles.h"
#include "board/slots/build_slot_ui.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr const char* kSpawnedSignal = "UNIT_SPAWNED";
constexpr const char* kMergedSignal = "UNIT_MERGED";

void EnableSprites(SceneObject& object) {
  for (SpriteRenderer* sprite : object.GetComponentsInChildren<SpriteRenderer>(true))
    sprite->SetEnabled(true);
}

// Wakes each animator's object before enabling it, then rebinds and updates by zero time so that
// the animation state is set up without advancing. Animators without a controller are only
// enabled.
void EnsureAnimatorsEnabled(SceneObject& object) {
  for (Animator* animator : object.GetComponentsInChildren<Animator>(true)) {
    if (!animator->object().activeSelf()) animator->object().SetActive(true);
    animator->SetEnabled(true);
    if (animator->controller()) {
      animator->Rebind();
      animator->Update(0);
    }
  }
}

}  // namespace

// A handle with neither pointer set reads as an empty id at level 1, and its setters do nothing.
std::string UnitPlacer::AnyUnit::UnitId() const {
  if (u) return u->unitId;
  return h ? h->unitId : std::string();
}

void UnitPlacer::AnyUnit::SetUnitId(std::string id) const {
  if (u) {
    u->unitId = std::move(id);
  } else if (h) {
    h->unitId = std::move(id);
  }
}

int UnitPlacer::AnyUnit::Level() const {
  if (u) return u->level();
  return h ? h->level : 1;
}

void UnitPlacer::AnyUnit::SetLevel(int level) const {
  if (u) {
    u->SetLevel(level);
  } else if (h) {
    h->level = level;
  }
}

bool UnitPlacer::AnyUnit::TryUpgrade(int maxLevel) const {
  if (u) return u->TryUpgrade(maxLevel);
  return h && h->TryUpgrade(maxLevel);
}

void UnitPlacer::AnyUnit::SetHomePosition(Vec3 p) const {
  if (u) {
    u->homePos = p;
  } else if (h) {
    h->SetHomePosition(p);
  }
}

// Clears the handle first, so a false result never leaves an earlier unit in it. A Unit wins over
// a HealerUnit when an object carries both, which keeps at most one pointer set.
bool UnitPlacer::TryGetAnyUnit(const SceneObject* object, AnyUnit& out) {
  out = AnyUnit{};
  if (!object) return false;
  if (Unit* unit = object->GetComponent<Unit>()) {
    out.u = unit;
    return true;
  }
  out.h = object->GetComponent<HealerUnit>();
  return out.h != nullptr;
}

void UnitPlacer::Awake() {
  // A second board removes its whole object and stops here, so it neither takes over the shared
  // reference nor collects cells.
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<UnitPlacer>(this);
  if (!slotsCanvas) slotsCanvas = Ref<Canvas>(object().GetComponentInParent<Canvas>(true));
  CollectSlots();
}

void UnitPlacer::OnDestroy() {
  // Only the board that holds the shared reference clears it; a duplicate being destroyed must not
  // take the real one away.
  if (I.get() == this) I.Reset();
}

// Rebuilds the list from scratch in the order the search returns the cells. Reordering cells under
// the root therefore changes which cell a slot index means.
void UnitPlacer::CollectSlots() {
  slots.clear();
  SceneObject& root = slotsRoot ? *slotsRoot : object();
  for (BuildSlotUI* slot : root.GetComponentsInChildren<BuildSlotUI>(true)) slots.emplace_back(slot);
  SetSlotsInteractable(false);
}

bool UnitPlacer::IsKnownSlot(const BuildSlotUI* slot) const {
  return IndexOf(slot) >= 0;
}

int UnitPlacer::IndexOf(const BuildSlotUI* slot) const {
  // A null slot is turned away first, since a list entry whose cell is gone also reads as null and
  // would match it.
  if (!slot) return -1;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].get() == slot) return static_cast<int>(i);
  return -1;
}

// Null means either an index out of range or a cell that no longer exists, so callers need just
// one check.
BuildSlotUI* UnitPlacer::SlotAt(int index) const {
  if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
  return slots[static_cast<size_t>(index)].get();
}

// A missing database, a blank id and an unknown id all count as normal, so such units get the
// normal level cap.
UnitRare UnitPlacer::GetUnitRareById(std::string_view unitId) const {
  const std::string_view id = Trim(unitId);
  if (!unitDatabase || id.empty()) return UnitRare::normal;
  const UnitDef* def = unitDatabase->GetById(id);
  return def ? def->su : UnitRare::normal;
}

int UnitPlacer::GetMaxLevelByUnitId(std::string_view unitId) const {
  int cap = maxLevel;
  switch (GetUnitRareById(unitId)) {
    case UnitRare::normal:
      cap = maxLevelNormal;
      break;
    case UnitRare::rare:
      cap = maxLevelRare;
      break;
    case UnitRare::hero:
      cap = maxLevelHero;
      break;
    case UnitRare::legend:
      cap = maxLevelLegend;
      break;
  }
  // The floor of 1 also keeps the bounds valid for callers that clamp a level between 1 and this
  // cap: a configured cap of 0 becomes 1.
  return std::max(cap, 1);
}

// Uses the centre of the cell's rectangle, not its pivot, and converts it from layout to world
// space. The main camera is preferred, with the screen canvas's camera as fallback. In both
// branches z is replaced by worldZ.
Vec3 UnitPlacer::GetWorldPosFromSlot(BuildSlotUI& slot) const {
  RectTransform* rect = slot.object().GetComponent<RectTransform>();
  if (!rect) {
    Vec3 p = slot.object().position();
    return {p.x, p.y, worldZ};
  }
  const Vec2 layout = rect->LocalToLayout(rect->rect().center());
  const Camera* camera = Camera::Main() ? Camera::Main() : &Canvas::screen();
  const Vec2 world = camera->LayoutToWorld(layout);
  return {world.x, world.y, worldZ};
}

// Blocked cells stay disabled even when switching on. Each cell recomputes its flag every frame,
// so this value holds only until then.
void UnitPlacer::SetSlotsInteractable(bool on) {
  for (const Ref<BuildSlotUI>& slot : slots)
    if (BuildSlotUI* cell = slot.get()) cell->isEnabled = on && !cell->isBlocked;
}

bool UnitPlacer::IsShopPhase() {
  // When the first controller exists its phase decides alone; the older one is asked only in its
  // absence.
  if (RunController* live = RunControllers::SlotMachine()) return live->phase == GamePhase::Shop;
  if (RunController* older = RunControllers::CardShop()) return older->phase == GamePhase::Shop;
  return false;
}

void UnitPlacer::ApplyRunBonusesSafe(SceneObject& unit) {
  RunControllers::ApplyRunBonusesTo(&unit);
}

void UnitPlacer::SyncHpToMax(SceneObject& unit) {
  if (Unit* u = unit.GetComponent<Unit>()) {
    u->SetHp(u->MaxHP());
  } else if (HealerUnit* h = unit.GetComponent<HealerUnit>()) {
    h->hp = h->MaxHP();
  }
}

bool UnitPlacer::TutorialBlocks(BoardChangeSteps::Action action, bool showMessage) {
  // The hook is tested before the call because calling an empty std::function throws.
  return BoardChangeSteps::tutorialBlocks && BoardChangeSteps::tutorialBlocks(action, showMessage);
}

// Answers whether a unit could land here without changing the board or showing a tutorial message.
// True with isEmptySlot set means a free cell, true without it means a merge. With a cap of 3, a
// level 2 unit onto an equal level 2 unit is accepted, while 3 onto 3 is refused.
bool UnitPlacer::CanMergeIntoSlot(std::string_view unitId, int level, BuildSlotUI* targetSlot,
                                  bool& isEmptySlot) {
  isEmptySlot = false;
  if (!targetSlot || !IsKnownSlot(targetSlot) || !targetSlot->isEnabled || targetSlot->isBlocked)
    return false;
  SceneObject* occupant = targetSlot->OccupiedUnit();
  if (!occupant) {
    isEmptySlot = true;
    return true;
  }
  if (TutorialBlocks(BoardChangeSteps::Action::Fusion, false)) return false;
  AnyUnit standing;
  if (!TryGetAnyUnit(occupant, standing)) return false;
  const std::string standingId = standing.UnitId();
  if (unitId.empty() || standingId.empty() || unitId != standingId) return false;
  if (requireSameLevelToMerge && level != standing.Level()) return false;
  return standing.Level() < GetMaxLevelByUnitId(standingId);
}

SceneObject* UnitPlacer::SpawnOnCell(BuildSlotUI& cell, const std::string& unitId, const Template& unitPrefab,
                                     Vec3& at) {
  at = GetWorldPosFromSlot(cell);
  SceneObject* object = unitPrefab.Instantiate(spawnedUnitsParent.get(), at);
  object->SetRotation(0);
  object->SetLocalScale(1);
  object->SetPosition(at);
  EnableSprites(*object);
  // The catalogue row is set before the unit is shown; without a database the unit keeps whatever
  // its template gave it.
  if (Unit* unit = object->GetComponent<Unit>()) {
    if (unitDatabase) unit->unitDef = unitDatabase->GetById(unitId);
    unit->ForceShowOnSpawn();
  }
  EnsureAnimatorsEnabled(*object);
  if (BoardDragDrop* drop = BoardDragDrop::Of(this)) drop->InjectCanvasToUnitDrag(*object);
  return object;
}

// Both callers set id and level first, so the skill trigger binds to a unit that already has them.
// Healers, and boards without a database, leave at once.
void UnitPlacer::BindCatalogueAndSkills(SceneObject& object, const std::string& unitId) {
  Unit* unit = object.GetComponent<Unit>();
  if (!unit || !unitDatabase) return;
  unit->unitDef = unitDatabase->GetById(unitId);
  if (UnitSkillTrigger* trigger = unit->SkillTrigger()) trigger->Bind(*unit, unit->unitDef);
  if (GlobalSkillSource* global = GlobalSkillSource::I.get()) global->ApplyGlobalSkillUnlocksToUnit(*unit);
  const std::string skills = unit->unitDef ? std::to_string(unit->unitDef->skills.size()) : "";
  LogInfo(Format("[DEBUG] unit={0}, unitDef null? {1}, skills={2}", object.name(), unit->unitDef == nullptr,
                 skills));
}

void UnitPlacer::SpawnMergeLevelUpVfx(Vec3 position, std::string_view unitId, int resultLevel) const {
  if (mergeVfxProfile) mergeVfxProfile->Spawn(position, GetUnitRareById(unitId), resultLevel);
}

// An occupied cell turns the request into a merge, and the template is then needed only to pass
// the check above it. The result is false when the cell is missing or blocked, the template is
// null or the merge is refused.
bool UnitPlacer::TryPlaceDirectToSlot(int slotIndex, const std::string& unitId, const Template* unitPrefab,
                                      int level, const ApplyRunBonuses& applyRunBonuses) {
  BuildSlotUI* cell = SlotAt(slotIndex);
  if (!cell || cell->isBlocked || !unitPrefab) return false;
  cell->ValidateOccupiedReference();
  if (SceneObject* occupant = cell->OccupiedUnit())
    return MergeInto(*cell, *occupant, unitId, level, applyRunBonuses);

  Vec3 at;
  SceneObject* object = SpawnOnCell(*cell, unitId, *unitPrefab, at);
  if (summonVfxPrefab) summonVfxPrefab->Instantiate(nullptr, Vec3(at.x, at.y, summonVfxZ));
  cell->SetOccupied(object);
  AnyUnit placed;
  if (TryGetAnyUnit(object, placed)) {
    placed.SetUnitId(unitId);
    // The level is limited here, unlike in the click path: a request for 5 under a cap of 3 places
    // a level 3 unit.
    placed.SetLevel(std::clamp(level, 1, GetMaxLevelByUnitId(unitId)));
    placed.SetHomePosition(at);
  }
  BindCatalogueAndSkills(*object, unitId);
  // On a fresh spawn only the caller's function grants bonuses; an empty one means none are
  // applied here.
  if (applyRunBonuses) applyRunBonuses(*object);
  SyncHpToMax(*object);
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Placed});
  BoardChangeSteps::tutorialSignal.Emit(kSpawnedSignal, object);
  return true;
}

// All checks come before the sound, bonuses and effect, so a refusal triggers none of them. The
// incoming unit is never spawned: the standing one is raised in its place and keeps its object.
bool UnitPlacer::MergeInto(BuildSlotUI& cell, SceneObject& occupant, const std::string& unitId, int level,
                           const ApplyRunBonuses& applyRunBonuses) {
  if (TutorialBlocks(BoardChangeSteps::Action::Fusion, true)) return false;
  AnyUnit standing;
  // Only a spell totem stands on a cell without being a unit; it keeps its cell.
  if (!TryGetAnyUnit(&occupant, standing)) return false;
  if (unitId.empty() || unitId != standing.UnitId()) return false;
  const int cap = GetMaxLevelByUnitId(unitId);
  // The incoming level is clamped before comparing, so a request for 5 under a cap of 3 counts as
  // 3. It then equals a standing level 3, but the next check still refuses because that unit is at
  // its cap.
  if (requireSameLevelToMerge && std::clamp(level, 1, cap) != standing.Level()) return false;
  if (standing.Level() >= cap || !standing.TryUpgrade(cap)) return false;

  AudioFlow::PlayEvolve();
  ApplyRunBonusesSafe(occupant);
  if (applyRunBonuses) applyRunBonuses(occupant);
  SyncHpToMax(occupant);
  // Read after the upgrade, so the effect is chosen for the level reached, not the one left
  // behind.
  SpawnMergeLevelUpVfx(occupant.position(), unitId, standing.Level());
  cell.ForceApplySortingToOccupied();
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Placed});
  BoardChangeSteps::tutorialSignal.Emit(kMergedSignal, &occupant);
  return true;
}

// Arming again replaces the earlier choice. The level is raised to at least 1, with no upper
// limit.
void UnitPlacer::BeginPlace(std::string unitId, const Template* unitPrefab, int level) {
  pendingUnitId = std::move(unitId);
  pendingPrefab = unitPrefab;
  pendingLevel = std::max(level, 1);
  SetSlotsInteractable(true);
}

// Every refusal returns before disarm, so the unit stays armed and the player can click another
// cell.
bool UnitPlacer::TryPlaceOnSlot(BuildSlotUI* slot) {
  if (!pendingPrefab || !IsShopPhase() || BoardDragDrop::MergeBusy() || !slot || !IsKnownSlot(slot) ||
      !slot->isEnabled || slot->isBlocked)
    return false;
  // Dropping the template is what ends the placement, since IsPlacing looks at nothing else.
  const auto disarm = [this] {
    pendingPrefab = nullptr;
    pendingUnitId.clear();
    pendingLevel = 1;
    SetSlotsInteractable(false);
  };

  if (SceneObject* occupant = slot->OccupiedUnit()) {
    if (TutorialBlocks(BoardChangeSteps::Action::Fusion, true)) return false;
    AnyUnit standing;
    if (!TryGetAnyUnit(occupant, standing)) return false;
    if (pendingUnitId.empty() || pendingUnitId != standing.UnitId()) return false;
    if (requireSameLevelToMerge && standing.Level() != pendingLevel) return false;
    // The cap is enforced through TryUpgrade alone here; a false result ends the merge.
    if (!standing.TryUpgrade(GetMaxLevelByUnitId(standing.UnitId()))) return false;
    AudioFlow::PlayEvolve();
    ApplyRunBonusesSafe(*occupant);
    SyncHpToMax(*occupant);
    SpawnMergeLevelUpVfx(occupant->position(), standing.UnitId(), standing.Level());
    // The signal goes out before disarming, so its listeners still find the placement armed; in
    // MergeInto it comes last.
    BoardChangeSteps::tutorialSignal.Emit(kMergedSignal, occupant);
    disarm();
    BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Panel,
                      BoardChange::Placed});
    return true;
  }

  if (TutorialBlocks(BoardChangeSteps::Action::CardSummon, true)) return false;
  // Copied because disarm clears the pending id.
  const std::string unitId = pendingUnitId;
  Vec3 at;
  SceneObject* object = SpawnOnCell(*slot, unitId, *pendingPrefab, at);
  AnyUnit placed;
  if (TryGetAnyUnit(object, placed)) {
    placed.SetUnitId(unitId);
    // As armed, not limited to the cap.
    placed.SetLevel(pendingLevel);
    placed.SetHomePosition(at);
  }
  BindCatalogueAndSkills(*object, unitId);
  ApplyRunBonusesSafe(*object);
  SyncHpToMax(*object);
  slot->SetOccupied(object);
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Panel});
  // Disarming between the two runs means the Placed receivers already see the placement as
  // finished, while those of the first run still see it armed.
  disarm();
  BoardChange::Run({BoardChange::Placed});
  return true;
}

// Raises the unit without consuming another one, so neither the tutorial nor a matching level is
// asked for. An empty cell or a spell totem gives false, because neither yields a unit handle.
bool UnitPlacer::TryLevelUpInSlot(int slotIndex, int addLevel, int maxLevelOverride) {
  BuildSlotUI* cell = SlotAt(slotIndex);
  if (!cell) return false;
  SceneObject* occupant = cell->OccupiedUnit();
  AnyUnit unit;
  if (!TryGetAnyUnit(occupant, unit)) return false;
  const int old = unit.Level();
  const std::string id = unit.UnitId();
  const int limit = std::clamp(maxLevelOverride, 1, GetMaxLevelByUnitId(id));
  // An addLevel of 0 or less counts as 1. From level 1 with addLevel 5, a cap of 3 and an override
  // of 2, the limit is 2 and the unit reaches 2.
  const int raised = std::clamp(old + std::max(1, addLevel), 1, limit);
  // A unit already above the limit (a merged level 3 under a cap of 2) is left as it is.
  if (raised <= old) return false;
  unit.SetLevel(raised);
  ApplyRunBonusesSafe(*occupant);
  SyncHpToMax(*occupant);
  SpawnMergeLevelUpVfx(occupant->position(), id, raised);
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Panel,
                    BoardChange::Placed});
  return true;
}

// Brings units and cells back into agreement: first every spawned object is shown again, then each
// occupant is tied to its cell. During combat HP and positions are left alone, but home positions,
// drag links and draw order are still refreshed.
void UnitPlacer::ResyncOccupiedSlots() {
  if (!slotsCanvas) slotsCanvas = Ref<Canvas>(object().GetComponentInParent<Canvas>(true));
  RunController* live = RunControllers::SlotMachine();
  const bool inCombat = live && live->phase == GamePhase::Combat;
  if (SceneObject* parent = spawnedUnitsParent.get()) {
    // Loops over a copy, so a change to the parent's child list during activation cannot upset the
    // iteration.
    for (SceneObject* child : std::vector<SceneObject*>(parent->children())) {
      if (!child->activeSelf()) child->SetActive(true);
      EnableSprites(*child);
      if (UnitDrag* drag = child->GetComponent<UnitDrag>()) drag->slotsCanvas = slotsCanvas;
      if (!inCombat) SyncHpToMax(*child);
    }
  }
  for (const Ref<BuildSlotUI>& slot : slots) {
    BuildSlotUI* cell = slot.get();
    if (!cell) continue;
    SceneObject* occupant = cell->OccupiedUnit();
    if (!occupant) continue;
    const Vec3 home = GetWorldPosFromSlot(*cell);
    if (UnitDrag* drag = occupant->GetComponent<UnitDrag>()) {
      drag->slotsCanvas = slotsCanvas;
      // The drag must know its current cell again, since the cell's own reference does not tell
      // it.
      drag->SetCurrentSlot(cell);
    }
    AnyUnit unit;
    if (TryGetAnyUnit(occupant, unit)) unit.SetHomePosition(home);
    if (!inCombat) occupant->SetPosition(home);
    cell->ForceApplySortingToOccupied();
  }
  if (BoardObstacles* obstacles = BoardObstacles::Of(this)) obstacles->RefreshObstacleVisuals();
}

// The cell is emptied before the object is destroyed, and the steps run once after the loop
// however many units were removed. Without destroyDeadObjects the objects remain in the scene,
// merely off the board.
void UnitPlacer::ClearDeadUnitsFromSlots(bool destroyDeadObjects) {
  int removed = 0;
  for (const Ref<BuildSlotUI>& slot : slots) {
    BuildSlotUI* cell = slot.get();
    if (!cell) continue;
    SceneObject* occupant = cell->OccupiedUnit();
    Unit* unit = occupant ? occupant->GetComponent<Unit>() : nullptr;
    if (!unit || !unit->IsDead()) continue;
    cell->ClearOccupiedIfMatch(occupant);
    ++removed;
    if (destroyDeadObjects) Destroy(*occupant);
  }
  // Without this the removed units' synergies, auras and the board count would stay.
  if (removed > 0) BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies});
}

// Counts occupied cells, so a spell totem is included although it is not a unit.
int UnitPlacer::PlacedUnitCount() {
  int count = 0;
  for (const Ref<BuildSlotUI>& slot : slots)
    if (BuildSlotUI* cell = slot.get(); cell && cell->IsOccupied()) ++count;
  return count;
}

void UnitPlacer::NotifyBoardStateChangedExternally() {
  // The auras are rebuilt too: a sold unit's team skills would otherwise keep buffing the army.
  BoardChange::Run({BoardChange::Notify, BoardChange::Auras, BoardChange::Synergies, BoardChange::Placed});
}

}  // namespace keg
