/*
 * Checks how board units are fused by recipe, first through the pure matching functions on plain
 * candidate lists and then through the engine on a live board. FusionTest builds the shared state,
 * which is a run in the shop phase, a save with three owned units, an empty board and an empty
 * recipe list that each test fills before placing units. A fusion picks ingredients in cell order,
 * consumes them and places the result, and the tests read the outcome from the cells and from the
 * run's call log. FusionBannerTest adds a panel and banner hooks, which split the fusion into an
 * immediate consumption and a delayed placement that depends on time and game phase.
 */
#include "board/fusion/unit_fusion_engine.h"

#include "board/board_fixture.h"
#include "board/drag/unit_drag.h"
#include "board/fusion/fusion_recipes.h"

namespace keg::test {
namespace {

using Recipe = UnitFusionRecipeDB::Recipe;
using Ingredient = UnitFusionRecipeDB::Ingredient;

// Leaves spawnOnFirstConsumedSlot at its default, so a test that wants another cell for the result
// must clear it on the returned recipe.
Recipe MakeRecipe(std::string id, std::vector<Ingredient> needs, std::string result, int level = 1) {
  Recipe recipe;
  recipe.recipeId = std::move(id);
  recipe.needs = std::move(needs);
  recipe.resultUnitId = std::move(result);
  recipe.resultLevel = level;
  return recipe;
}

TEST(FusionRecipes, MatchFirstFitWithoutBacktracking) {
  // The flag says whether the cell is still there, and the position in the list is the index that
  // a match returns.
  const std::vector<FusionCandidate> twoVikings = {
      {true, "viking", 1}, {true, "archer", 1}, {true, "viking", 1}};
  // The 2 is the count and the 0 accepts any level. The scan takes index 0, passes the archer at 1
  // and takes index 2, giving {0, 2}.
  EXPECT_EQ(AssignIngredients(MakeRecipe("r", {{"viking", 2, 0}}, "hero"), twoVikings),
            (std::vector<size_t>{0, 2}));
  EXPECT_EQ(AssignIngredients(MakeRecipe("r", {{"archer", 1, 0}, {"viking", 1, 0}}, "hero"), twoVikings),
            (std::vector<size_t>{1, 0}))
      << "the first ingredient's units come first";

  // Any level first, then level 2: the first ingredient takes the level-2 unit in the earlier
  // cell and the second finds none.
  const std::vector<FusionCandidate> mixed = {{true, "viking", 2}, {true, "viking", 1}};
  EXPECT_FALSE(AssignIngredients(MakeRecipe("r", {{"viking", 1, 0}, {"viking", 1, 2}}, "hero"), mixed));

  // A count of 0 still takes one unit, while the ingredient check counts it met with none.
  const Ingredient none{"viking", 0, 0};
  EXPECT_FALSE(AssignIngredients(MakeRecipe("r", {none}, "hero"), {{true, "archer", 1}}));
  // HasIngredient compares a count with the need, so zero units satisfy a need of zero even with
  // no candidates at all.
  EXPECT_TRUE(HasIngredient(none, {}));
  EXPECT_FALSE(HasIngredient({"viking", 1, 0}, {{false, "viking", 1}})) << "a cell that is gone";
  EXPECT_FALSE(AssignIngredients(MakeRecipe("r", {{"viking", 1, 0}}, "hero"), {}));
}

// Fixture with a live board whose units can be found by id alone, as the engine needs when it
// spawns a result.
class FusionTest : public BoardTest {
 protected:
  FusionTest() {
    // The catalogue is copied before its prefab paths are filled in, so the database the base
    // fixture handed out stays unchanged. A recipe names its result by id only, so the paths and
    // the registered templates must be in place before a fusion runs.
    auto catalogue = std::make_shared<UnitDatabase>(*database);
    for (UnitDef& row : catalogue->units) row.prefab = "units/" + row.id;
    database = catalogue;
    UnitDatabase::SetLoaded(database);
    for (const Template* t : {viking, archer, legend}) TemplateLibrary::Register(*t);
    flow = &MakeLiveController(GamePhase::Shop);
    // Shield is left out of the save on purpose: the tests use it as the unit that is not owned.
    save = &MakeSave(
        {OwnedUnitState("viking", 1, 0), OwnedUnitState("archer", 1, 0), OwnedUnitState("hero", 1, 0)});
    board = &MakeBoard();
    recipes = std::make_shared<UnitFusionRecipeDB>();
    engine = &SceneObject::Create("Fusion")->AddComponent<UnitFusionEngine>();
    engine->recipeDB = recipes;
    engine->unitDatabase = database;
    Step();
  }
  // Template registrations and BlockWorldClick outlive the fixture object. Without this clean-up,
  // a test that opened the fusion panel would leave world clicks blocked for the next one.
  ~FusionTest() override {
    for (const Template* t : {viking, archer, legend}) TemplateLibrary::Unregister(*t);
    UnitDrag::BlockWorldClick = false;
  }

  // An id other than viking or archer gets the legend template. A failed assertion here returns
  // from this helper only, so the calling test goes on.
  void Place(int slot, const std::string& id, int level = 1) {
    const Template* t = id == "viking" ? viking : id == "archer" ? archer : legend;
    ASSERT_TRUE(board->TryPlaceDirectToSlot(slot, id, t, level, nullptr));
  }
  // Gives the unit as id@level, such as "archer@2", or an empty string for a free cell. The
  // occupant must carry a Unit, because the component is dereferenced unchecked.
  std::string On(int slot) {
    SceneObject* unit = Cell(*board, slot).OccupiedUnit();
    if (!unit) return "";
    Unit& u = *unit->GetComponent<Unit>();
    return u.unitId + "@" + std::to_string(u.level());
  }

  FakeRunController* flow = nullptr;
  SaveManager* save = nullptr;
  UnitPlacer* board = nullptr;
  std::shared_ptr<UnitFusionRecipeDB> recipes;
  UnitFusionEngine* engine = nullptr;
};

TEST_F(FusionTest, FusesTwoEqualUnitsIntoTheResultOnTheFirstOnesCell) {
  recipes->recipes.push_back(MakeRecipe("pair", {{"viking", 2, 0}}, "archer", 2));
  Place(3, "viking");
  Place(7, "viking");
  // The pointer is taken before the fusion because the cell no longer leads to the unit
  // afterwards. Destruction waits for the end of the frame, so the request can still be read
  // through it.
  SceneObject* consumed = Cell(*board, 7).OccupiedUnit();
  ASSERT_TRUE(engine->IsRecipeReadyById("pair"));
  // Placing the two vikings was logged as well; clearing here leaves just the fusion's own calls
  // to compare.
  flow->calls.clear();

  EXPECT_TRUE(engine->TryFuseOnce());
  EXPECT_EQ(On(3), "archer@2");
  EXPECT_EQ(On(7), "");
  EXPECT_TRUE(consumed->IsDestroyRequested());
  EXPECT_EQ(flow->calls, (std::vector<std::string>{"bonuses", "board", "placed"}))
      << "the placement sends the board's notices, with the live run's bonuses";
  EXPECT_FALSE(engine->IsRecipeReadyById("pair"));
}

TEST_F(FusionTest, ChoosesTheFirstFreeUnblockedCellWhenAskedNotToUseAConsumedOne) {
  Recipe recipe = MakeRecipe("pair", {{"viking", 2, 0}}, "archer");
  recipe.spawnOnFirstConsumedSlot = false;
  recipes->recipes.push_back(recipe);
  Place(1, "viking");
  Place(2, "viking");
  // With cell 0 blocked and the vikings in 1 and 2, the first cell that is free and usable is 3.
  Cell(*board, 0).SetBlocked(true);
  EXPECT_TRUE(engine->TryFuseOnce());
  EXPECT_EQ(On(3), "archer@1") << "cell 0 is blocked, 1 and 2 hold the ingredients";

  // Cell 0 is blocked and cell 3 holds the archer, so the other ten cells are filled and no free
  // cell remains for the result.
  for (int i = 0; i < 12; ++i)
    if (i != 0 && i != 3 && !Cell(*board, i).IsOccupied()) Place(i, "viking", 2);
  // The cell is emptied first because placing on an occupied one counts as a merge, and a level 1
  // unit does not merge into a level 2 one.
  Cell(*board, 1).ClearOccupied();
  Place(1, "viking");
  Cell(*board, 2).ClearOccupied();
  Place(2, "viking");
  // The recipe takes any level, and first fit reaches cells 1 and 2 before the level 2 vikings
  // further on.
  EXPECT_TRUE(engine->TryFuseOnce());
  EXPECT_EQ(On(1), "archer@1") << "a full board: the first consumed cell";
}

TEST_F(FusionTest, RefusesWithoutChangingTheBoard) {
  recipes->recipes.push_back(MakeRecipe("ghost", {{"viking", 1, 0}}, "nobody"));
  recipes->recipes.push_back(MakeRecipe("shieldy", {{"archer", 1, 0}}, "shield"));  // result not owned
  Place(0, "viking");
  Place(1, "archer");
  // An empty log at the end shows that the refusals came before anything was consumed or
  // announced.
  flow->calls.clear();
  EXPECT_FALSE(engine->TryFuseRecipeOnce_Internal("ghost")) << "result missing from the catalogue";
  EXPECT_FALSE(engine->TryFuseRecipeOnce_Internal("shieldy")) << "locked";
  EXPECT_FALSE(engine->TryFuseRecipeOnce_Internal("missing"));
  EXPECT_EQ(On(0), "viking@1");
  EXPECT_EQ(On(1), "archer@1");
  EXPECT_TRUE(flow->calls.empty());

  // The tutorial's fusion block answers before anything is scanned.
  recipes->recipes.push_back(MakeRecipe("pair", {{"viking", 1, 0}}, "archer"));
  // The viking in cell 0 satisfies the new recipe and its result is owned, so without the block a
  // fusion could go through. The hook is shared by all tests and has to be reset after the click.
  BoardChangeSteps::tutorialBlocks = [](BoardChangeSteps::Action, bool) { return true; };
  engine->OnClickFuse();
  BoardChangeSteps::tutorialBlocks = nullptr;
  EXPECT_EQ(On(0), "viking@1");
}

TEST_F(FusionTest, OnlyOwnedUnitsAreIngredientsAndNothingBeforeTheSaveLoads) {
  recipes->recipes.push_back(MakeRecipe("pair", {{"shield", 1, 0}}, "archer"));
  // Id and template are separate arguments, so a unit can stand as "shield" with the viking's
  // template. Ownership is judged by the id.
  ASSERT_TRUE(board->TryPlaceDirectToSlot(0, "shield", viking, 1, nullptr));
  EXPECT_FALSE(engine->IsRecipeReadyById("pair")) << "shield is not owned";
  engine->ownership.onlyOwnedUnitsCanFuse = false;
  EXPECT_TRUE(engine->IsRecipeReadyById("pair"));

  engine->ownership.onlyOwnedUnitsCanFuse = true;
  // The step is needed because the save object is only gone at the end of the frame.
  Destroy(save->object());
  Step();
  EXPECT_FALSE(engine->IsRecipeUnlockedById("pair")) << "the save is not loaded";
  EXPECT_FALSE(UnitFusionEngine::IsOwnedUnitId("archer"));
  // This switch decides what an unknown unlock state means while no save is loaded: locked when
  // true, unlocked when false.
  engine->ownership.treatRecipeUnlockNotLoadedAsLocked = false;
  EXPECT_TRUE(engine->IsRecipeUnlockedById("pair"));
}

TEST_F(FusionTest, FuseAllChainsThroughResultsUpToTheStepCap) {
  recipes->recipes.push_back(MakeRecipe("up", {{"viking", 2, 0}}, "archer"));
  recipes->recipes.push_back(MakeRecipe("top", {{"archer", 2, 0}}, "hero"));
  // Cells 0 and 1 become an archer in 0, cells 2 and 3 an archer in 2, and those two a hero in 0.
  // That is three steps of the chain.
  for (int i = 0; i < 4; ++i) Place(i, "viking");
  EXPECT_TRUE(engine->TryFuseAll());
  EXPECT_EQ(board->PlacedUnitCount(), 1);
  EXPECT_EQ(On(0), "hero@1") << "two vikings pairs, then their two archers";

  for (int i = 4; i < 8; ++i) Place(i, "viking");
  // A cap of 0 stops both repeating calls before their first fusion, while the single fusion below
  // ignores the cap.
  engine->maxChainSteps = 0;
  EXPECT_FALSE(engine->TryFuseAll());
  EXPECT_FALSE(engine->TryFuseRecipeAll_Internal("up"));
  EXPECT_EQ(board->PlacedUnitCount(), 5);
  // Five units drop to four here, and the repeating call then fuses the last viking pair, leaving
  // three.
  EXPECT_TRUE(engine->TryFuseRecipeOnce_Internal("up"));
  engine->maxChainSteps = 20;
  EXPECT_TRUE(engine->TryFuseRecipeAll_Internal("up"));
  EXPECT_EQ(board->PlacedUnitCount(), 3)
      << "the hero and two archers; the archers are not fused by this call";
}

// Fixture in which the result has a banner, so its placement is delayed, with the two ingredients
// in cells 4 and 5 and the panel already open.
class FusionBannerTest : public FusionTest {
 protected:
  FusionBannerTest() {
    recipes->recipes.push_back(MakeRecipe("legend", {{"viking", 1, 0}, {"archer", 1, 0}}, "hero"));
    panel = SceneObject::Create("Panel");
    engine->combiPanelRoot = Ref<SceneObject>(panel);
    // Only hero has a banner picture. The hooks stand in for the real banner, and what would be
    // shown is recorded in order.
    engine->legendBannerSpriteFor = [](std::string_view id) -> std::optional<std::string> {
      if (id == "hero") return "ui/banner_hero";
      return std::nullopt;
    };
    engine->showLegendBanner = [this](const std::string& sprite) { shown.push_back(sprite); };
    Place(4, "viking");
    Place(5, "archer");
    engine->OpenFusionPanel();
  }
  // Advances in frames of 0.1 seconds rather than one long step, so per-frame work runs along the
  // way.
  void Wait(float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) Step(0.1f);
  }

  SceneObject* panel = nullptr;
  std::vector<std::string> shown;
};

TEST_F(FusionBannerTest, ShowsTheBannerAndPlacesTheLegendLater) {
  EXPECT_TRUE(UnitDrag::BlockWorldClick);
  EXPECT_TRUE(engine->TryFuseOnce());
  EXPECT_EQ(shown, std::vector<std::string>{"ui/banner_hero"});
  EXPECT_EQ(board->PlacedUnitCount(), 0) << "the ingredients go at once";
  // The two waits bracket the delay: at about 1.0 seconds the cell is still empty, and by about
  // 1.3 the legend stands in it.
  Wait(1.0f);
  EXPECT_EQ(On(4), "");
  Wait(0.3f);
  EXPECT_EQ(On(4), "hero@1");
  EXPECT_FALSE(panel->activeSelf()) << "only the banner path closes the panel";
  EXPECT_FALSE(UnitDrag::BlockWorldClick);
}

TEST_F(FusionBannerTest, ATakenCellSendsTheLegendToTheNextFreeOneOrItWaits) {
  ASSERT_TRUE(engine->TryFuseOnce());
  // Fills the stored cell 4 too, while the legend is still on its way, and leaves 9 as the one
  // free cell.
  for (int i = 0; i < 12; ++i)
    if (i != 9) Place(i, "viking");
  Wait(1.5f);
  EXPECT_EQ(On(9), "hero@1") << "the stored cell was taken";

  // A full board: the next legend waits until a cell frees.
  Cell(*board, 11).ClearOccupied();
  Place(11, "archer");
  // First fit takes the viking in cell 0 and the archer in cell 11. Both cells are refilled at
  // once, so the legend finds no place when its time comes.
  ASSERT_TRUE(engine->TryFuseRecipeOnce_Internal("legend"));
  Place(0, "viking");
  Place(11, "viking");
  Wait(2);
  EXPECT_EQ(board->PlacedUnitCount(), 12);
  // The waiting legend is not lost: it goes into the first cell that opens, within the next two
  // frames.
  Cell(*board, 2).ClearOccupied();
  Step();
  Step();
  EXPECT_EQ(On(2), "hero@1");
}

TEST_F(FusionBannerTest, AResultStillWaitingWhenTheRunEndsIsDropped) {
  ASSERT_TRUE(engine->TryFuseOnce());
  // The phase changes while the legend is pending and stays so past its placement time. Going back
  // to the shop must not bring it back.
  flow->phase = GamePhase::GameOver;
  Wait(1.3f);
  flow->phase = GamePhase::Shop;
  Wait(0.5f);
  EXPECT_EQ(board->PlacedUnitCount(), 0);

  // Game over stops the clock: the banner's wait resumes only in the next run, which must not
  // receive the last run's legend.
  Place(4, "viking");
  Place(5, "archer");
  ASSERT_TRUE(engine->TryFuseOnce());
  flow->phase = GamePhase::GameOver;
  // With a time scale of 0 the banner's delay makes no progress during game over, unlike the first
  // half of this test, where it runs out.
  world.SetTimeScale(0);
  Wait(0.5f);
  flow->phase = GamePhase::Shop;
  world.SetTimeScale(1);
  Wait(1.5f);
  // A count of 0 also shows that the consumed ingredients are not given back.
  EXPECT_EQ(board->PlacedUnitCount(), 0);
}

}  // namespace
}  // namespace keg::test
