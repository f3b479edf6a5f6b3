/*
 * Turns matching units on the board into a result unit and keeps the fusion screens current. A
 * fusion click passes the tutorial, data and unlock tests, then TryApplyRecipe scans the board
 * afresh, picks the ingredients, removes them and places the result, either at once or from a
 * routine that waits for the banner. Readiness uses the same scan and assignment, so a marker and
 * a click judge the board alike. The board is not cached here, and the widgets are refreshed after
 * each placement.
 */
#include "board/fusion/unit_fusion_engine.h"

#include "account/save_manager.h"
#include "audio/audio_flow.h"
#include "battle/run_controllers.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "board/drag/unit_drag.h"
#include "board/fusion/fusion_recipe_card.h"
#include "board/fusion/fusion_recipe_list.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

bool SaveLoaded() {
  return SaveManager::I && SaveManager::I->IsLoaded();
}

// A result waiting for its banner is dropped once the run is over: an in-place restart would
// otherwise find it on the new run's board.
bool RunEnded() {
  const std::optional<GamePhase> phase = RunControllers::Phase();
  return phase && (*phase == GamePhase::GameOver || *phase == GamePhase::Clear);
}

// The callback looks the controller up again when it runs instead of keeping the pointer, so it
// does nothing if the controller has gone by then.
UnitPlacer::ApplyRunBonuses LiveRunBonuses() {
  if (!RunControllers::SlotMachine()) return {};
  return [](SceneObject& unit) {
    if (RunController* live = RunControllers::SlotMachine()) live->ApplyRunBonusesTo(&unit);
  };
}

int FirstFreeUnblockedSlot(const UnitPlacer& board) {
  for (size_t i = 0; i < board.slots.size(); ++i) {
    BuildSlotUI* cell = board.slots[i].get();
    if (cell && !cell->isBlocked && !cell->IsOccupied()) return static_cast<int>(i);
  }
  return -1;
}

// The true flag includes inactive objects, so widgets on a closed panel are refreshed too.
template <class T>
std::vector<T*> AllInScene() {
  return World::Current().FindObjectsOfType<T>(true);
}

}  // namespace

// The rule may be off; else a loaded save decides, and before loading treatNotLoadedAsNotOwned
// does. A unit that fails is left out of ScanBoard and so cannot serve as an ingredient.
bool FusionOwnership::IsOwned(std::string_view unitId) const {
  if (!onlyOwnedUnitsCanFuse) return true;
  if (SaveLoaded()) return SaveManager::I->HasUnit(unitId);
  return !treatNotLoadedAsNotOwned;
}

bool FusionOwnership::IsRecipeUnlocked(const UnitFusionRecipeDB::Recipe* recipe) const {
  if (!recipe) return false;
  if (!lockRecipeIfResultUnitNotOwned) return true;
  if (recipe->resultUnitId.empty()) return false;
  if (SaveLoaded()) return SaveManager::I->HasUnit(recipe->resultUnitId);
  return !treatRecipeUnlockNotLoadedAsLocked;
}

// Lists units in slot order and leaves out empty cells and unusable units, so an item's position
// is not its slot number: with units only in slots 1 and 4, items 0 and 1 stand for them.
std::vector<UnitFusionEngine::BoardItem> UnitFusionEngine::ScanBoard(const UnitPlacer* board,
                                                                     const FusionOwnership& rules) {
  std::vector<BoardItem> items;
  if (!board) return items;
  for (const Ref<BuildSlotUI>& slot : board->slots) {
    BuildSlotUI* cell = slot.get();
    SceneObject* occupant = cell ? cell->OccupiedUnit() : nullptr;
    UnitPlacer::AnyUnit unit;
    if (!UnitPlacer::TryGetAnyUnit(occupant, unit)) continue;
    std::string id = unit.UnitId();
    const int level = unit.Level();
    if (id.empty() || level < 1 || !rules.IsOwned(id)) continue;
    items.push_back({slot, Ref<SceneObject>(occupant), std::move(id), level});
  }
  return items;
}

std::vector<FusionCandidate> UnitFusionEngine::Candidates(const std::vector<BoardItem>& items) {
  std::vector<FusionCandidate> candidates;
  candidates.reserve(items.size());
  // Each item gives exactly one candidate, even if its slot is gone, because AssignIngredients
  // returns positions that are then used to index the items.
  for (const BoardItem& item : items)
    candidates.push_back({static_cast<bool>(item.slot), item.unitId, item.level});
  return candidates;
}

void UnitFusionEngine::Awake() {
  if (!juiceTarget && combiPanelRoot)
    juiceTarget = Ref<RectTransform>(combiPanelRoot->GetComponent<RectTransform>());
}

bool UnitFusionEngine::ValidateBasics() const {
  if (!recipeDB || recipeDB->recipes.empty()) {
    LogWarning("[Fusion] Recipe DB not set or empty.");
    return false;
  }
  if (!unitDatabase) {
    LogWarning("[Fusion] UnitDatabase not set.");
    return false;
  }
  if (!UnitPlacer::I || UnitPlacer::I->slots.empty()) {
    LogWarning("[Fusion] UnitPlacer slots not ready.");
    return false;
  }
  return true;
}

bool UnitFusionEngine::TutorialBlocks() const {
  return BoardChangeSteps::tutorialBlocks &&
         BoardChangeSteps::tutorialBlocks(BoardChangeSteps::Action::Fusion, true);
}

const UnitFusionRecipeDB::Recipe* UnitFusionEngine::GetRecipeById(std::string_view recipeId) const {
  return recipeDB ? recipeDB->GetById(recipeId) : nullptr;
}

bool UnitFusionEngine::IsRecipeUnlocked(const UnitFusionRecipeDB::Recipe* recipe) const {
  return ownership.IsRecipeUnlocked(recipe);
}

bool UnitFusionEngine::IsRecipeUnlockedById(std::string_view recipeId) const {
  const UnitFusionRecipeDB::Recipe* recipe = GetRecipeById(recipeId);
  return recipe && IsRecipeUnlocked(recipe);
}

bool UnitFusionEngine::IsOwnedUnitId(std::string_view unitId) {
  return !unitId.empty() && SaveLoaded() && SaveManager::I->HasUnit(unitId);
}

// Scans the board on each call and only plans the assignment, so asking has no effect on the
// units. Without a board the scan is empty and the answer is false.
bool UnitFusionEngine::IsRecipeReady(const UnitFusionRecipeDB::Recipe* recipe) {
  if (!recipe || !recipe->IsValid() || !IsRecipeUnlocked(recipe)) return false;
  return AssignIngredients(*recipe, Candidates(ScanBoard(UnitPlacer::I.get(), ownership))).has_value();
}

bool UnitFusionEngine::IsRecipeReadyById(std::string_view recipeId) {
  return ValidateBasics() && IsRecipeReady(GetRecipeById(recipeId));
}

bool UnitFusionEngine::HasIngredient_Public(const UnitFusionRecipeDB::Ingredient& ingredient) {
  return ValidateBasics() && HasIngredient(ingredient, Candidates(ScanBoard(UnitPlacer::I.get(), ownership)));
}

// The recipe must have passed IsValid, since taken->front() needs at least one taken unit. True
// means that the ingredients were used and the result is either placed or waiting for its banner.
bool UnitFusionEngine::TryApplyRecipe(const UnitFusionRecipeDB::Recipe& recipe) {
  if (!IsRecipeUnlocked(&recipe)) return false;
  UnitPlacer* board = UnitPlacer::I.get();
  if (!board) return false;
  const std::vector<BoardItem> items = ScanBoard(board, ownership);
  const std::optional<std::vector<size_t>> taken = AssignIngredients(recipe, Candidates(items));
  if (!taken) return false;

  // By default the result takes the cell of the first unit taken for the first ingredient, so the
  // order of needs decides where it appears.
  BuildSlotUI* resultSlot = items[taken->front()].slot.get();
  if (!recipe.spawnOnFirstConsumedSlot) {
    // The ingredients still stand on their cells here, so the result never lands on one of them
    // unless the board has no other room.
    const int free = FirstFreeUnblockedSlot(*board);
    if (free >= 0) resultSlot = board->SlotAt(free);
  }
  // The prefab is looked up before anything is destroyed, so bad unit data leaves the board as it
  // was.
  const UnitDef* def = unitDatabase ? unitDatabase->GetById(recipe.resultUnitId) : nullptr;
  const Template* prefab = def ? TemplateLibrary::Find(def->prefab) : nullptr;
  if (!prefab) {
    LogError("[Fusion] Result id not found in UnitDatabase or prefab missing: " + recipe.resultUnitId);
    return false;
  }

  // The cells are released along with their units, so that the result, or the next step of a
  // chain, can find them free.
  for (size_t index : *taken) {
    const BoardItem& item = items[index];
    if (item.go) Destroy(*item.go);
    if (item.slot) item.slot->ClearOccupied();
  }
  const int slotIndex = board->IndexOf(resultSlot);
  if (slotIndex < 0) {
    LogError("[Fusion] resultSlot not found in UnitPlacer slots.");
    return false;
  }

  // The banner needs both hooks and a non-empty sprite; otherwise the result is placed at once. On
  // the banner path true comes back before the result stands, so a chain goes on without it and
  // the refreshes are left to the routine.
  if (legendBannerSpriteFor && showLegendBanner) {
    if (std::optional<std::string> sprite = legendBannerSpriteFor(recipe.resultUnitId);
        sprite && !sprite->empty()) {
      StartRoutine(
          PlaceAfterLegendBanner(*sprite, slotIndex, recipe.resultUnitId, prefab, recipe.resultLevel));
      return true;
    }
  }
  if (!PlaceResult(slotIndex, recipe.resultUnitId, prefab, recipe.resultLevel)) {
    LogWarning("[Fusion] Place failed.");
    return false;
  }
  // The refreshes must follow the placement, because readiness is read from the board and the new
  // unit may complete another recipe.
  PlayFusionSpawnEffect(recipe.resultUnitId, slotIndex, recipe.resultLevel);
  RefreshGlobalRecall();
  RefreshAllRecipeCards();
  return true;
}

bool UnitFusionEngine::PlaceResult(int slotIndex, const std::string& unitId, const Template* prefab,
                                   int level) {
  return UnitPlacer::I &&
         UnitPlacer::I->TryPlaceDirectToSlot(slotIndex, unitId, prefab, level, LiveRunBonuses());
}

void UnitFusionEngine::PlayFusionSpawnEffect(const std::string& unitId, int slotIndex, int level) {
  RunController* live = RunControllers::SlotMachine();
  if (!unitDatabase || !live) return;
  const UnitDef* def = unitDatabase->GetById(unitId);
  if (!def) return;
  AudioFlow::PlayUnitSpawn();
  live->PlaySpawnVfx_Public(def, slotIndex, level);
}

// The strings come by value because the routine can outlive the call that started it; references
// to the caller's strings could dangle after the first wait.
Routine UnitFusionEngine::PlaceAfterLegendBanner(std::string sprite, int slotIndex, std::string unitId,
                                                 const Template* prefab, int level) {
  LogInfo("[Fusion] Legend banner coroutine start");
  if (showLegendBanner && !sprite.empty()) {
    LogInfo("[Fusion] Show legend banner");
    showLegendBanner(sprite);
  } else {
    LogWarning("[Fusion] legendBannerUI or bannerSprite is null");
  }
  // Watched every frame: game over may stop the clock, and the wait would then end only in the
  // next run.
  bool ended = false;
  // The answer is latched in ended: once the end has been seen, a restart that changes the phase
  // back cannot revive this placement.
  const auto runEnded = [&ended] { return ended = ended || RunEnded(); };
  const FrameClock& clock = World::Current().clock();
  // At time 10 with a delay of 2 the unit is placed from time 12 on, or not at all if the run ends
  // first.
  const double placeAt = clock.time + legendBannerDelay;
  co_await Until([&] { return runEnded() || clock.time >= placeAt; });

  LogInfo("[Fusion] Try place after banner");
  bool placed = !runEnded() && PlaceResult(slotIndex, unitId, prefab, level);
  // The cell may have been taken meanwhile (by the player, or a later step of the same chain):
  // the result goes to the first free cell then, as soon as there is one.
  while (!placed && !runEnded()) {
    LogWarning("[Fusion] Place failed after legend banner.");
    // The wait also ends when the run does, so a full board cannot keep the routine alive into the
    // next run.
    co_await Until(
        [&] { return runEnded() || (UnitPlacer::I && FirstFreeUnblockedSlot(*UnitPlacer::I) >= 0); });
    if (runEnded() || !UnitPlacer::I) break;
    slotIndex = FirstFreeUnblockedSlot(*UnitPlacer::I);
    placed = PlaceResult(slotIndex, unitId, prefab, level);
  }
  if (!placed) {
    LogWarning("[Fusion] The run ended before the fused unit could be placed: " + unitId);
    co_return;
  }
  PlayFusionSpawnEffect(unitId, slotIndex, level);
  CloseFusionPanel();
  RefreshGlobalRecall();
  RefreshAllRecipeCards();
}

// Recipes are tried in database order and the first that applies wins, so an earlier recipe has
// priority when two compete for the same unit.
bool UnitFusionEngine::TryFuseOnce() {
  if (TutorialBlocks() || !ValidateBasics()) return false;
  for (const UnitFusionRecipeDB::Recipe& recipe : recipeDB->recipes) {
    if (!recipe.IsValid() || !IsRecipeUnlocked(&recipe) || !TryApplyRecipe(recipe)) continue;
    LogInfo("[Fusion] Applied: " + recipe.recipeId);
    return true;
  }
  return false;
}

bool UnitFusionEngine::TryFuseAll() {
  if (TutorialBlocks() || maxChainSteps <= 0) return false;
  if (!TryFuseOnce()) return false;
  // The work is done in the condition. The call above was step one, so with maxChainSteps at 3
  // this loop adds at most two; each step starts again from the first recipe and can use results
  // already placed.
  for (int runs = 1; runs < maxChainSteps && TryFuseOnce(); ++runs) {
  }
  return true;
}

void UnitFusionEngine::OnClickFuse() {
  if (TutorialBlocks()) return;
  if (fuseAllPossible) {
    TryFuseAll();
  } else {
    TryFuseOnce();
  }
}

const UnitFusionRecipeDB::Recipe* UnitFusionEngine::UsableRecipe(const std::string& recipeId) const {
  if (!ValidateBasics()) return nullptr;
  const UnitFusionRecipeDB::Recipe* recipe = GetRecipeById(recipeId);
  if (!recipe || !recipe->IsValid()) {
    LogWarning("[Fusion] Recipe not found/invalid: " + recipeId);
    return nullptr;
  }
  if (!IsRecipeUnlocked(recipe)) {
    LogInfo("[Fusion] Recipe locked: " + recipeId);
    return nullptr;
  }
  return recipe;
}

bool UnitFusionEngine::TryFuseRecipeOnce_Internal(const std::string& recipeId) {
  const UnitFusionRecipeDB::Recipe* recipe = UsableRecipe(recipeId);
  if (!recipe || !TryApplyRecipe(*recipe)) return false;
  LogInfo("[Fusion] Applied (Single): " + recipe->recipeId);
  return true;
}

bool UnitFusionEngine::TryFuseRecipeAll_Internal(const std::string& recipeId) {
  const UnitFusionRecipeDB::Recipe* recipe = UsableRecipe(recipeId);
  if (!recipe) return false;
  int applied = 0;
  while (applied < maxChainSteps && TryApplyRecipe(*recipe)) ++applied;
  if (applied == 0) return false;
  LogInfo("[Fusion] Applied (All Chain): " + recipe->recipeId);
  return true;
}

void UnitFusionEngine::OnClickFuseRecipeOnce(const std::string& recipeId) {
  if (!TutorialBlocks()) TryFuseRecipeOnce_Internal(recipeId);
}

void UnitFusionEngine::OnClickFuseRecipeAll(const std::string& recipeId) {
  if (!TutorialBlocks()) TryFuseRecipeAll_Internal(recipeId);
}

// The click block is set even with no panel object, and it takes CloseFusionPanel to lift it here.
void UnitFusionEngine::OpenFusionPanel() {
  if (combiPanelRoot) combiPanelRoot->SetActive(true);
  UnitDrag::BlockWorldClick = true;
  if (playJuiceOnOpen && juice) {
    if (!juiceTarget && combiPanelRoot)
      juiceTarget = Ref<RectTransform>(combiPanelRoot->GetComponent<RectTransform>());
    juice->Pop(juiceTarget.get());
  }
  RefreshAll();
}

void UnitFusionEngine::CloseFusionPanel() {
  if (combiPanelRoot) combiPanelRoot->SetActive(false);
  UnitDrag::BlockWorldClick = false;
}

void UnitFusionEngine::RefreshAll() {
  RefreshGlobalRecall();
  RefreshAllRecipeCards();
}

// The marker is off unless a recipe proves ready. With no marker the board scans are skipped, and
// the loop stops at the first ready recipe because each test may scan the whole board.
void UnitFusionEngine::RefreshGlobalRecall() {
  SceneObject* marker = recallRoot.get();
  if (!marker) return;
  bool ready = false;
  if (ValidateBasics()) {
    if (!recallWhenAnyRecipeReady) {
      ready = IsRecipeReady(GetRecipeById(watchRecipeId));
    } else {
      for (const UnitFusionRecipeDB::Recipe& recipe : recipeDB->recipes) {
        if (!IsRecipeReady(&recipe)) continue;
        ready = true;
        break;
      }
    }
  }
  marker->SetActive(ready);
}

// The lists come last: they set each item's lock anew and then its marker, which corrects a marker
// drawn from an old lock in the pass before. The detail view is not in this pass; it redraws after
// its own summon click.
void UnitFusionEngine::RefreshAllRecipeCards() {
  if (!World::CurrentOrNull()) return;
  for (FusionRecipeCardUI* card : AllInScene<FusionRecipeCardUI>()) card->Refresh();
  for (FusionOwnedCheckUI* check : AllInScene<FusionOwnedCheckUI>()) check->Refresh();
  for (FusionRecipeListItemUI* item : AllInScene<FusionRecipeListItemUI>()) item->RefreshRecall();
  for (FusionRecipeScrollBuilder* list : AllInScene<FusionRecipeScrollBuilder>())
    list->RefreshAllItemStates();
}

}  // namespace keg
