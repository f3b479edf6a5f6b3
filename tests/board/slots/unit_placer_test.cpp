/*
 * Exercises the board's placement rules on a live twelve-cell board: spawning, merging, levelling
 * in place, removing dead or sold units, and the notices that follow. The fixture starts in the
 * shop phase, and the run's call log together with listeners on the board change steps shows which
 * notices were sent and in what order. Later tests go through the unit panel, the healers and the
 * link effects, which share the same cells. Destruction and phase changes take effect with a
 * frame, so many tests call Step between an action and its check.
 */
#include "board/slots/unit_placer.h"

#include "battle/units/spell_totem.h"
#include "board/board_fixture.h"
#include "board/links/board_effects.h"
#include "board/panel/unit_panel_ui.h"
#include "board/slots/build_slot_ui.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg::test {
namespace {

// Flow and board are references made in the initialiser list, in that order, and one frame runs
// before a test begins.
class UnitPlacerTest : public BoardTest {
 protected:
  UnitPlacerTest() : flow(MakeLiveController(GamePhase::Shop)), board(MakeBoard()) { Step(); }

  // Returns the outcome instead of asserting it, because refusals are tested as often as
  // successes. No bonus callback is passed.
  bool Place(int slot, const std::string& id, const Template* t, int level = 1) {
    return board.TryPlaceDirectToSlot(slot, id, t, level, nullptr);
  }

  FakeRunController& flow;
  UnitPlacer& board;
};

TEST_F(UnitPlacerTest, SpawnsOnACellWithinTheRarityCapAndTellsTheRun) {
  std::vector<std::string> steps;
  // The listeners fill one list, which fixes the order among these steps. The run's own calls go
  // to a separate log, so the order between the two lists is not checked.
  BoardChangeSteps::rebuildTeamAuras.Connect(flow, [&] { steps.push_back("auras"); });
  BoardChangeSteps::recalculateSynergies.Connect(flow, [&] { steps.push_back("synergies"); });
  UnitPlacer::BoardStateChanged.Connect(flow, [&] { steps.push_back("changed"); });
  BoardChangeSteps::tutorialSignal.Connect(
      flow, [&](std::string_view key, SceneObject*) { steps.push_back(std::string(key)); });
  std::vector<SceneObject*> bonused;
  // Level 0 is asked for and read as 1. The callback must be given the spawned object exactly
  // once.
  ASSERT_TRUE(
      board.TryPlaceDirectToSlot(5, "viking", viking, 0, [&](SceneObject& o) { bonused.push_back(&o); }));

  BuildSlotUI& cell = Cell(board, 5);
  Unit& unit = UnitOn(cell);
  EXPECT_EQ(unit.level(), 1);
  EXPECT_EQ(unit.unitDef, database->GetById("viking"));
  // Cell 5 is the second column of the second row on a grid four cells wide, one unit below the
  // top row at 1.5.
  EXPECT_EQ(unit.homePos, Vec3(1, 0.5f, 0));
  EXPECT_EQ(unit.object().parent(), board.spawnedUnitsParent.get());
  EXPECT_EQ(unit.hp(), unit.MaxHP());
  EXPECT_EQ(bonused, std::vector<SceneObject*>{&unit.object()});
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"board", "placed"}));
  EXPECT_EQ(steps, (std::vector<std::string>{"changed", "auras", "synergies", "UNIT_SPAWNED"}));

  // Five is above the viking's cap and is cut to 3 rather than refused.
  EXPECT_TRUE(Place(6, "viking", viking, 5));
  EXPECT_EQ(UnitOn(Cell(board, 6)).level(), 3);
  EXPECT_EQ(board.PlacedUnitCount(), 2);
}

TEST_F(UnitPlacerTest, RefusesBadPlacementsAndLeavesTheBoardAsItWas) {
  Cell(board, 2).SetBlocked(true);
  struct Case {
    const char* what;
    int slot;
    const Template* t;
  };
  // The cells are numbered 0 to 11, so 12 is the first index past the end.
  const Case cases[] = {{"negative index", -1, viking},
                        {"past the last cell", 12, viking},
                        {"blocked cell", 2, viking},
                        {"no template", 3, nullptr}};
  for (const Case& c : cases) EXPECT_FALSE(Place(c.slot, "viking", c.t)) << c.what;
  EXPECT_EQ(board.PlacedUnitCount(), 0);
  EXPECT_TRUE(flow.calls.empty());
  // Blocking a cell also switches off its enabled state, which the merge check goes by.
  EXPECT_EQ(Cell(board, 2).isEnabled, false);

  // A bare totem is no unit to merge into: it is refused and keeps its cell.
  SceneObject* totem = SceneObject::Create("Totem");
  totem->AddComponent<SpellTotem>();
  Cell(board, 4).SetOccupied(totem);
  EXPECT_FALSE(Place(4, "viking", viking));
  EXPECT_EQ(Cell(board, 4).OccupiedUnit(), totem);
}

TEST_F(UnitPlacerTest, MergesOnlyEqualUnitsBelowTheirCap) {
  ASSERT_TRUE(Place(0, "viking", viking));
  SceneObject* standing = Cell(board, 0).OccupiedUnit();
  EXPECT_FALSE(Place(0, "archer", archer)) << "another unit";
  EXPECT_FALSE(Place(0, "viking", viking, 2)) << "another level";
  // A merge raises the standing unit by one level: 1 and 1 give 2, then 2 and 2 give 3. The
  // newcomer gets no object of its own.
  EXPECT_TRUE(Place(0, "viking", viking));
  EXPECT_EQ(Cell(board, 0).OccupiedUnit(), standing) << "the standing unit keeps its object";
  EXPECT_EQ(UnitOn(Cell(board, 0)).level(), 2);
  EXPECT_TRUE(Place(0, "viking", viking, 2));
  // Level 5 reads as 3, the cap, and the standing unit is already there.
  EXPECT_FALSE(Place(0, "viking", viking, 5));
  EXPECT_EQ(UnitOn(Cell(board, 0)).level(), 3);

  // A legend's cap is 1, so it stands at its cap from the start and has no level to merge into.
  ASSERT_TRUE(Place(1, "hero", legend));
  bool empty = true;
  EXPECT_FALSE(board.CanMergeIntoSlot("hero", 1, &Cell(board, 1), empty)) << "legends never merge";
  EXPECT_FALSE(Place(1, "hero", legend));

  // Without the equal-level rule a level 1 unit merges into a level 2 one, and the result is still
  // one above the standing unit.
  board.requireSameLevelToMerge = false;
  ASSERT_TRUE(Place(2, "viking", viking, 2));
  EXPECT_TRUE(Place(2, "viking", viking, 1));
  EXPECT_EQ(UnitOn(Cell(board, 2)).level(), 3);
}

TEST_F(UnitPlacerTest, MergeTargetsFollowTheCellsEnabledState) {
  // The flag starts as the opposite of the expected answer, so the check shows that the call wrote
  // it.
  bool empty = false;
  EXPECT_TRUE(board.CanMergeIntoSlot("viking", 1, &Cell(board, 4), empty));
  EXPECT_TRUE(empty);
  ASSERT_TRUE(Place(4, "viking", viking));
  EXPECT_TRUE(board.CanMergeIntoSlot("viking", 1, &Cell(board, 4), empty));
  EXPECT_FALSE(empty);
  EXPECT_FALSE(board.CanMergeIntoSlot("Viking", 1, &Cell(board, 4), empty)) << "ids compare exactly";

  // Cell 5 is free, yet combat disables it. The step lets the cell notice the phase before it is
  // asked.
  flow.phase = GamePhase::Combat;
  Step();
  EXPECT_FALSE(board.CanMergeIntoSlot("viking", 1, &Cell(board, 5), empty));
  EXPECT_FALSE(empty);
}

TEST_F(UnitPlacerTest, LevelUpInPlaceOnlyEverRaises) {
  ASSERT_TRUE(Place(0, "viking", viking));
  flow.calls.clear();
  EXPECT_TRUE(board.TryLevelUpInSlot(0, 0, 3)) << "an addLevel of 0 raises by one";
  EXPECT_EQ(UnitOn(Cell(board, 0)).level(), 2);
  // Raising a level in place applies the run's bonuses before the board and placement notices.
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"bonuses", "board", "placed"}));

  // This brings the unit to 3, one above the cap used next.
  ASSERT_TRUE(board.TryLevelUpInSlot(0, 1, 3));
  // A merged level 3 under a cap of 2 is neither lowered nor reported as levelled.
  EXPECT_FALSE(board.TryLevelUpInSlot(0, 1, 2));
  EXPECT_EQ(UnitOn(Cell(board, 0)).level(), 3);
  EXPECT_FALSE(board.TryLevelUpInSlot(1, 1, 3)) << "an empty cell";
  EXPECT_FALSE(board.TryLevelUpInSlot(99, 1, 3));

  ASSERT_TRUE(Place(1, "viking", viking));
  // The unit is already at level 1, so a cap that reads as 1 leaves nothing to raise.
  EXPECT_FALSE(board.TryLevelUpInSlot(1, 1, 0)) << "a cap of 0 reads as 1";
}

TEST_F(UnitPlacerTest, DeadUnitsLeaveTheirCellsAndTheBoardIsToldOnce) {
  ASSERT_TRUE(Place(0, "viking", viking));
  ASSERT_TRUE(Place(1, "viking", viking));
  ASSERT_TRUE(Place(2, "archer", archer));
  UnitOn(Cell(board, 0)).TakeDamage(1000000);
  UnitOn(Cell(board, 2)).TakeDamage(1000000);
  // A Ref turns empty once its object is destroyed, which a raw pointer could not show.
  Ref<SceneObject> dead(Cell(board, 0).OccupiedUnit());
  int auras = 0;
  BoardChangeSteps::rebuildTeamAuras.Connect(flow, [&] { ++auras; });
  flow.calls.clear();

  board.ClearDeadUnitsFromSlots(true);
  // Cells 0 and 2 are cleared in one pass. The single notice and single aura rebuild show that the
  // board is told per pass, not per unit.
  EXPECT_EQ(board.PlacedUnitCount(), 1);
  EXPECT_EQ(flow.calls, std::vector<std::string>{"board"});
  EXPECT_EQ(auras, 1);
  Step();
  EXPECT_FALSE(dead);

  flow.calls.clear();
  board.ClearDeadUnitsFromSlots(true);
  EXPECT_TRUE(flow.calls.empty()) << "nothing removed, nothing told";
}

TEST_F(UnitPlacerTest, ACellForgetsAUnitDestroyedElsewhere) {
  ASSERT_TRUE(Place(3, "viking", viking));
  Destroy(Cell(board, 3).OccupiedUnit());
  EXPECT_TRUE(Cell(board, 3).IsOccupied()) << "destruction waits for the end of the frame";
  Step();
  EXPECT_FALSE(Cell(board, 3).IsOccupied());
  EXPECT_EQ(board.PlacedUnitCount(), 0);
}

TEST_F(UnitPlacerTest, SaleRunsTheNoticeAurasSynergiesAndPlacement) {
  std::vector<std::string> steps;
  BoardChangeSteps::rebuildTeamAuras.Connect(flow, [&] { steps.push_back("auras"); });
  BoardChangeSteps::recalculateSynergies.Connect(flow, [&] { steps.push_back("synergies"); });
  board.NotifyBoardStateChangedExternally();
  EXPECT_EQ(steps, (std::vector<std::string>{"auras", "synergies"}));
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"board", "placed"}));
}

TEST_F(UnitPlacerTest, ASoldUnitIsLeftOutOfTheAurasItsSaleRebuilds) {
  ASSERT_TRUE(Place(0, "viking", viking));
  SceneObject& unit = *Cell(board, 0).OccupiedUnit();
  // An optional tells a rebuild that never ran from one that ran while the unit was not yet
  // leaving.
  std::optional<bool> leavingAtRebuild;
  BoardChangeSteps::rebuildTeamAuras.Connect(flow, [&] { leavingAtRebuild = unit.IsDestroyRequested(); });
  SceneObject::Create("Panel")->AddComponent<UnitPanelUI>().SellUnit(&unit);
  // The object still exists during the rebuild, so destruction must be requested before the notice
  // for the auras to be able to pass it over.
  EXPECT_EQ(leavingAtRebuild, std::optional<bool>(true));
  Step();
  EXPECT_FALSE(Cell(board, 0).IsOccupied());
}

// The sell button floats above the unit, unless a readout that must stay in view is there: then it
// hangs below the unit instead.
TEST_F(UnitPlacerTest, TheSellButtonHangsBelowAUnitWhenAboveItWouldHideAKeptReadout) {
  UnitPanelUI* panel = nullptr;
  RectTransform *holder = nullptr, *scores = nullptr;
  // The sell button's root is assigned while the panel is dormant, so it is in place when the
  // panel wakes.
  world.BuildDormant([&] {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // The button and the readout share a canvas and a size of 280 by 80, so equal anchored
    // positions make them cover each other fully.
    auto rect = [&](const char* name) {
      auto& made = SceneObject::Create(name, canvas)->AddComponent<RectTransform>();
      made.SetSizeDelta({280, 80});
      return &made;
    };
    holder = rect("FloatingSell");
    scores = rect("TypeScores");
    panel = &SceneObject::Create("Panel")->AddComponent<UnitPanelUI>();
    panel->floatingSellRoot = holder;
  });
  ASSERT_TRUE(Place(0, "viking", viking));
  SceneObject& unit = *Cell(board, 0).OccupiedUnit();
  panel->Show(&unit);
  const Rect above = holder->layoutRect();
  const float unitY = Camera::Main() ? Camera::Main()->WorldToLayout(Vec2(unit.position())).y
                                     : Canvas::screen().WorldToLayout(Vec2(unit.position())).y;
  // Layout y grows downwards, so a smaller value means higher on the screen.
  EXPECT_LT(above.center().y, unitY);

  // The readout stands exactly where the button would.
  scores->SetAnchoredPosition(holder->anchoredPosition());
  panel->sellKeepsClearOf.emplace_back(scores);
  // The button's place is worked out when the panel is shown, so it takes a second call to react
  // to the new readout.
  panel->Show(&unit);
  const Rect below = holder->layoutRect();
  EXPECT_FALSE(below.Overlaps(scores->layoutRect()));
  // Here y is the rectangle's top edge, so the whole button lies below the unit's position.
  EXPECT_GT(below.y, unitY);
}

// The card shop's healer has no Unit: its panel and sale read its own id and level, and the
// texts of the unit shown before it are emptied rather than kept.
TEST_F(UnitPlacerTest, ThePanelOfACardShopHealerShowsAndSellsItForItsOwnPrice) {
  UnitPanelUI& panel = SceneObject::Create("Panel")->AddComponent<UnitPanelUI>();
  const auto text = [](const char* name) {
    return Ref<Label>(&SceneObject::Create(name)->AddComponent<Label>());
  };
  panel.nameText = text("Name");
  panel.levelText = text("Level");
  panel.sellRefundText = text("Refund");
  panel.hpText = text("Hp");
  ASSERT_TRUE(Place(0, "viking", viking));
  // The viking is shown first so that the health text has content; otherwise an empty text for the
  // healer would prove nothing.
  panel.Show(Cell(board, 0).OccupiedUnit());
  ASSERT_FALSE(panel.hpText->text().empty());

  SceneObject* healer = SceneObject::Create("Healer");
  HealerUnit& h = healer->AddComponent<HealerUnit>();
  h.unitId = "archer";
  h.level = 2;
  Cell(board, 1).SetOccupied(healer);
  panel.Show(healer);
  EXPECT_EQ(panel.nameText->text(), "archer");
  EXPECT_EQ(panel.levelText->text(), "Lv. 2");
  EXPECT_EQ(panel.sellRefundText->text(), "2");  // half of 3, to even
  EXPECT_EQ(panel.hpText->text(), "");

  flow.calls.clear();
  panel.SellUnit(healer);
  // The refund must be the first call in the log, ahead of the notices about the board.
  EXPECT_EQ(flow.calls.front(), "points 2");
  Step();
  EXPECT_FALSE(Cell(board, 1).IsOccupied());
}

// Nothing else tells the links when a healer moves: its own home move works them out again.
TEST_F(UnitPlacerTest, MovingACardShopHealerHomeWorksTheLinkEffectsOutAgain) {
  BoardEffectSystem& links = SceneObject::Create("Links")->AddComponent<BoardEffectSystem>();
  links.cols = 4;
  links.effects = {BoardEffectDef{}};  // a pair links
  std::vector<HealerUnit*> healers;
  for (int cell = 0; cell < 2; ++cell) {
    HealerUnit& h = SceneObject::Create("Healer")->AddComponent<HealerUnit>();
    h.unitId = "archer";
    // Putting a healer straight into a cell sends no notice, so the pair is not linked yet, as the
    // empty active list below confirms.
    Cell(board, cell).SetOccupied(&h.object());
    healers.push_back(&h);
  }
  EXPECT_TRUE(links.active().empty());
  // The healer is sent to the cell it already occupies. The call itself starts the recalculation,
  // and two equal ids side by side then give one link.
  healers[1]->SetHomePosition(Cell(board, 1).object().position());
  EXPECT_EQ(links.active().size(), 1u);
}

// A totem is a unit too: the panel's totem line follows the totem itself.
TEST_F(UnitPlacerTest, ThePanelShowsItsTotemLineForATotemOnly) {
  UnitPanelUI& panel = SceneObject::Create("Panel")->AddComponent<UnitPanelUI>();
  SceneObject* totemLine = SceneObject::Create("TotemLine");
  panel.onlyForTotemObject = Ref<SceneObject>(totemLine);
  ASSERT_TRUE(Place(0, "viking", viking));
  ASSERT_TRUE(Place(1, "archer", archer));
  SceneObject* totem = Cell(board, 1).OccupiedUnit();
  // This occupant is both an archer with a Unit and a totem, so the panel has to look for the
  // totem component and not for a missing Unit.
  totem->AddComponent<SpellTotem>();

  panel.Show(totem);
  // The line's visibility is read after a frame has passed for each unit shown.
  Step();
  EXPECT_TRUE(totemLine->activeSelf());
  panel.Show(Cell(board, 0).OccupiedUnit());
  Step();
  EXPECT_FALSE(totemLine->activeSelf());
}

TEST_F(UnitPlacerTest, OccupantsDrawByTheirCellsGridPlace) {
  // The order is ten times the row plus the column. Cell 11 is row 2, column 3, which gives 23.
  const std::pair<int, int> orders[] = {{0, 0}, {3, 3}, {4, 10}, {11, 23}};
  for (auto [cell, order] : orders)
    EXPECT_EQ(Cell(board, cell).FixedSortingOrder(), order) << "cell " << cell;
  Cell(board, 0).bottomRowRendersOnTop = false;
  // With the rows reversed, the top row of three counts as row 2, so cell 0 moves from 0 to 20.
  EXPECT_EQ(Cell(board, 0).FixedSortingOrder(), 20);
}

TEST_F(UnitPlacerTest, ResyncMovesUnitsHomeOnlyOutsideCombat) {
  ASSERT_TRUE(Place(0, "viking", viking));
  SceneObject& unit = *Cell(board, 0).OccupiedUnit();
  flow.phase = GamePhase::Combat;
  // The unit is moved away from its cell as fighting would do. A resync in combat must not pull it
  // back.
  unit.SetPosition(Vec3(0, -3, 0.4f));
  board.ResyncOccupiedSlots();
  EXPECT_FLOAT_EQ(unit.position().y, -3);
  flow.phase = GamePhase::Shop;
  board.ResyncOccupiedSlots();
  EXPECT_FLOAT_EQ(unit.position().y, 1.5f);
}

TEST_F(UnitPlacerTest, CapsComeFromTheTrimmedIdsRarity) {
  // Hero is a legend, so its cap is 1 with or without surrounding spaces. An unknown or empty id
  // falls back to 3.
  EXPECT_EQ(board.GetMaxLevelByUnitId("hero"), 1);
  EXPECT_EQ(board.GetMaxLevelByUnitId(" hero "), 1);
  EXPECT_EQ(board.GetMaxLevelByUnitId("nobody"), 3);
  EXPECT_EQ(board.GetMaxLevelByUnitId(""), 3);
  board.maxLevelLegend = 0;
  EXPECT_EQ(board.GetMaxLevelByUnitId("hero"), 1) << "never below 1";
}

}  // namespace
}  // namespace keg::test
