/*
 * Checks the fusion badge, recipe card, ingredient ticks and recipe list against one board, one
 * save and one recipe database. The save owns viking and hero but not archer, and most outcomes
 * turn on that gap, because these screens and the engine each apply their own ownership and
 * readiness rules. Tests place units on the board, refresh a screen by hand and compare what it
 * shows with what the engine would allow.
 */
#include "board/board_fixture.h"
#include "board/fusion/any_recipe_ready_indicator.h"
#include "board/fusion/fusion_recipe_card.h"
#include "board/fusion/fusion_recipe_list.h"
#include "board/fusion/unit_fusion_engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"

namespace keg::test {
namespace {

using Recipe = UnitFusionRecipeDB::Recipe;

class FusionScreensTest : public BoardTest {
 protected:
  FusionScreensTest() {
    live = &MakeLiveController(GamePhase::Shop);
    live->unitDatabase = database;
    MakeSave({OwnedUnitState("viking", 1, 0), OwnedUnitState("hero", 1, 0)});
    board = &MakeBoard();
    recipes = std::make_shared<UnitFusionRecipeDB>();
    Recipe legendary;
    legendary.recipeId = "legendary";
    // Viking appears twice, and the rows are not interchangeable: the second asks for level 2. The
    // first has a count of 0, yet it still takes up a viking when the whole recipe is judged, so
    // the recipe needs two vikings and an archer.
    legendary.needs = {{"viking", 0, 0}, {"viking", 1, 2}, {"archer", 1, 0}};
    legendary.resultUnitId = "hero";
    // Has the same needs but an unowned result. It is put first in the database so that the list
    // has to pass over it to find an open recipe.
    Recipe locked = legendary;
    locked.recipeId = "locked";
    locked.resultUnitId = "archer";  // not owned
    recipes->recipes = {locked, legendary};
    engine = &SceneObject::Create("Fusion")->AddComponent<UnitFusionEngine>();
    engine->recipeDB = recipes;
    engine->unitDatabase = database;
    Step();
  }

  Image& NewImage(const std::string& name) { return SceneObject::Create(name)->AddComponent<Image>(); }

  FakeRunController* live = nullptr;
  UnitPlacer* board = nullptr;
  std::shared_ptr<UnitFusionRecipeDB> recipes;
  UnitFusionEngine* engine = nullptr;
};

TEST_F(FusionScreensTest, TheBadgeShowsTheBestReadyRarityWithTheArtThereIs) {
  auto& badge = SceneObject::Create("Badge")->AddComponent<AnyRecipeReadyIndicator>();
  badge.recipeDB = recipes;
  badge.targetObject = Ref<SceneObject>(SceneObject::Create("Mark"));
  badge.spriteRare = "units/archer/icon";
  badge.spriteNone = "ui/empty";
  badge.ForceRefresh();
  EXPECT_FALSE(badge.ready());
  EXPECT_FALSE(badge.targetObject->activeSelf());

  ASSERT_TRUE(board->TryPlaceDirectToSlot(0, "viking", viking, 2, nullptr));
  ASSERT_TRUE(board->TryPlaceDirectToSlot(1, "viking", viking, 2, nullptr));
  badge.ForceRefresh();
  EXPECT_FALSE(badge.ready()) << "the unowned archer is missing";
  // Lifts the badge's own ownership rule; the engine has a separate one. Once the archer stands on
  // the board both recipes are ready, one giving a rare archer and one a legend hero, and the
  // badge must report the higher rarity.
  badge.ownership.onlyOwnedUnitsCanFuse = false;
  ASSERT_TRUE(board->TryPlaceDirectToSlot(2, "archer", archer, 1, nullptr));
  badge.ForceRefresh();
  EXPECT_TRUE(badge.ready());
  EXPECT_TRUE(badge.targetObject->activeSelf());
  EXPECT_EQ(badge.best(), UnitRare::legend);
  EXPECT_EQ(badge.SpriteFor(true, badge.best()), "units/archer/icon") << "legend falls back to the rare art";
  EXPECT_EQ(badge.SpriteFor(false, badge.best()), "ui/empty");

  // The badge was handed recipes but no unit database, so it depends on the live run to look up a
  // result's rarity.
  Destroy(live->object());
  Step();
  badge.ForceRefresh();
  EXPECT_EQ(badge.best(), UnitRare::normal) << "without the live run every result counts as normal";
}

TEST_F(FusionScreensTest, TheCardAndTheChecksUseTheirOwnRules) {
  engine->ownership.onlyOwnedUnitsCanFuse = false;
  ASSERT_TRUE(board->TryPlaceDirectToSlot(0, "viking", viking, 2, nullptr));
  ASSERT_TRUE(board->TryPlaceDirectToSlot(1, "archer", archer, 1, nullptr));

  SceneObject* cardObject = SceneObject::Create("Card");
  // The card is never given this object; Refresh has to find it among the card's children.
  SceneObject* lock = SceneObject::Create("Lock", cardObject);
  auto& card = cardObject->AddComponent<FusionRecipeCardUI>();
  card.recipeId = "legendary";
  card.Refresh();
  EXPECT_FALSE(lock->activeSelf()) << "the result is owned";
  // Now the card judges the ingredients and not the result, and still goes by the save even though
  // the engine's ownership rule is off.
  card.lockByResultUnit = false;
  card.Refresh();
  EXPECT_TRUE(lock->activeSelf()) << "the archer ingredient is not owned, though the engine would fuse";

  // Three ingredients: the first two show. A count of 0 is ticked with none needed, while the
  // recipe as a whole wants a second level-2 viking.
  auto& checks = SceneObject::Create("Checks")->AddComponent<FusionOwnedCheckUI>();
  // Both ticks belong to viking rows, so the unowned archer in the third row affects neither of
  // them.
  checks.recipeId = "legendary";
  checks.checkA = Ref<Image>(&NewImage("A"));
  checks.checkB = Ref<Image>(&NewImage("B"));
  checks.Refresh();
  EXPECT_TRUE(checks.checkA->object().activeSelf());
  EXPECT_TRUE(checks.checkB->object().activeSelf());
  EXPECT_FALSE(engine->IsRecipeReadyById("legendary"));
}

TEST_F(FusionScreensTest, TheListSelectsTheFirstUnlockedRecipeAndLockedItemsIgnoreTaps) {
  Template item("fusion/item", [](SceneObject& root) {
    auto& ui = root.AddComponent<FusionRecipeListItemUI>();
    ui.button = Ref<Button>(&root.AddComponent<Button>());
    ui.lockObject = Ref<SceneObject>(SceneObject::Create("Lock", &root));
    ui.selectedFrame = Ref<SceneObject>(SceneObject::Create("Selected", &root));
    ui.recallObject = Ref<SceneObject>(SceneObject::Create("Ready", &root));
  });
  SceneObject* listObject = SceneObject::Create("List");
  auto& detail = SceneObject::Create("Detail")->AddComponent<FusionRecipeDetailUI>();
  detail.unitDatabase = database;
  detail.summonButton = Ref<Button>(&SceneObject::Create("Summon")->AddComponent<Button>());
  auto& list = listObject->AddComponent<FusionRecipeScrollBuilder>();
  list.recipeDB = recipes;
  list.unitDatabase = database;
  list.detailUI = Ref<FusionRecipeDetailUI>(&detail);
  list.contentRoot = Ref<SceneObject>(SceneObject::Create("Content", listObject));
  list.itemPrefab = &item;
  list.Rebuild();

  ASSERT_EQ(list.spawnedItems.size(), 2u);
  // Items follow the order of the database, so the locked recipe comes first.
  FusionRecipeListItemUI& lockedItem = *list.spawnedItems[0];
  FusionRecipeListItemUI& open = *list.spawnedItems[1];
  EXPECT_TRUE(lockedItem.IsLocked());
  EXPECT_EQ(detail.GetCurrentRecipeId(), "legendary");
  EXPECT_TRUE(open.selectedFrame->activeSelf());
  // The recipe is selected but no units stand on the board, so it cannot be summoned.
  EXPECT_FALSE(detail.summonButton->interactable());

  lockedItem.OnClick();
  EXPECT_EQ(detail.GetCurrentRecipeId(), "legendary");
  EXPECT_FALSE(lockedItem.selectedFrame->activeSelf());
  EXPECT_FALSE(lockedItem.recallObject->activeSelf());

  // With every recipe locked nothing is selected and the detail view stays as it was.
  recipes->recipes.erase(recipes->recipes.begin() + 1);
  list.Rebuild();
  Step();
  ASSERT_EQ(list.spawnedItems.size(), 1u);
  EXPECT_FALSE(list.spawnedItems[0]->selectedFrame->activeSelf());
  EXPECT_EQ(detail.GetCurrentRecipeId(), "legendary");
}

}  // namespace
}  // namespace keg::test
