// The run's setup and its services on the board: which stage it plays, the restart in place,
// obstacles, the starter, the boss wave's free heroes, summons, run bonuses, the damage
// multiplier's sources and the revive policy at shop start.
#include <algorithm>
#include <cmath>

#include "audio/audio_flow.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "battle/waves/wave_spawner.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "run/kill_reward/kill_reward_system.h"
#include "run/shop/slot_machine_shaker.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "run/stage_keys.h"
#include "run/tutorial/tutorial_controller.h"

namespace keg {
namespace {

// GetCurrentStageResolveKey reads the player's chosen stage from device storage under this key;
// when nothing is stored it gets an empty string.
constexpr const char* kSelectedStageKey = "SELECTED_STAGE_KEY";
// The longest CoGiveStarterAfterReady waits for the board's cells, in unscaled seconds.
constexpr float kStarterWaitSeconds = 1;
constexpr const char* kBossApproaching = "BOSS APPROACHING!";

std::string NameOf(const StageDefinition* stage) {
  return stage ? stage->stageId : "null";
}

// Takes a snapshot with one entry per slot, in slot order, so an index into the result is also a
// slot index. A slot whose cell is gone keeps its place as a non-existing entry; skipping it would
// shift all later indices. With slots [cell, gone, cell] the last one is still index 2.
std::vector<CellState> CellsOf(UnitPlacer& board) {
  std::vector<CellState> cells;
  cells.reserve(board.slots.size());
  for (const Ref<BuildSlotUI>& slot : board.slots) {
    BuildSlotUI* cell = slot.get();
    cells.push_back(cell ? CellState{true, cell->isBlocked, cell->IsOccupied()}
                         : CellState{false, false, false});
  }
  return cells;
}

// The side to show is passed as a pointer to a StageDefinition member, so one function serves both
// backdrops. A stage without a picture for that side uses its main stageSprite instead. With no
// stage or no sprite found the renderer is switched off, so the previous stage's picture does not
// linger.
void SetBackdrop(const Ref<SceneObject>& backdrop, const StageDefinition* stage,
                 const std::string StageDefinition::*side) {
  SceneObject* object = backdrop.get();
  SpriteRenderer* renderer = object ? object->GetComponent<SpriteRenderer>() : nullptr;
  if (!renderer) return;
  const Sprite* sprite = nullptr;
  if (stage) {
    const std::string& name = (stage->*side).empty() ? stage->stageSprite : stage->*side;
    if (!name.empty()) sprite = FindSprite(name);
  }
  renderer->SetSprite(sprite);
  renderer->SetEnabled(sprite != nullptr);
}

}  // namespace

// Collects the three possible sources of a stage key: the manual setting, the stored choice and
// the active scene's name. StageResolveKey decides between them. Without device storage the stored
// choice is simply empty.
std::string SlotMachineFlow::GetCurrentStageResolveKey() const {
  const DeviceStorage* storage = Platform().storage;
  const std::string stored = storage ? storage->GetString(kSelectedStageKey, "") : "";
  return StageResolveKey(manualStageKey, stored, World::Current().activeScene().name());
}

// With automatic resolution switched off, the definition already set stays in force. An empty key
// or a key without a match leaves it in place as well, so this method never clears the stage.
void SlotMachineFlow::ResolveStageDefinition() {
  if (!autoResolveStageDefinitionOnAwake) return;
  const std::string key = GetCurrentStageResolveKey();
  if (key.empty()) {
    LogWarning("[SlotMachineFlow] ResolveStageDefinition: resolvedKey is empty.");
    return;
  }
  if (const StageDefinitionEntry* entry = FindStageAtCreation(stageDefinitions, key)) {
    stageDefinition = entry->definition.target;
    LogInfo("[SlotMachineFlow] StageDefinition resolved by key='" + key + "' => " +
            NameOf(stageDefinition.get()));
    return;
  }
  ApplyStageVisual();
  LogWarning("[SlotMachineFlow] No StageDefinition matched key='" + key +
             "'. Using existing stageDefinition=" + NameOf(stageDefinition.get()));
}

// The key is trimmed before the search, so " stage_2 " looks for "stage_2" and a key of spaces
// alone is refused. Without a match the current definition stays and its pictures are applied
// again, but the dirty flags are set only when a match was found.
void SlotMachineFlow::SetStageDefinitionByKey(std::string_view key) {
  if (Trim(key).empty()) {
    LogWarning("[SlotMachineFlow] SetStageDefinitionByKey: key is empty.");
    return;
  }
  const std::string trimmed(Trim(key));
  if (const StageDefinitionEntry* entry = FindStageByKey(stageDefinitions, trimmed)) {
    stageDefinition = entry->definition.target;
    LogInfo("[SlotMachineFlow] StageDefinition set by key='" + trimmed + "' => " +
            NameOf(stageDefinition.get()));
    ApplyStageVisual();
    _boardDirty = _uiDirty = true;
    return;
  }
  ApplyStageVisual();
  LogWarning("[SlotMachineFlow] SetStageDefinitionByKey: no match for key='" + trimmed + "'");
}

// Null is refused, so this call cannot be used to clear the stage. The flow shares ownership of
// the definition.
void SlotMachineFlow::SetStageDefinition(std::shared_ptr<const StageDefinition> definition) {
  if (!definition) {
    LogWarning("[SlotMachineFlow] SetStageDefinition called with null.");
    return;
  }
  stageDefinition = std::move(definition);
  // The log reads the member, because the parameter was emptied by the move above.
  LogInfo("[SlotMachineFlow] StageDefinition manually set => " + NameOf(stageDefinition.get()));
  ApplyStageVisual();
  _boardDirty = _uiDirty = true;
}

// Only the reference is exchanged here: the former spawner is not stopped and the new one is not
// started. Null is refused and keeps the former one.
void SlotMachineFlow::SetWaveSpawner(WaveSpawner* spawner) {
  if (!spawner) {
    LogWarning("[SlotMachineFlow] SetWaveSpawner called with null.");
    return;
  }
  refs.spawner = Ref<WaveSpawner>(spawner);
  LogInfo("[SlotMachineFlow] WaveSpawner assigned => " + spawner->object().name());
  _uiDirty = true;
}

// Works without a stage too: the picture and both backdrops are then switched off. The main
// picture has no fallback, unlike the sides, which fall back to it.
void SlotMachineFlow::ApplyStageVisual() {
  const StageDefinition* stage = stageDefinition.get();
  if (Image* image = worldUI.stageImageUI.get()) {
    const Sprite* sprite = stage && !stage->stageSprite.empty() ? FindSprite(stage->stageSprite) : nullptr;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
  }
  SetBackdrop(worldUI.leftBack, stage, &StageDefinition::leftBackSprite);
  SetBackdrop(worldUI.rightBack, stage, &StageDefinition::rightBackSprite);
}

// Restarts the run within the same scene, so everything a scene load would have reset must be
// reset by hand here. Routines are stopped first; one left waiting could otherwise resume in the
// middle of the new run and act on its state.
void SlotMachineFlow::ResetGameForReuse() {
  StopAllRoutines();
  StopCombatVoiceLoop();
  _lastCombatForSideBack = false;
  ClearDeferredRewardState();
  World::Current().SetTimeScale(1);
  _gate.Open();
  _gate.ResetCounts();
  combatEngaged = true;
  phase = GamePhase::Shop;
  _isSpinning = false;
  isLegendShopActive = false;
  // The board is emptied before StartRun below, so the new run does not begin among the old run's
  // units and enemies.
  ClearAllUnitsAndEnemies();
  if (SlotMachineUI* ui = refs.ui.get()) {
    ui->SetBossWarningPersistent(false, kBossApproaching);
    ui->SetNextWaveSpawnPlanText("");
  }
  SetRootsActive(true);
  StartRun();
  // Stopping the routines may have cut a panel slide halfway, so the panels and both side
  // backdrops are put straight at their shop positions instead of being animated there.
  ShowCombatPanelsInstant();
  if (RectTransform* left = worldUI.leftBackRect.get()) left->SetAnchoredPosition(leftBackShopPos);
  if (RectTransform* right = worldUI.rightBackRect.get()) right->SetAnchoredPosition(rightBackShopPos);
  _boardDirty = _uiDirty = true;
}

// Every cell is unblocked before anything else is decided, so obstacles of an earlier run vanish
// even when the count is zero or no cell can be picked.
void SlotMachineFlow::ApplyRandomObstacleSlotsAtRunStart() {
  UnitPlacer* board = Board();
  if (!board || board->slots.empty()) return;
  for (const Ref<BuildSlotUI>& slot : board->slots)
    if (BuildSlotUI* cell = slot.get()) cell->SetBlocked(false);
  const int count = Config_RandomObstacleSlotCount();
  if (count == 0) return;
  // The snapshot is taken after the unblocking; an earlier one would still show the old obstacles
  // as blocked cells.
  const std::vector<int> blocked = PickObstacleCells(CellsOf(*board), count, Rng());
  if (blocked.empty()) return;
  // The cells are used without a null check, which relies on the picker returning only indices of
  // cells that exist.
  for (int index : blocked) board->SlotAt(index)->SetBlocked(true);
  LogInfo(Format("[SlotMachineFlow] Applied random obstacle slots: {0}", static_cast<int>(blocked.size())));
}

// Waits frame by frame until the board has slots, then hands over to GiveStarterUnitIfNeeded. The
// deadline uses unscaled time, so a paused or sped-up game does not change how long the wait may
// last.
Routine SlotMachineFlow::CoGiveStarterAfterReady() {
  if (_starterGiven) co_return;
  const double until = Time().unscaledTime + kStarterWaitSeconds;
  while ((!Board() || Board()->slots.empty()) && Time().unscaledTime < until) co_await NextFrame();
  // The loop also ends when time runs out, so the board has to be checked once more.
  if (Board() && !Board()->slots.empty()) {
    GiveStarterUnitIfNeeded();
  } else {
    LogWarning("[Starter] UnitPlacer slots not ready. Starter skipped.");
  }
}

// Null means the unit has no prefab name or the library does not know it. Callers treat such a
// unit as one that cannot be placed.
const Template* SlotMachineFlow::TemplateOf(const UnitDef& unit) const {
  return unit.prefab.empty() ? nullptr : TemplateLibrary::Find(unit.prefab);
}

// Reads the card type from the template's prototype, so nothing has to be instantiated. A template
// without a Unit counts as no spell.
bool SlotMachineFlow::IsSpellTemplate(const Template* t) const {
  if (!t) return false;
  const Unit* unit = t->Prototype<Unit>();
  return unit && unit->cardType() == Unit::UnitCardType::Spell;
}

// The common path for the starter, the boss heroes and the summons; no points are charged. A
// negative slot asks for a random empty cell, and if it is still negative afterwards there is no
// room. Run bonuses are handed over as a callback for the placed object, so it gets the same
// bonuses as units already standing. Sound, effect and dirty flags follow only after a successful
// placement.
bool SlotMachineFlow::PlaceFreeUnit(const UnitDef& unit, int level, int slot) {
  UnitPlacer* board = Board();
  const Template* t = TemplateOf(unit);
  if (slot < 0) slot = PickRandomEmptySlotIndex();
  if (!board || !t || slot < 0) return false;
  const bool placed =
      board->TryPlaceDirectToSlot(slot, unit.id, t, level, [this](SceneObject& o) { ApplyRunBonusesTo(&o); });
  if (!placed) return false;
  AudioFlow::PlayUnitSpawn();
  PlaySpawnVfx_Public(&unit, slot, level);
  _boardDirty = _uiDirty = true;
  return true;
}

// Each early return and a failed placement leave _starterGiven false, so a later call may try
// again. Only a unit that really stands on the board uses up the starter.
void SlotMachineFlow::GiveStarterUnitIfNeeded() {
  UnitPlacer* board = Board();
  if (_starterGiven || !board || board->slots.empty()) return;
  if (Config_GiveStarterOnlyIfBoardEmpty() && board->PlacedUnitCount() > 0) return;
  const std::string& id = Config_StarterUnitId();
  if (id.empty() || !unitDatabase || unitDatabase->units.empty()) return;
  const UnitDef* unit = unitDatabase->GetById(id);
  if (!unit || !TemplateOf(*unit)) {
    LogWarning("[Starter] UnitDef not found: " + id);
    return;
  }
  // Only asks whether there is room; the index is dropped. The call still draws from the
  // generator, so removing it would shift the later draws of a seeded run.
  if (PickRandomEmptySlotIndex() < 0) return;
  const std::vector<int> empty = board ? EmptyCellIndices(CellsOf(*board)) : std::vector<int>{};
  // The configured cell is used only while it is empty, otherwise -1 lets PlaceFreeUnit choose.
  // With empty cells {0, 2, 5}, a starterSlotIndex of 2 is kept, while 3 becomes a random one of
  // the three.
  const int slot = std::ranges::find(empty, starterSlotIndex) != empty.end() ? starterSlotIndex : -1;
  if (!PlaceFreeUnit(*unit, Config_StarterUnitLevel(), slot)) {
    LogWarning("[Starter] placement failed");
    return;
  }
  _starterGiven = true;
}

void SlotMachineFlow::QueueBossKillHeroReward(int level) {
  // A boss wave earns one hero, whichever of the two clear detectors asks for it.
  if (_bossHeroQueuedThisWave) return;
  _bossHeroQueuedThisWave = true;
  _pendingBossHeroRewardCount += 1;
  // One level is kept for the whole queue, so the latest boss wave sets it for heroes still
  // waiting. If a level 2 hero found no room and a level 3 one is queued after it, both arrive at
  // level 3. The clamp needs a maximum unit level of at least 1.
  _pendingBossHeroRewardLevel = std::clamp(level, 1, Config_MaxUnitLevel());
  LogInfo(Format("[SlotMachineFlow] Queued BossHeroReward count={0}, level={1}", _pendingBossHeroRewardCount,
                 _pendingBossHeroRewardLevel));
}

// Queues the reward panel for a boss kill, which is separate from the free hero of
// QueueBossKillHeroReward. It counts only during combat, in a wave that had a boss, and once per
// wave.
void SlotMachineFlow::NotifyBossKilled() {
  if (phase != GamePhase::Combat || !currentWaveHadBoss || currentWaveBossRewardQueued) return;
  currentWaveBossRewardQueued = true;
  if (KillRewardSystem* rewards = KillRewardSystem::I.get()) rewards->QueueBossRewardPanel();
  LogInfo(Format("[SlotMachineFlow] Boss killed on wave {0} -> boss reward panel queued for shop.", wave));
}

// Turns queued heroes into placed units, as far as the board has room. With three queued and two
// empty cells, two are placed and one stays queued for a later call. A disabled reward, an empty
// pool or a pool without usable heroes discards the queue instead.
void SlotMachineFlow::TryConsumeBossHeroRewardsInShop() {
  if (!Config_EnableBossHeroSummonReward()) {
    _pendingBossHeroRewardCount = 0;
    return;
  }
  if (phase != GamePhase::Shop || _pendingBossHeroRewardCount <= 0) return;
  if (_pool.empty()) {
    LogWarning("[SlotMachineFlow] BossHeroReward: unitPool empty.");
    _pendingBossHeroRewardCount = 0;
    return;
  }
  std::vector<const UnitDef*> heroes;
  for (const UnitDef* unit : _pool.units())
    if (unit->su == UnitRare::hero && !unit->id.empty() && TemplateOf(*unit)) heroes.push_back(unit);
  if (heroes.empty()) {
    LogWarning("[SlotMachineFlow] BossHeroReward: no HERO units in unitPool.");
    _pendingBossHeroRewardCount = 0;
    return;
  }
  int granted = 0;
  while (_pendingBossHeroRewardCount > 0 && HasAnyEmptySlot()) {
    // Each hero is drawn anew from the full list with equal chances, so the same one can come
    // twice.
    const UnitDef& hero = *heroes[static_cast<size_t>(Rng().Below(static_cast<int>(heroes.size())))];
    // A failed placement leaves the cell empty and the count unchanged, so the loop would go on
    // trying; the break ends it and the hero stays queued.
    if (!PlaceFreeUnit(hero, _pendingBossHeroRewardLevel)) {
      LogWarning("[SlotMachineFlow] BossHeroReward: placement failed -> stop consuming.");
      break;
    }
    --_pendingBossHeroRewardCount;
    ++granted;
  }
  if (granted == 0) return;
  _boardDirty = _uiDirty = true;
  LogInfo(Format("[SlotMachineFlow] BossHeroReward granted={0}, remain={1}", granted,
                 _pendingBossHeroRewardCount));
}

namespace {

// Summon candidates from the whole catalogue: units with a template and an id, of that rarity, no
// spells (a template without a Unit, such as a healer's, qualifies).
std::vector<const UnitDef*> SummonCandidates(
    const UnitDatabase& catalogue, UnitRare rare,
    const std::function<const Template*(const UnitDef&)>& templateOf) {
  // The pointers lead into the catalogue's own list, so they hold only as long as that list is not
  // changed.
  std::vector<const UnitDef*> candidates;
  for (const UnitDef& unit : catalogue.units) {
    if (unit.su != rare || unit.id.empty()) continue;
    const Template* t = templateOf(unit);
    if (!t) continue;
    const Unit* proto = t->Prototype<Unit>();
    if (proto && proto->cardType() == Unit::UnitCardType::Spell) continue;
    candidates.push_back(&unit);
  }
  return candidates;
}

}  // namespace

// Places a level 1 unit of the given rarity, in the shop phase only. Candidates come from the
// whole database rather than the spin pool, and each has the same chance whatever its spin weight.
bool SlotMachineFlow::TrySummonRandomOf(UnitRare rare) {
  if (phase != GamePhase::Shop || !HasAnyEmptySlot() || !unitDatabase || unitDatabase->units.empty())
    return false;
  const auto candidates =
      SummonCandidates(*unitDatabase, rare, [this](const UnitDef& u) { return TemplateOf(u); });
  if (candidates.empty()) return false;
  return PlaceFreeUnit(*candidates[static_cast<size_t>(Rng().Below(static_cast<int>(candidates.size())))], 1);
}

bool SlotMachineFlow::TrySummonRandomRareUnit() {
  return TrySummonRandomOf(UnitRare::rare);
}

bool SlotMachineFlow::TrySummonRandomNormalUnit() {
  return TrySummonRandomOf(UnitRare::normal);
}

// The id alone is not enough: the unit must also be of normal rarity and have a template. The
// first such entry decides, and if it is a spell the summon is refused without looking further.
bool SlotMachineFlow::TrySummonSpecificNormalUnit(const std::string& unitId) {
  if (phase != GamePhase::Shop || !HasAnyEmptySlot() || !unitDatabase || unitDatabase->units.empty() ||
      unitId.empty())
    return false;
  const UnitDef* found = nullptr;
  for (const UnitDef& unit : unitDatabase->units)
    if (unit.id == unitId && unit.su == UnitRare::normal && TemplateOf(unit)) {
      found = &unit;
      break;
    }
  if (!found) {
    LogWarning("[SlotMachineFlow] Specific normal unit not found: " + unitId);
    return false;
  }
  if (IsSpellTemplate(TemplateOf(*found))) return false;
  return PlaceFreeUnit(*found, 1);
}

// Each occupied cell has the same chance, and the result is the board's own answer for the chosen
// cell.
bool SlotMachineFlow::TryLevelUpRandomDeployedUnit() {
  UnitPlacer* board = Board();
  if (phase != GamePhase::Shop || !board) return false;
  std::vector<int> occupied;
  for (size_t i = 0; i < board->slots.size(); ++i)
    if (BuildSlotUI* cell = board->slots[i].get(); cell && cell->IsOccupied())
      occupied.push_back(static_cast<int>(i));
  if (occupied.empty()) return false;
  // A capped unit is a valid pick, and then nothing rises.
  const int slot = occupied[static_cast<size_t>(Rng().Below(static_cast<int>(occupied.size())))];
  return board->TryLevelUpInSlot(slot, 1, Config_MaxUnitLevel());
}

bool SlotMachineFlow::HasAnyEmptySlot() const {
  UnitPlacer* board = Board();
  return board && !EmptyCellIndices(CellsOf(*board)).empty();
}

// Returns -1 both without a board and without an empty cell, which callers test as a negative
// index. The check for an empty list comes before the draw, so the generator is never asked for a
// number below zero cells.
int SlotMachineFlow::PickRandomEmptySlotIndex() {
  UnitPlacer* board = Board();
  if (!board) return -1;
  const std::vector<int> empty = EmptyCellIndices(CellsOf(*board));
  if (empty.empty()) return -1;
  return empty[static_cast<size_t>(Rng().Below(static_cast<int>(empty.size())))];
}

// Hands over the run's current totals, not increments, so a unit placed late in the run gets what
// earlier ones have collected.
void SlotMachineFlow::ApplyRunBonusesTo(SceneObject* unitObject) {
  if (!unitObject) return;
  UnitStats* stats = unitObject->GetComponentInChildren<UnitStats>(true);
  if (!stats) return;
  stats->SetBonusMaxHpFlat(runBonusUnitMaxHpFlat, false);
  stats->SetNextWavePercentBuff(nextWaveBuff.atkPct, nextWaveBuff.hpPct, true);
}

void SlotMachineFlow::AddAllUnitsMaxHpFlat(int add, bool keepRatio) {
  if (add == 0) return;
  // The total is kept for units placed later and cannot fall below zero. From 30, adding -50 gives
  // 0, and a following 20 gives 20; the lost excess is not remembered.
  runBonusUnitMaxHpFlat = std::max(runBonusUnitMaxHpFlat + add, 0);
  for (UnitStats* stats : World::Current().FindObjectsOfType<UnitStats>())
    stats->SetBonusMaxHpFlat(runBonusUnitMaxHpFlat, keepRatio);
  _uiDirty = true;
}

// Healers are a type of their own and need a second search. Both kinds are reached by message
// name, so renaming a unit's Heal handler would break this without a compile error.
void SlotMachineFlow::HealAllUnits(int amount) {
  if (amount <= 0) return;
  for (Unit* unit : World::Current().FindObjectsOfType<Unit>()) unit->object().SendMessage("Heal", amount);
  for (HealerUnit* healer : World::Current().FindObjectsOfType<HealerUnit>())
    healer->object().SendMessage("Heal", amount);
  _uiDirty = true;
}

// globalUnitDamageMult is a stored copy of the combined sources, so this must follow each change
// to _damage.
void SlotMachineFlow::RecomputeGlobalDamageMult() {
  globalUnitDamageMult = _damage.Global();
}

void SlotMachineFlow::ResetGlobalDamageMultSources() {
  _damage.Reset();
  globalUnitDamageMult = 1;
}

// The amount goes to the kill reward's source alone; the board's source is kept apart, so
// recalculating the link effects does not wipe out what rewards have added.
void SlotMachineFlow::AddGlobalUnitDamageMult(float add) {
  _damage.AddKillReward(add);
  RecomputeGlobalDamageMult();
  _uiDirty = true;
}

void SlotMachineFlow::SetBoardDamageMult(float mult) {
  _damage.SetBoard(mult);
  RecomputeGlobalDamageMult();
  _uiDirty = true;
}

// The wave-clear mode depends on a flag that CoFixBoardAfterShopEnter resets at its end, so ask
// before that. The always mode leaves the switch and reaches the final return.
bool SlotMachineFlow::ShouldReviveOnShopStart() const {
  switch (Config_ReviveMode()) {
    case ReviveMode::NeverReviveOnShopStart:
      return false;
    case ReviveMode::ReviveOnlyIfWaveCleared:
      return _lastEnterShopWasWaveClear;
    case ReviveMode::ReviveOnlyIfNotGameOver:
      return phase != GamePhase::GameOver;
    case ReviveMode::AlwaysReviveOnShopStart:
      break;
  }
  return true;
}

void SlotMachineFlow::SetGlobalReviveGate(bool allow) {
  Unit::AllowReviveOnShopStart_Global = allow;
}

void SlotMachineFlow::ReviveAllUnitsOnShopStart() {
  // Inactive objects are included, since a fallen unit's object may be switched off and would
  // otherwise be missed.
  const std::vector<Unit*> units = World::Current().FindObjectsOfType<Unit>(true);
  LogInfo(Format("[Flow][ShopStart] revive scan units={0}", static_cast<int>(units.size())));
  for (Unit* unit : units) unit->OnShopStart();
  const std::vector<HealerUnit*> healers = World::Current().FindObjectsOfType<HealerUnit>(true);
  LogInfo(Format("[Flow][ShopStart] revive scan healers={0}", static_cast<int>(healers.size())));
  for (HealerUnit* healer : healers) healer->object().SendMessage("OnShopStart");
}

// Settles the board for a new shop visit: fallen units are either revived or removed from their
// slots. The shared gate is set first, so it already holds this visit's answer when the units'
// OnShopStart runs.
Routine SlotMachineFlow::CoFixBoardAfterShopEnter() {
  const bool allow = ShouldReviveOnShopStart();
  SetGlobalReviveGate(allow);
  if (allow) {
    ReviveAllUnitsOnShopStart();
  } else if (UnitPlacer* board = Board()) {
    board->ClearDeadUnitsFromSlots(true);
  }
  // Occupancy is synchronised one frame later, after the revivals or removals of this frame.
  co_await NextFrame();
  if (UnitPlacer* board = Board()) board->ResyncOccupiedSlots();
  _boardDirty = _uiDirty = true;
  // The flag is used up here, so the next shop entry counts as a wave clear only if it is set
  // again.
  _lastEnterShopWasWaveClear = false;
}

// Synchronises the slots once more after two frames, one frame later than CoFixBoardAfterShopEnter
// does when both start together.
Routine SlotMachineFlow::CoFlushKillRewardAfterShopEnter() {
  co_await NextFrame();
  co_await NextFrame();
  if (UnitPlacer* board = Board()) board->ResyncOccupiedSlots();
}

// Drops everything a finished run still owes or has under way: queued heroes and boss panels, the
// spin's sound and shaking, and the reward system's run state.
void SlotMachineFlow::ClearDeferredRewardState() {
  currentWaveHadBoss = currentWaveBossRewardQueued = false;
  _lastEnterShopWasWaveClear = false;
  _isSpinning = false;
  _pendingBossHeroRewardCount = 0;
  _pendingBossHeroRewardLevel = 1;
  AudioFlow::StopSlotRoll();
  if (SlotMachineShaker* shaker = refs.slotShaker.get()) shaker->StopAndReset();
  KillRewardSystem* own = refs.killRewardSystem.get();
  if (own) own->ResetRun();
  // The live reward system can be another object than the one wired in the scene. Both are reset,
  // but one and the same object only once.
  if (KillRewardSystem* live = KillRewardSystem::I.get(); live && live != own) live->ResetRun();
}

void SlotMachineFlow::OnClickMergeButton() {
  if (TutorialController::TryBlockAction(TutorialController::BlockedAction::Fusion, true)) return;
  if (SceneObject* panel = worldUI.mergePanel.get()) panel->SetActive(true);
}

// Passes the bought percentages to the units already on the board; those placed later get them
// through ApplyRunBonusesTo. Negative values count as zero, and with nothing bought no unit is
// touched.
void SlotMachineFlow::ApplyNextWaveBuffToAllUnits() {
  const float atk = std::max(nextWaveBuff.atkPct, 0.0f);
  const float hpPct = std::max(nextWaveBuff.hpPct, 0.0f);
  if (atk == 0 && hpPct == 0) return;
  for (UnitStats* stats : World::Current().FindObjectsOfType<UnitStats>())
    stats->SetNextWavePercentBuff(atk, hpPct, true);
  _uiDirty = true;
}

void SlotMachineFlow::ClearNextWaveBuffFromAllUnits() {
  // Inactive units too: a fallen unit whose object was switched off would keep the bonus for good.
  for (UnitStats* stats : World::Current().FindObjectsOfType<UnitStats>(true))
    stats->ClearNextWavePercentBuff(true);
  // The stored percentages must go too, otherwise ApplyRunBonusesTo would give the expired buff to
  // the next unit placed.
  nextWaveBuff.atkPct = nextWaveBuff.hpPct = 0;
  _uiDirty = true;
}

// Chooses an effect by rarity, then by level, then the rarity's fallback; if that is missing too,
// nothing is shown.
void SlotMachineFlow::PlaySpawnVfx_Public(const UnitDef* def, int slotIndex, int level) {
  if (!def) return;
  const SpawnVfxGroup::LevelVfxSet* set = &spawnVfx.normal;
  switch (def->su) {
    case UnitRare::rare:
      set = &spawnVfx.rare;
      break;
    case UnitRare::hero:
      set = &spawnVfx.hero;
      break;
    case UnitRare::legend:
      set = &spawnVfx.legend;
      break;
    case UnitRare::normal:
      break;
  }
  const Template* byLevel[] = {set->level1, set->level2, set->level3};
  // Levels outside 1 to 3 use the nearest effect: level 5 becomes 3 and takes index 2, level 0
  // becomes 1 and takes index 0.
  const Template* effect = byLevel[std::clamp(level, 1, 3) - 1];
  if (!effect) effect = set->fallback;
  if (!effect) return;
  Vec3 at{0, 0, 0};
  // The effect appears at the unit standing in the cell, or at the cell itself when it is empty.
  // Without a board or cell it stays at the origin.
  if (UnitPlacer* board = Board(); BuildSlotUI* cell = board ? board->SlotAt(slotIndex) : nullptr) {
    SceneObject* occupant = cell->OccupiedUnit();
    at = occupant ? occupant->position() : board->GetWorldPosFromSlot(*cell);
  }
  effect->Instantiate(nullptr, at);
}

}  // namespace keg
