/*
 * Matches the units on the board against the unlocked recipes and shows the badge for the best
 * result found. ForceRefresh does the whole pass, from scan to sprite; OnEnable runs it at once
 * and Update repeats it on a timer. The result stays in _ready and _best for readers between
 * passes.
 */
#include "board/fusion/any_recipe_ready_indicator.h"

#include "battle/run_controllers.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"

namespace keg {
namespace {

// The badge's art only knows rare..legend above normal; anything else reads as normal.
UnitRare ResultRarity(const std::string& unitId) {
  // The rarity comes from the slot machine run's database; without that run, its database or the
  // unit's entry, the result counts as normal.
  RunController* live = RunControllers::SlotMachine();
  const UnitDef* def = live && live->unitDatabase ? live->unitDatabase->GetById(unitId) : nullptr;
  if (!def) return UnitRare::normal;
  switch (def->su) {
    case UnitRare::rare:
    case UnitRare::hero:
    case UnitRare::legend:
      return def->su;
    default:
      return UnitRare::normal;
  }
}

}  // namespace

void AnyRecipeReadyIndicator::Awake() {
  if (!unitPlacer) unitPlacer = UnitPlacer::I;
  if (!targetImage && targetObject)
    targetImage = Ref<Image>(targetObject->GetComponentInChildren<Image>(true));
}

void AnyRecipeReadyIndicator::OnEnable() {
  _t = 0;
  ForceRefresh();
}

void AnyRecipeReadyIndicator::Update() {
  if (!autoRefresh) return;
  _t += Time().unscaledDeltaTime;
  if (_t < refreshInterval) return;
  // Starts again from zero instead of carrying the rest over, so a long frame causes one refresh
  // and not several.
  _t = 0;
  ForceRefresh();
}

const std::string& AnyRecipeReadyIndicator::SpriteFor(bool ready, UnitRare best) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  if (!ready) return spriteNone;
  const std::string* ladder[] = {&spriteLegend, &spriteHero, &spriteRare, &spriteNormal};
  int from = 3;
  if (best == UnitRare::legend) from = 0;
  if (best == UnitRare::hero) from = 1;
  if (best == UnitRare::rare) from = 2;
  // The search only goes down the ladder: a hero result with no hero art tries rare, then normal,
  // and never borrows the legend art.
  for (int i = from; i < 4; ++i)
    if (!ladder[i]->empty()) return *ladder[i];
  return kNone;
}

void AnyRecipeReadyIndicator::ForceRefresh() {
  if (!unitPlacer) unitPlacer = UnitPlacer::I;
  // Reset first, so an empty board or a missing recipe list turns the badge off.
  _ready = false;
  _best = UnitRare::normal;
  const std::vector<FusionCandidate> board =
      UnitFusionEngine::Candidates(UnitFusionEngine::ScanBoard(unitPlacer.get(), ownership));
  if (recipeDB && !board.empty()) {
    for (const UnitFusionRecipeDB::Recipe& recipe : recipeDB->recipes) {
      if (!recipe.IsValid() || !ownership.IsRecipeUnlocked(&recipe) || !AssignIngredients(recipe, board))
        continue;
      _ready = true;
      const UnitRare rarity = ResultRarity(recipe.resultUnitId);
      // Relies on UnitRare's values rising with rarity.
      if (static_cast<int>(rarity) > static_cast<int>(_best)) _best = rarity;
      // ResultRarity gives nothing above legend, so further recipes could not change the outcome.
      if (_best == UnitRare::legend) break;
    }
  }
  if (SceneObject* badge = targetObject.get(); badge && badge->activeSelf() != _ready)
    badge->SetActive(_ready);
  if (Image* image = targetImage.get()) {
    const std::string& sprite = SpriteFor(_ready, _best);
    // The flag forces the first pass through; otherwise an empty sprite would equal the initial
    // empty _shownSprite and the image would keep the art it started with.
    if (!_spriteShown || sprite != _shownSprite) {
      if (sprite.empty()) {
        image->SetSprite(static_cast<const Sprite*>(nullptr));
      } else {
        image->SetSprite(sprite);
      }
      _shownSprite = sprite;
      _spriteShown = true;
    }
  }
  if (debugLog) LogInfo(Format("[AnyRecipeReadyIndicator] ready={0} best={1}", _ready, UnitRareName(_best)));
}

}  // namespace keg
