/*
 * Drops placed units onto cells through BoardDragDrop and checks where they end up and which
 * notices go out. A drop either snaps back, moves, swaps, merges or is refused, depending on the
 * target cell, the two units, the game phase and the tutorial hook. A merge normally takes several
 * frames: the dragged unit waits on its own cell, leaves it for the dash, and the standing unit
 * then gains the level. Tests step time to land inside those stages.
 */
#include "board/drag/board_drop.h"

#include "board/board_kit.h"
#include "board/slots/build_slot_ui.h"

namespace keg::test {
namespace {

class BoardDropTest : public BoardKitTest {
 protected:
  // Members are initialised in the order they are declared, and drop is built from board, so board
  // has to stay declared above drop. The steps below are connected with flow as their owner and
  // write into the fixture's list.
  BoardDropTest() : flow(MakeLiveController(GamePhase::Shop)), board(MakeBoard()), drop(AddDrop(board)) {
    BoardChangeSteps::rebuildTeamAuras.Connect(flow, [this] { steps.push_back("auras"); });
    BoardChangeSteps::recalculateSynergies.Connect(flow, [this] { steps.push_back("synergies"); });
    BoardChangeSteps::refreshUnitPanel.Connect(flow, [this] { steps.push_back("panel"); });
    BoardChangeSteps::tutorialSignal.Connect(
        flow, [this](std::string_view key, SceneObject*) { steps.push_back(std::string(key)); });
    Step();
  }

  // What the board was told since the last call.
  std::vector<std::string> Told() {
    // The controller's calls are put ahead of the recorded steps, so an expected list fixes the
    // order within each group but not between them. Reading also empties both, which is why tests
    // call this once after placing units, to discard those notices.
    std::vector<std::string> told = flow.calls;
    told.insert(told.end(), steps.begin(), steps.end());
    flow.calls.clear();
    steps.clear();
    return told;
  }

  FakeRunController& flow;
  UnitPlacer& board;
  BoardDragDrop& drop;
  std::vector<std::string> steps;
};

TEST_F(BoardDropTest, MovesToAnEmptyCellSnapsBackOnItsOwnAndSwapsWithAnotherUnit) {
  SceneObject* viking = Place(board, 0, "viking");
  SceneObject* archer = Place(board, 5, "archer");
  Told();

  // Moves the unit off its cell first, so that the snap back can be seen.
  viking->SetPosition(Vec3(3, 3, 0));
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(viking, &Cell(board, 0)));
  EXPECT_EQ(viking->position(), Cell(board, 0).object().position());
  EXPECT_TRUE(Told().empty()) << "a drop on its own cell changes nothing";

  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(viking, &Cell(board, 2)));
  EXPECT_FALSE(Cell(board, 0).IsOccupied());
  EXPECT_EQ(Cell(board, 2).OccupiedUnit(), viking);
  EXPECT_EQ(viking->GetComponent<Unit>()->homePos, Vec3(2, 1.5f, 0));
  EXPECT_EQ(viking->GetComponent<UnitDrag>()->currentSlot.get(), &Cell(board, 2));
  EXPECT_EQ(Told(), (std::vector<std::string>{"board", "placed", "auras", "synergies"}));

  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(viking, &Cell(board, 5)));
  EXPECT_EQ(Cell(board, 5).OccupiedUnit(), viking);
  EXPECT_EQ(Cell(board, 2).OccupiedUnit(), archer);
  EXPECT_EQ(archer->position(), Cell(board, 2).object().position());
  EXPECT_EQ(archer->GetComponent<UnitDrag>()->currentSlot.get(), &Cell(board, 2));
  EXPECT_EQ(Told(), (std::vector<std::string>{"board", "placed", "auras", "synergies"}));

  // The cells' own exchange keeps each unit's drag on its new cell.
  Cell(board, 5).SwapOccupiedWith(&Cell(board, 2));
  EXPECT_EQ(viking->GetComponent<UnitDrag>()->currentSlot.get(), &Cell(board, 2));
  EXPECT_EQ(archer->GetComponent<UnitDrag>()->currentSlot.get(), &Cell(board, 5));
}

TEST_F(BoardDropTest, RefusesDropsOutsideTheShopOnBlockedCellsDuringADashAndUnderATutorialBlock) {
  SceneObject* viking = Place(board, 0, "viking");
  Place(board, 1, "archer");
  Cell(board, 3).SetBlocked(true);
  EXPECT_FALSE(drop.TryDropPlacedUnitOnSlot(viking, &Cell(board, 3)));

  // The hook blocks fusion alone, yet a drop on a cell held by a different unit is refused too,
  // while a move to an empty cell is not.
  BoardChangeSteps::tutorialBlocks = [](BoardChangeSteps::Action a, bool) {
    return a == BoardChangeSteps::Action::Fusion;
  };
  EXPECT_FALSE(drop.TryDropPlacedUnitOnSlot(viking, &Cell(board, 1))) << "the block refuses swaps too";
  EXPECT_TRUE(drop.TryDropPlacedUnitOnSlot(viking, &Cell(board, 2))) << "but a move still works";
  // The hook is static and outlives this drop, so it is cleared before the phase check; otherwise
  // it could be the cause of a later refusal.
  BoardChangeSteps::tutorialBlocks = nullptr;

  flow.phase = GamePhase::Combat;
  EXPECT_FALSE(drop.TryDropPlacedUnitOnSlot(viking, &Cell(board, 4)));
  EXPECT_EQ(Cell(board, 2).OccupiedUnit(), viking);
}

TEST_F(BoardDropTest, EqualUnitsDashTogetherAndTheStandingOneRises) {
  SceneObject* dragged = Place(board, 0, "viking");
  SceneObject* standing = Place(board, 3, "viking");
  Place(board, 4, "viking");
  Told();
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(dragged, &Cell(board, 3)));
  EXPECT_TRUE(drop.busy());
  EXPECT_FALSE(drop.TryDropPlacedUnitOnSlot(Cell(board, 4).OccupiedUnit(), &Cell(board, 5)))
      << "no drop while a dash runs";
  // The refused click leaves the placement armed, which is why the same call succeeds at the end
  // of the test without another BeginPlace.
  board.BeginPlace("viking", units["viking"], 1);
  EXPECT_FALSE(board.TryPlaceOnSlot(&Cell(board, 6))) << "nor a click placement";
  EXPECT_EQ(dragged->position(), Cell(board, 0).object().position()) << "it waits on its own cell first";

  StepSeconds(0.5f);
  EXPECT_FALSE(drop.busy());
  EXPECT_EQ(standing->GetComponent<Unit>()->level(), 2);
  EXPECT_FALSE(Cell(board, 0).IsOccupied());
  EXPECT_EQ(Told(), (std::vector<std::string>{"bonuses", "board", "placed", "auras", "synergies", "panel",
                                              "UNIT_MERGED"}));
  // Three vikings were placed and one was used up by the merge.
  EXPECT_EQ(board.PlacedUnitCount(), 2);
  EXPECT_TRUE(board.TryPlaceOnSlot(&Cell(board, 6)));
}

TEST_F(BoardDropTest, WithoutTheDashTheMergeHappensAtOnceWithTheSameNotices) {
  drop.useMergeDash = false;
  SceneObject* dragged = Place(board, 0, "viking");
  SceneObject* standing = Place(board, 1, "viking");
  Told();
  // With the dash off, the level and the notices are already there when this call returns, before
  // any frame has run.
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(dragged, &Cell(board, 1)));
  EXPECT_EQ(standing->GetComponent<Unit>()->level(), 2);
  EXPECT_EQ(Told(), (std::vector<std::string>{"bonuses", "board", "placed", "auras", "synergies", "panel",
                                              "UNIT_MERGED"}));
  Step();
  EXPECT_EQ(board.PlacedUnitCount(), 1);
}

TEST_F(BoardDropTest, LegendsAndUnequalLevelsSwapInsteadOfMerging) {
  SceneObject* a = Place(board, 0, "hero");
  SceneObject* b = Place(board, 1, "hero");
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(a, &Cell(board, 1)));
  EXPECT_EQ(Cell(board, 0).OccupiedUnit(), b);
  EXPECT_EQ(a->GetComponent<Unit>()->level(), 1);

  // The same unit at levels 1 and 2 is no match for a merge, so the two trade cells and no dash
  // starts.
  SceneObject* low = Place(board, 2, "viking", 1);
  SceneObject* high = Place(board, 3, "viking", 2);
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(low, &Cell(board, 3)));
  EXPECT_EQ(Cell(board, 2).OccupiedUnit(), high);
  EXPECT_FALSE(drop.busy());
}

// A dash whose partner vanishes, or whose cell was taken meanwhile, must not lose the unit.
TEST_F(BoardDropTest, AFailedDashPutsTheUnitBackOnItsCellOrTheFirstFreeOne) {
  SceneObject* dragged = Place(board, 0, "viking");
  SceneObject* standing = Place(board, 3, "viking");
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(dragged, &Cell(board, 3)));
  // Long enough for the wait to end and the dash to begin, but not for the merge, so the partner
  // vanishes while the unit stands on no cell.
  StepSeconds(0.14f);
  world.Destroy(*standing);
  StepSeconds(0.4f);
  EXPECT_EQ(Cell(board, 0).OccupiedUnit(), dragged);
  EXPECT_EQ(dragged->position(), Cell(board, 0).object().position());
  EXPECT_TRUE(dragged->GetComponent<UnitDrag>()->enabled());

  SceneObject* partner = Place(board, 3, "viking");
  ASSERT_NE(partner, nullptr);
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(dragged, &Cell(board, 3)));
  StepSeconds(0.14f);
  ASSERT_FALSE(Cell(board, 0).IsOccupied()) << "from the dash on it stands on no cell";
  // Takes the cell the dashing unit came from. The unit cannot return there and must go to the
  // first free cell, number 1.
  SceneObject* newcomer = Place(board, 0, "archer");
  world.Destroy(*partner);
  StepSeconds(0.4f);
  EXPECT_EQ(Cell(board, 0).OccupiedUnit(), newcomer);
  EXPECT_EQ(Cell(board, 1).OccupiedUnit(), dragged);

  // A partner gone while the unit still waits on its own cell leaves it there, on that cell alone.
  SceneObject* third = Place(board, 3, "viking");
  ASSERT_TRUE(drop.TryDropPlacedUnitOnSlot(dragged, &Cell(board, 3)));
  StepSeconds(0.05f);
  world.Destroy(*third);
  StepSeconds(0.4f);
  EXPECT_EQ(Cell(board, 1).OccupiedUnit(), dragged);
  EXPECT_EQ(board.PlacedUnitCount(), 2) << "no second cell records it";
  EXPECT_FALSE(drop.busy());
}

TEST(MergeDash, TakesDistanceOverSpeedWithinItsBounds) {
  struct Case {
    float distance, seconds;
  };
  // Speed 14 over 1.4 units takes 0.1 seconds. A distance of 0.5 would take about 0.036 and is
  // raised to 0.06; a distance of 4 would take about 0.29 and is cut to 0.2.
  for (const Case& c : {Case{1.4f, 0.1f}, Case{0.5f, 0.06f}, Case{4, 0.2f}})
    EXPECT_FLOAT_EQ(MergeDashDuration(c.distance, 14, 0.06f, 0.2f), c.seconds) << c.distance;
}

}  // namespace
}  // namespace keg::test
