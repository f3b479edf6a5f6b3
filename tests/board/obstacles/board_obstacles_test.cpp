/*
 * Covers what surrounds the units on the board: blocked cells that can be cleared for a price, the
 * placed-unit counter, the glow on merge partners and the choice of merge effect. ObstacleTest
 * blocks cells 2 and 7 of a twelve-cell board in the shop phase and logs the aura and synergy
 * steps next to the run's own calls. Tests change points, phase or occupants, step a frame where
 * components must notice it, and then read pictures, texts or the log.
 */
#include "board/obstacles/board_obstacles.h"

#include "board/board_kit.h"
#include "board/highlight/merge_glow_highlighter.h"
#include "board/highlight/unit_board_count_text.h"
#include "board/highlight/unit_merge_vfx_profile.h"
#include "board/slots/build_slot_ui.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg::test {
namespace {

class ObstacleTest : public BoardKitTest {
 protected:
  ObstacleTest() : flow(MakeLiveController(GamePhase::Shop)), board(MakeBoard()) {
    obstacles = &board.object().AddComponent<BoardObstacles>();
    // The picture's template and the blocked cells are set before the first frame, so the pictures
    // exist when a test starts.
    obstacles->obstacleVisualPrefab = &rock;
    // Both steps write into the run's own log, so their order relative to its calls can be checked
    // in one list.
    BoardChangeSteps::rebuildTeamAuras.Connect(flow, [this] { flow.calls.push_back("auras"); });
    BoardChangeSteps::recalculateSynergies.Connect(flow, [this] { flow.calls.push_back("synergies"); });
    Cell(board, 2).SetBlocked(true);
    Cell(board, 7).SetBlocked(true);
    Step();
  }

  Template rock{"obstacle", [](SceneObject&) {}};
  FakeRunController& flow;
  UnitPlacer& board;
  BoardObstacles* obstacles = nullptr;
};

TEST_F(ObstacleTest, PayingThePriceClearsTheCellAndTellsTheBoardWithoutSynergies) {
  ASSERT_NE(obstacles->VisualOf(&Cell(board, 2)), nullptr);
  // One point short of the price: both the question and the sale refuse, and the cell stays
  // blocked.
  flow.points = 9;
  EXPECT_FALSE(obstacles->CanSellObstacle(&Cell(board, 2), 10));
  EXPECT_FALSE(obstacles->TrySellObstacle(&Cell(board, 2), 10));
  EXPECT_TRUE(obstacles->CanSellObstacle(&Cell(board, 2), 0)) << "nothing to pay always passes";

  flow.points = 10;
  flow.calls.clear();
  ASSERT_TRUE(obstacles->TrySellObstacle(&Cell(board, 2), 10));
  EXPECT_EQ(flow.points, 0);
  EXPECT_FALSE(Cell(board, 2).isBlocked);
  EXPECT_EQ(obstacles->VisualOf(&Cell(board, 2)), nullptr);
  // Payment comes first, then the board notice and the auras. Clearing an obstacle changes no
  // unit, so no synergies entry may appear.
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"spend 10", "board", "auras"}));
  EXPECT_FALSE(obstacles->CanSellObstacle(&Cell(board, 2), 0)) << "not blocked any more";
}

TEST_F(ObstacleTest, PicturesShowOnlyInTheShopAndTheCountLeavesBlockedCellsOut) {
  SceneObject* picture = obstacles->VisualOf(&Cell(board, 7));
  Place(board, 0, "viking");
  Place(board, 1, "viking");
  Place(board, 3, "archer");
  UnitBoardCountTextUI* count = nullptr;
  // The object is assembled while dormant because the counter works on the Label beside it, which
  // must be there when it wakes.
  world.BuildDormant([&] {
    SceneObject* label = SceneObject::Create("Count");
    label->AddComponent<RectTransform>();
    label->AddComponent<Label>();
    count = &label->AddComponent<UnitBoardCountTextUI>();
  });
  Label& text = *count->GetComponent<Label>();
  // Twelve cells less the two blocked ones give 10. With the exclusion off, the total is the full
  // 12.
  EXPECT_EQ(text.text(), "3/10");
  count->excludeBlockedSlotsFromTotal = false;
  count->Refresh();
  EXPECT_EQ(text.text(), "3/12");

  flow.phase = GamePhase::Combat;
  // The phase is noticed on the next frame, so a step has to follow each change before the
  // pictures and the text are read.
  Step();
  EXPECT_FALSE(picture->activeSelf());
  EXPECT_FALSE(text.enabled());
  flow.phase = GamePhase::Shop;
  Step();
  EXPECT_TRUE(picture->activeSelf());
  EXPECT_TRUE(text.enabled());
}

TEST_F(ObstacleTest, OnlyEqualUnitsBelowTheirCapGlowForADraggedUnit) {
  MergeGlowHighlighter& glow = SceneObject::Create("Glow")->AddComponent<MergeGlowHighlighter>();
  SceneObject* dragged = Place(board, 0, "viking", 2);
  SceneObject* a = Place(board, 1, "viking", 2);
  Place(board, 3, "viking", 1);
  SceneObject* b = Place(board, 4, "viking", 2);
  Place(board, 5, "viking", 3);
  glow.ShowCandidates(dragged);
  // The dragged unit is not its own partner, and the vikings of level 1 and 3 differ in level. The
  // two matches come in cell order.
  EXPECT_EQ(glow.Glowing(), (std::vector<SceneObject*>{a, b}));
  glow.Clear();
  EXPECT_TRUE(glow.Glowing().empty());
}

TEST(MergeVfxProfile, PicksTheExactEntryThenTheRarityThenTheLevel) {
  Template rare2{"rare2", [](SceneObject&) {}}, rareAny{"rareAny", [](SceneObject&) {}},
      hero3{"hero3", [](SceneObject&) {}};
  UnitMergeVfxProfile profile;
  // An entry with level 0 serves any level of its rarity.
  profile.entries = {{UnitRare::rare, 2, &rare2},
                     {UnitRare::rare, 0, &rareAny},
                     {UnitRare::hero, 3, &hero3},
                     {UnitRare::legend, 1, nullptr}};
  EXPECT_EQ(profile.TryGet(UnitRare::rare, 2)->vfxPrefab, &rare2);
  EXPECT_EQ(profile.TryGet(UnitRare::rare, 3)->vfxPrefab, &rareAny);
  // No legend entry fits level 3, so the last fallback takes the entry of the same level from
  // another rarity.
  EXPECT_EQ(profile.TryGet(UnitRare::legend, 3)->vfxPrefab, &hero3);
  EXPECT_EQ(profile.TryGet(UnitRare::legend, 1), nullptr) << "an entry without an effect is passed over";
}

}  // namespace
}  // namespace keg::test
